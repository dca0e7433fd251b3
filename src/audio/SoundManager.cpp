#include "audio/SoundManager.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "progress/PrefsX.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

void PlaySource(AudioSource* s) {
  if (s != nullptr) s->Play();
}

void StopSource(AudioSource* s) {
  if (s != nullptr) s->Stop();
}

void PauseSource(AudioSource* s) {
  if (s != nullptr) s->Pause();
}

void SetVolume(AudioSource* s, float volume) {
  if (s != nullptr) s->volume = volume;
}

}  // namespace

SoundManager::SoundManager() = default;
SoundManager::SoundManager(const SoundManager& other) = default;

// --- Authoring --------------------------------------------------------------------------------------------

void SoundManager::Install(const ClipLibrary& clips) {
  Scene& scene = gameObject().scene();
  auto source = [&](const char* name, const char* clipName, bool loop, float volume) {
    SceneObject& o = scene.CreateObject(name, &transform());
    AudioSource& s = o.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.loop = loop;
    s.volume = volume;
    if (clipName != nullptr) s.clip = clips.Get(clipName);
    return &s;
  };
  audioSource = source("One-Shots", nullptr, false, ONE_SHOT_VOLUME);
  // The skiing loops start silent: the mix sets their volumes each frame.
  skiingSoft = source("Skiing Soft", "skiingSoft", true, 0.0f);
  skiingDeep = source("Skiing Deep", "skiingDeep", true, 0.0f);
  skiingIce = source("Skiing Ice", "skiingIce", true, 0.0f);
  rainLoop = source("Rain", "rainLoop", true, RAIN_VOLUME);
  dialogueGuide = source("Voice Guide", "dialogueGuide", true, VOICE_VOLUME);
  dialogueGary = source("Voice Gary", "dialogueGary", true, VOICE_VOLUME);
  dialogueAngela = source("Voice Angela", "dialogueAngela", true, VOICE_VOLUME);
  dialogueChitChat = source("Voice Chit-Chat", "dialogueChitChat", true, VOICE_VOLUME);
  dialogueChuck = source("Voice Chuck", "dialogueChuck", true, VOICE_VOLUME);
  dialogueSnob = source("Voice Snob", "dialogueSnob", true, VOICE_VOLUME);
  dialogueWalkieTalkie = source("Voice Walkie-Talkie", "dialogueWalkieTalkie", true, VOICE_VOLUME);
  aiSkiing = source("Other Skier", "aiSkiing", true, 0.0f);
  helicopter = source("Helicopter", "helicopter", true, 0.0f);

  struct Named {
    Clip* clip;
    const char* name;
  };
  const Named singles[] = {
      {&skiStop, "skiStop"},
      {&passFlag, "passFlag"},
      {&finishRace, "finishRace"},
      {&failRace, "failRace"},
      {&crash, "crash"},
      {&hitCliff, "hitCliff"},
      {&finishGold, "finishGold"},
      {&diamondLevel, "diamondLevel"},
      {&dialogueStart, "dialogueStart"},
      {&addMoney, "addMoney"},
      {&addMoreMoney, "addMoreMoney"},
      {&buttonForward, "buttonForward"},
      {&buttonBack, "buttonBack"},
      {&buttonSwitch, "buttonSwitch"},
      {&buttonChallenge, "buttonChallenge"},
      {&rankUp, "rankUp"},
      {&rankUpSlide, "rankUpSlide"},
      {&rankUpPop, "rankUpPop"},
      {&rankUpPrize, "rankUpPrize"},
      {&gainXP, "gainXP"},
      {&yelp, "yelp"},
      {&gearScroll, "gearScroll"},
      {&uiSwoosh, "uiSwoosh"},
      {&bearTrap, "bearTrap"},
      {&gunShot, "gunShot"},
      {&doofDoof, "doofDoof"},
      {&dearCrash, "dearCrash"},
      {&zipline, "zipline"},
      {&timerBeep, "timerBeep"},
      {&timerExtension, "timerExtension"},
      {&timerFail, "timerFail"},
      {&timerError, "timerError"},
  };
  for (const Named& n : singles) *n.clip = clips.Get(n.name);

  struct Array {
    std::vector<Clip>* clips;
    const char* stem;
  };
  const Array arrays[] = {{&passFlagSeq, "passFlagSeq"}, {&clipFlag, "clipFlag"},
                          {&fallLanding, "fallLanding"}, {&roar, "roar"},
                          {&birdFlutter, "birdFlutter"}, {&dearGallop, "dearGallop"},
                          {&thunder, "thunder"},         {&yetiFootsteps, "yetiFootsteps"}};
  for (const Array& a : arrays) {
    a.clips->clear();
    for (int i = 0; clips.Contains(std::string(a.stem) + std::to_string(i)); ++i)
      a.clips->push_back(clips.Get(std::string(a.stem) + std::to_string(i)));
    if (a.clips->empty()) Log::WarningF("SoundManager: the clip library has no \"{}0\"", a.stem);
  }
}

