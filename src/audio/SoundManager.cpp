#include "audio/SoundManager.h"

namespace fl {

// Nothing is heard yet: the clips and sources come with the game's audio.
void SoundManager::ButtonForward() {}
void SoundManager::ButtonBack() {}
void SoundManager::ButtonSwitch() {}
void SoundManager::ButtonChallengeMountain() {}
void SoundManager::ButtonChallengeSelective() {}
void SoundManager::GearScroll() {}
void SoundManager::Swoosh() {}
void SoundManager::FinishRace() {}
void SoundManager::FinishGold() {}
void SoundManager::DiamondLevel() {}
void SoundManager::AddMoney() {}
void SoundManager::AddMoreMoney() {}
void SoundManager::GainXP() {}
void SoundManager::RankUp() {}
void SoundManager::RankUpSlide() {}
void SoundManager::RankUpPop() {}
void SoundManager::RankUpPrize() {}
void SoundManager::FailRace() {}
void SoundManager::Crash() {}
void SoundManager::HitCliff() {}
void SoundManager::FallLanding() {}
void SoundManager::ClipFlag() {}
void SoundManager::SkidToStop() {}
void SoundManager::EatenByYeti() {}
void SoundManager::BirdFlutter() {}
void SoundManager::DearGallop(float /*volume*/) {}
void SoundManager::DearCrash() {}
void SoundManager::YetiFootstep(float /*volume*/) {}
void SoundManager::Roar(int /*roarNum*/) {}
void SoundManager::BearTrap() {}
void SoundManager::Thunder(int /*size*/, float /*volume*/) {}
void SoundManager::GunShot() {}
void SoundManager::Zipline() {}
void SoundManager::DoofDoof() {}
void SoundManager::TimerBeep() {}
void SoundManager::TimerExtension() {}
void SoundManager::TimerFail() {}
void SoundManager::TimerError() {}

void SoundManager::StartSkiing() {
  skiing = true;
}

void SoundManager::StopSkiing() {
  soft_softSnowVolume = soft_deepSnowVolume = soft_iceSnowVolume = 0.0f;
  deep_softSnowVolume = deep_deepSnowVolume = deep_iceSnowVolume = 0.0f;
  ice_softSnowVolume = ice_deepSnowVolume = ice_iceSnowVolume = 0.0f;
  skiing = false;
}

void SoundManager::OnSoft() {
  softWeightTarget = 1.0f;
  deepWeightTarget = 0.0f;
  iceWeightTarget = 0.0f;
}

void SoundManager::OnDeep() {
  softWeightTarget = 0.0f;
  deepWeightTarget = 1.0f;
  iceWeightTarget = 0.0f;
}

void SoundManager::OnIce() {
  softWeightTarget = 0.0f;
  deepWeightTarget = 0.0f;
  iceWeightTarget = 1.0f;
}

void SoundManager::SetSkiPitch(float p) {
  skiPitch = p;
}

void SoundManager::StartChatting(int /*speaker*/) {}
void SoundManager::StopChatting() {}
void SoundManager::StartDialogue() {}
void SoundManager::StartRaining() {}
void SoundManager::StopRaining() {}
void SoundManager::AISkiingStart() {}
void SoundManager::AISkiingStop() {}
void SoundManager::StartHelicopter(float /*fadeDuration*/) {}
void SoundManager::StopHelicopter(float /*fadeDuration*/) {}
void SoundManager::HelicopterFlyover(float /*duration*/) {}
void SoundManager::CutHelicopter() {}

// The pass-flag sequence only counts for now.
void SoundManager::PassFlag() {
  ++passCounter;
}

}  // namespace fl
