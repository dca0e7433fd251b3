/*
 * Picks the backdrop's sprites for the mountain that MapSpawner::Current reports, shifts its
 * layers with the camera target's height and scales them to the screen. SetMountainImages reads
 * the mountain only when called, so it has to run again after each switch, while FixedUpdate
 * follows the view by itself. Positions come from the camera height and scales from the kept
 * authored ones, not from their last values, so repeated calls do not add up. Scene references
 * left unset are skipped.
 */
#include "world/MountainController.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

constexpr int MAX_MULTIPLE = 1000;

// To `places` decimals, halves to even (the default rounding mode).
float RoundTo(float v, int places) {
  const float scale = places == 0 ? 1.0f : std::pow(10.0f, static_cast<float>(places));
  return std::nearbyint(v * scale) / scale;
}

void Show(SpriteRenderer* renderer, const MountainController::SpriteRef& sprite) {
  if (renderer != nullptr) renderer->sprite = sprite;
}

}  // namespace

MountainController::MountainController() {
  // Awake asks for the method by this name, so the two strings must stay the same.
  RegisterInvokable<&MountainController::SetupMountainTop>("SetupMountainTop");
}

void MountainController::Awake() {
  Invoke("SetupMountainTop", SETUP_DELAY);
}

glm::vec2 MountainController::GetAspectRatio(int x, int y) {
  const float r = static_cast<float>(x) / static_cast<float>(y);
  for (int m = 1; m <= MAX_MULTIPLE; ++m) {
    const float v = r * static_cast<float>(m);
    // A 1920 by 1080 portrait screen passed as (1920, 1080) gives r = 1.778; the multiples miss
    // until m = 9 gives 16.00, so the result is (16, 9).
    if (RoundTo(v, 2) == RoundTo(v, 0)) return {RoundTo(v, 2), static_cast<float>(m)};
  }
  // No whole multiple within reach: the ratio as it is.
  return {RoundTo(r, 2), 1.0f};
}

float MountainController::LayerScaleFor(int height, int width) {
  if (height <= 0 || width <= 0) return 1.0f;
  const glm::vec2 ratio = GetAspectRatio(height, width);
  // This is AUTHORED_RATIO over height / width, so squarer screens get larger layers: 2048 by 1536
  // gives (4, 3), and 3 / 4 * 16 / 9 = 1.33.
  return ratio.y / ratio.x * AUTHORED_RATIO;
}

void MountainController::SetupMountainTop() {
  Transform* layers[] = {mountainLayer1, mountainLayer2, mountainLayer3, mountainLayer4};
  // The authored scales are read on the first fitting only; reading them again would take in the
  // factor already applied.
  if (!scalesKept_) {
    for (int i = 0; i < 4; ++i)
      if (layers[i] != nullptr) authoredScale_[i] = layers[i]->localScale();
    scalesKept_ = true;
  }
  const float k = LayerScaleFor(Screen::height(), Screen::width());
  for (int i = 0; i < 4; ++i)
    if (layers[i] != nullptr) layers[i]->SetLocalScale(authoredScale_[i] * k);
}

void MountainController::SetMountainImages() {
  const Mountain m = MapSpawner::Current();
  const bool story = m == Mountain::story;
  const bool challenge = m == Mountain::challenge;
  if (logoTextImage != nullptr)
    logoTextImage->sprite = story ? nameText : challenge ? challengeText : endlessText;
  Show(mountainLayer1Image, story ? zenLayer1 : challenge ? challengeLayer1 : endlessLayer1);
  Show(mountainLayer2Image, story ? zenLayer2 : challenge ? challengeLayer2 : endlessLayer2);
  Show(mountainLayer3Image, story ? zenLayer3 : challenge ? challengeLayer3 : endlessLayer3);
  Show(skyImage, story ? zenSky : challenge ? challengeSky : endlessSky);
  if (volcanoBackLip != nullptr) volcanoBackLip->SetActive(challenge);
  if (volcanoEmitter != nullptr) {
    if (challenge) {
      volcanoEmitter->Play();
    } else {
      volcanoEmitter->Stop();
      volcanoEmitter->Clear();
    }
  }
  for (SpriteRenderer* cloud : clouds)
    if (cloud != nullptr) cloud->SetEnabled(story);
}

void MountainController::FixedUpdate() {
  if (cameraTarget == nullptr) return;
  // At t = -400 layer 2 sits at -20, layer 3 at -40, layer 4 at -60 + 38 = -22 and the sky at -120
  // - 200 = -320, with the far z since -400 is below -300. Layer 1 is not moved.
  const float t = cameraTarget->position().y;
  auto follow = [](Transform* layer, float y) {
    if (layer == nullptr) return;
    glm::vec3 p = layer->localPosition();
    p.y = y;
    layer->SetLocalPosition(p);
  };
  follow(mountainLayer2, t * LAYER2_FOLLOW);
  follow(mountainLayer3, t * LAYER3_FOLLOW);
  follow(mountainLayer4, t * LAYER4_FOLLOW + LAYER4_RAISE);
  if (sky != nullptr) {
    glm::vec3 p = sky->localPosition();
    p.y = t * SKY_FOLLOW + SKY_DROP;
    p.z = t < SKY_FAR_BELOW ? SKY_FAR_Z : SKY_NEAR_Z;
    sky->SetLocalPosition(p);
  }
}

// Each scene pointer needs its own line here; the sprite references are shared assets and are left
// out.
void MountainController::RemapReferences(const CloneMap& map) {
  map.Remap(logoTextImage);
  map.Remap(mountainLayer1Image);
  map.Remap(mountainLayer2Image);
  map.Remap(mountainLayer3Image);
  map.Remap(skyImage);
  map.Remap(volcanoBackLip);
  map.Remap(volcanoEmitter);
  map.Remap(mountainLayer1);
  map.Remap(mountainLayer2);
  map.Remap(mountainLayer3);
  map.Remap(mountainLayer4);
  map.Remap(sky);
  map.Remap(cameraTarget);
  for (SpriteRenderer*& c : clouds) map.Remap(c);
}

}  // namespace fl
