// The storm over the skier: rain falling with the skier, and now and then a flash of lightning, a short
// shake of the view and, a moment later, the thunder. A bigger storm rains harder, flashes more often,
// thunders sooner and louder, and only with the two bigger bolts.
#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "foundation/ComfortSettings.h"
#include "foundation/Helper2D.h"
#include "skier/Player.h"

namespace fl {

namespace {
constexpr const char* STORM = "Storm";
constexpr float SHAKE_SECONDS = 0.12f;
constexpr const char* BOLTS[] = {"Lightening1", "Lightening2", "Lightening3"};
}  // namespace

float Player::StormDice() {
  stormDice_ ^= stormDice_ << 13;
  stormDice_ ^= stormDice_ >> 17;
  stormDice_ ^= stormDice_ << 5;
  return static_cast<float>(stormDice_ >> 8) / 16777215.0f;  // [0, 1], both ends possible
}

void Player::StartStorm(float size) {
  stormSize = size;
  StopSequence(STORM);
  SoundManager* sound = SoundManager::Instance();
  if (stormSize > 0.0f) {
    if (stormRain != nullptr) {
      stormRain->emissionRate = stormSize * 20.0f + 5.0f;
      stormRain->Play();
    }
    if (sound != nullptr) sound->StartRaining();
    StartSequence(StormSequence(), STORM);
  } else {
    if (stormRain != nullptr) stormRain->Stop();
    if (sound != nullptr) sound->StopRaining();
  }
}

Sequence Player::StormSequence() {
  const float rate = Helper2D::Map(stormSize, 0.0f, 1.0f, 4.0f, 1.0f);
  const float length = Helper2D::Map(stormSize, 0.0f, 1.0f, 1.2f, 0.2f);
  const float volume = Helper2D::Map(stormSize, 0.0f, 1.0f, 0.8f, 1.0f);
  for (;;) {
    co_await WaitForSeconds{rate + (6.0f * rate - rate) * StormDice()};
    // Small storms have the two smaller bolts, middling ones all three, big ones the two bigger.
    int bolt;
    if (stormSize < 0.33f) {
      bolt = StormDice() < 0.5f ? 0 : 1;
    } else if (stormSize < 0.66f) {
      bolt = static_cast<int>(StormDice() * 2.999f);
    } else {
      bolt = StormDice() < 0.5f ? 1 : 2;
    }
    // "reduceMotion" keeps the screen from flashing; the bolt still rolls its thunder.
    if (flashAnimator != nullptr && !ComfortSettings::ReduceMotion()) flashAnimator->SetTrigger(BOLTS[bolt]);
    if (CameraRig* rig = CameraRig::Instance()) rig->SetShake(stormSize * 0.5f, 0.01f);
    co_await WaitForSeconds{SHAKE_SECONDS};
    if (CameraRig* rig = CameraRig::Instance()) rig->SetShake(0.0f, 0.0f);
    co_await WaitForSeconds{length - SHAKE_SECONDS};
    if (SoundManager* sound = SoundManager::Instance()) sound->Thunder(bolt, volume);
  }
}

}  // namespace fl