// --- Mute -------------------------------------------------------------------------------------------------

bool SoundManager::Muted() {
  return PrefsX::GetBool(MUTE_KEY, false);
}

void SoundManager::ApplyMute() {
  Audio::SetMasterVolume(Muted() ? 0.0f : 1.0f);
}

void SoundManager::SetMuted(bool muted) {
  PrefsX::SetBool(MUTE_KEY, muted);
  ApplyMute();
}

// --- Playing ----------------------------------------------------------------------------------------------

void SoundManager::Play(const Clip& clip, float factor) {
  if (audioSource != nullptr && clip) audioSource->PlayOneShot(clip, factor);
}

void SoundManager::PlayAt(const Clip& clip, float volume) {
  if (audioSource != nullptr && clip) audioSource->PlayOneShotAtVolume(clip, volume);
}

const SoundManager::Clip* SoundManager::Pick(const std::vector<Clip>& clips) {
  if (clips.empty()) return nullptr;
  // xorshift32: the manager's own dice.
  dice_ ^= dice_ << 13;
  dice_ ^= dice_ >> 17;
  dice_ ^= dice_ << 5;
  return &clips[dice_ % clips.size()];
}

void SoundManager::ButtonForward() {
  Play(buttonForward, 1.0f);
}
void SoundManager::ButtonBack() {
  Play(buttonBack, 1.0f);
}
void SoundManager::ButtonSwitch() {
  Play(buttonSwitch, 1.0f);
}
void SoundManager::ButtonChallengeMountain() {
  Play(buttonChallenge, CHALLENGE_FACTOR);
}
void SoundManager::ButtonChallengeSelective() {
  if (MapSpawner::Current() == Mountain::challenge) {
    ButtonChallengeMountain();
  } else {
    ButtonForward();
  }
}
void SoundManager::GearScroll() {
  Play(gearScroll, 1.0f);
}
void SoundManager::Swoosh() {
  Play(uiSwoosh, 1.0f);
}
void SoundManager::FinishRace() {
  Play(finishRace, 1.0f);
}
void SoundManager::FinishGold() {
  Play(finishGold, 1.0f);
}
void SoundManager::DiamondLevel() {
  Play(diamondLevel, 1.0f);
}
void SoundManager::AddMoney() {
  Play(addMoney, 1.0f);
}
void SoundManager::AddMoreMoney() {
  Play(addMoreMoney, 1.0f);
}
void SoundManager::GainXP() {
  Play(gainXP, 1.0f);
}
void SoundManager::RankUp() {
  Play(rankUp, RANK_UP_FACTOR);
}
void SoundManager::RankUpSlide() {
  Play(rankUpSlide, 1.0f);
}
void SoundManager::RankUpPop() {
  Play(rankUpPop, 1.0f);
}
void SoundManager::RankUpPrize() {
  Play(rankUpPrize, 1.0f);
}
void SoundManager::FailRace() {
  PlayAt(failRace, FAIL_RACE_VOLUME);
}
void SoundManager::Crash() {
  Play(crash, 1.0f);
}
void SoundManager::HitCliff() {
  Play(hitCliff, 1.0f);
}
void SoundManager::FallLanding() {
  if (const Clip* c = Pick(fallLanding)) Play(*c, 1.0f);
}
void SoundManager::ClipFlag() {
  if (const Clip* c = Pick(clipFlag)) Play(*c, CLIP_FLAG_FACTOR);
}
void SoundManager::SkidToStop() {
  PlayAt(skiStop, skiingSoft != nullptr ? skiingSoft->volume : 0.0f);
}
void SoundManager::EatenByYeti() {
  Play(yelp, 1.0f);
}
void SoundManager::BirdFlutter() {
  if (const Clip* c = Pick(birdFlutter)) Play(*c, 1.0f);
}
void SoundManager::DearGallop(float volume) {
  if (const Clip* c = Pick(dearGallop)) PlayAt(*c, volume);
}
void SoundManager::DearCrash() {
  Play(dearCrash, 1.0f);
}
void SoundManager::YetiFootstep(float volume) {
  if (const Clip* c = Pick(yetiFootsteps)) PlayAt(*c, volume);
}
void SoundManager::Roar(int roarNum) {
  if (roarNum < 0) {
    if (const Clip* c = Pick(roar)) Play(*c, ROAR_FACTOR);
  } else if (static_cast<size_t>(roarNum) < roar.size()) {
    Play(roar[static_cast<size_t>(roarNum)], ROAR_FACTOR);
  } else {
    Log::WarningF("SoundManager: there is no roar {}", roarNum);
  }
}
void SoundManager::BearTrap() {
  Play(bearTrap, BEAR_TRAP_FACTOR);
}
void SoundManager::Thunder(int size, float volume) {
  if (size >= 0 && static_cast<size_t>(size) < thunder.size()) {
    Play(thunder[static_cast<size_t>(size)], volume);
  } else {
    Log::WarningF("SoundManager: there is no thunder {}", size);
  }
}
void SoundManager::GunShot() {
  Play(gunShot, 1.0f);
}
void SoundManager::Zipline() {
  Play(zipline, 1.0f);
}
void SoundManager::DoofDoof() {
  Play(doofDoof, DOOF_DOOF_FACTOR);
}
void SoundManager::TimerBeep() {
  Play(timerBeep, 1.0f);
}
void SoundManager::TimerExtension() {
  Play(timerExtension, TIMER_EXTENSION_FACTOR);
}
void SoundManager::TimerFail() {
  Play(timerFail, TIMER_FAIL_FACTOR);
}
void SoundManager::TimerError() {
  Play(timerError, 1.0f);
}

// --- Loops and state --------------------------------------------------------------------------------------

void SoundManager::StartSkiing() {
  skiing = true;
  PlaySource(skiingSoft);
  PlaySource(skiingDeep);
  PlaySource(skiingIce);
}

void SoundManager::StopSkiing() {
  soft_softSnowVolume = soft_deepSnowVolume = soft_iceSnowVolume = 0.0f;
  deep_softSnowVolume = deep_deepSnowVolume = deep_iceSnowVolume = 0.0f;
  ice_softSnowVolume = ice_deepSnowVolume = ice_iceSnowVolume = 0.0f;
  skiing = false;
  StopSource(skiingSoft);
  StopSource(skiingDeep);
  StopSource(skiingIce);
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
  if (skiingSoft != nullptr) skiingSoft->pitch = p;
}

AudioSource* SoundManager::VoiceOf(int speaker) const {
  switch (speaker) {
    case 0:   // PathMaker
    case 8:   // Orrin
    case 21:  // UNAgent
      return dialogueGuide;
    case 2:  // Chuck
    case 9:  // Vek
      return dialogueChuck;
    case 3:   // AngelaWolfe
    case 7:   // Letter
    case 14:  // Captive
    case 19:  // Gravestone
      return dialogueSnob;
    case 4:  // Serenity
    case 5:  // Barbara
      return dialogueAngela;
    case 6:   // God
    case 10:  // Jory
    case 17:  // Larry
      return dialogueChitChat;
    case 11:  // Phone
    case 12:  // PhoneRateMe
    case 13:  // MaskedChuck
    case 16:  // Radio
      return dialogueWalkieTalkie;
    default:  // GaryPine, Yeti, Billboard, BrianChan, PhoneWithAd and any later speaker
      return dialogueGary;
  }
}

void SoundManager::StartChatting(int speaker) {
  PlaySource(VoiceOf(speaker));
}

void SoundManager::StopChatting() {
  for (AudioSource* v : {dialogueGuide, dialogueGary, dialogueAngela, dialogueChitChat, dialogueChuck,
                         dialogueSnob, dialogueWalkieTalkie})
    PauseSource(v);
}

void SoundManager::StartDialogue() {}

void SoundManager::StartRaining() {
  PlaySource(rainLoop);
}

void SoundManager::StopRaining() {
  PauseSource(rainLoop);
}

void SoundManager::AISkiingStart() {
  SetVolume(aiSkiing, 0.0f);
  PlaySource(aiSkiing);
}

void SoundManager::AISkiingStop() {
  StopSource(aiSkiing);
}

Sequence SoundManager::FadeHelicopter(float duration, EaseType ease, bool out) {
  const Easer e = Ease::FromType(ease);
  float t = 0.0f;
  while (t < duration) {
    t += Time::deltaTime();
    // Not clamped: the source clamps its volume when it is applied.
    const float v = e(t / duration);
    SetVolume(helicopter, out ? 1.0f - v : v);
    co_await WaitForNextFrame{};
  }
  if (out) StopSource(helicopter);
}

Sequence SoundManager::Flyover(float duration) {
  co_await FadeHelicopter(duration * 0.5f, EaseType::Linear, false);
  co_await FadeHelicopter(duration * 0.5f, EaseType::Linear, true);
}

void SoundManager::StartHelicopter(float fadeDuration) {
  SetVolume(helicopter, 0.0f);
  PlaySource(helicopter);
  StartSequence(FadeHelicopter(fadeDuration, EaseType::SineOut, false));
}

void SoundManager::StopHelicopter(float fadeDuration) {
  StartSequence(FadeHelicopter(fadeDuration, EaseType::SineIn, true));
}

void SoundManager::HelicopterFlyover(float duration) {
  PlaySource(helicopter);
  StartSequence(Flyover(duration));
}

void SoundManager::CutHelicopter() {
  StopSource(helicopter);
}

void SoundManager::PassFlag() {
  if (!passFlagSeq.empty()) {
    if (passCounter < 0 || static_cast<size_t>(passCounter) >= passFlagSeq.size()) passCounter = 0;
    Play(passFlagSeq[static_cast<size_t>(passCounter)], 1.0f);
  }
  ++passCounter;
  if (passCounter >= static_cast<int>(passFlagSeq.size())) passCounter = 0;
}

// --- Hooks ------------------------------------------------------------------------------------------------

void SoundManager::Awake() {
  DontDestroyOnLoad(gameObject());
}

void SoundManager::Update() {
  if (playerTransform != nullptr) transform().SetPosition(playerTransform->position());
  auto step = [](float& weight, float target) {
    const float d = target - weight;
    weight = d > WEIGHT_STEP ? weight + WEIGHT_STEP : d < -WEIGHT_STEP ? weight - WEIGHT_STEP : target;
  };
  step(softWeight, softWeightTarget);
  step(deepWeight, deepWeightTarget);
  step(iceWeight, iceWeightTarget);
  SetVolume(skiingSoft, softWeight * soft_softSnowVolume + iceWeight * ice_softSnowVolume +
                            deepWeight * deep_softSnowVolume);
  SetVolume(skiingDeep, softWeight * soft_deepSnowVolume + iceWeight * ice_deepSnowVolume +
                            deepWeight * deep_deepSnowVolume);
  SetVolume(skiingIce, softWeight * soft_iceSnowVolume + iceWeight * ice_iceSnowVolume +
                           deepWeight * deep_iceSnowVolume);
}

void SoundManager::RemapReferences(const CloneMap& map) {
  for (AudioSource** s : {&audioSource, &skiingSoft, &skiingDeep, &skiingIce, &rainLoop, &dialogueGuide,
                          &dialogueGary, &dialogueAngela, &dialogueChitChat, &dialogueChuck, &dialogueSnob,
                          &dialogueWalkieTalkie, &aiSkiing, &helicopter})
    map.Remap(*s);
  map.Remap(playerTransform);
}

}  // namespace fl
