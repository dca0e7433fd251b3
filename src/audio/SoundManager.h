#pragma once
// The one owner of the game's sounds. Other parts of the game make sound only by calling its named
// operations (a flag passed, a crash, a roar, the race timer, a dialogue voice, the helicopter) or, for
// the continuous sound of skiing, by setting its mixing volumes and the surface under the skis.
//
// One-shots play on the shared `audioSource` at its volume times the operation's factor (a few at a volume
// of their own, whatever the source's). The three skiing loops play together from StartSkiing to
// StopSkiing; each frame the surface weights step toward their targets by at most 0.1, and each loop's
// volume is the weighted sum of its mixing volumes, so a change of surface crossfades over ten frames.
// The dialogue voices and the rain are paused, not stopped, so they resume mid-babble. The helicopter
// fades in and out through timed sequences that may overlap.
//
// The "mute" preference is the master volume: 0 when set, else 1. The screen flow applies it at start and
// the settings' sound switch changes it; none of the operations look at it, so everything runs on, unheard.
//
// Sources and clips are authored: Install makes the sources as children of the manager's object and takes
// the clips from a library (the game's catalogue). A manager without them accepts every call and plays
// nothing. Random choices among a clip array come from the manager's own generator, so sound never
// disturbs the game's random sequence that lays the courses.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"
#include "foundation/Ease.h"
#include "foundation/Singleton.h"

namespace fl {

class AudioClip;
class AudioSource;
class ClipLibrary;
class Transform;

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr const char* TypeName = "SoundManager";
  // The preference that silences the game.
  static constexpr const char* MUTE_KEY = "mute";
  // How far a surface weight moves each frame.
  static constexpr float WEIGHT_STEP = 0.1f;
  // The authored base volumes.
  static constexpr float ONE_SHOT_VOLUME = 0.8f;
  static constexpr float VOICE_VOLUME = 0.7f;
  static constexpr float RAIN_VOLUME = 0.8f;
  // Factors of the one-shots that are not 1, and the failed run's volume of its own.
  static constexpr float FAIL_RACE_VOLUME = 1.75f;
  static constexpr float CHALLENGE_FACTOR = 0.5f;
  static constexpr float RANK_UP_FACTOR = 0.7f;
  static constexpr float CLIP_FLAG_FACTOR = 0.5f;
  static constexpr float ROAR_FACTOR = 0.7f;
  static constexpr float BEAR_TRAP_FACTOR = 0.7f;
  static constexpr float DOOF_DOOF_FACTOR = 0.75f;
  static constexpr float TIMER_EXTENSION_FACTOR = 0.75f;
  static constexpr float TIMER_FAIL_FACTOR = 0.75f;

  using Clip = std::shared_ptr<const AudioClip>;

  SoundManager();
  SoundManager(const SoundManager& other);

  // --- Sources -------------------------------------------------------------------------------------
  AudioSource* audioSource = nullptr;  // every one-shot; its volume is their base volume
  AudioSource* skiingSoft = nullptr;
  AudioSource* skiingDeep = nullptr;
  AudioSource* skiingIce = nullptr;
  AudioSource* rainLoop = nullptr;
  AudioSource* dialogueGuide = nullptr;
  AudioSource* dialogueGary = nullptr;
  AudioSource* dialogueAngela = nullptr;
  AudioSource* dialogueChitChat = nullptr;
  AudioSource* dialogueChuck = nullptr;
  AudioSource* dialogueSnob = nullptr;
  AudioSource* dialogueWalkieTalkie = nullptr;
  AudioSource* aiSkiing = nullptr;
  AudioSource* helicopter = nullptr;

  // --- Clips ---------------------------------------------------------------------------------------
  Clip skiStop, passFlag, finishRace, failRace, crash, hitCliff, finishGold, diamondLevel, dialogueStart,
      addMoney, addMoreMoney, buttonForward, buttonBack, buttonSwitch, buttonChallenge, rankUp, rankUpSlide,
      rankUpPop, rankUpPrize, gainXP, yelp, gearScroll, uiSwoosh, bearTrap, gunShot, doofDoof, dearCrash,
      zipline, timerBeep, timerExtension, timerFail, timerError;
  std::vector<Clip> passFlagSeq, clipFlag, fallLanding, roar, birdFlutter, dearGallop, thunder, yetiFootsteps;

  // --- Skiing mix ----------------------------------------------------------------------------------
  // Mixing volumes: entry surface_loop is how loud loop `loop` plays while the skier is on `surface`.
  float soft_softSnowVolume = 0.0f;
  float soft_deepSnowVolume = 0.0f;
  float soft_iceSnowVolume = 0.0f;
  float deep_softSnowVolume = 0.0f;
  float deep_deepSnowVolume = 0.0f;
  float deep_iceSnowVolume = 0.0f;
  float ice_softSnowVolume = 0.0f;
  float ice_deepSnowVolume = 0.0f;
  float ice_iceSnowVolume = 0.0f;
  // Surface weights and the targets they move toward each frame.
  float softWeight = 1.0f;
  float deepWeight = 0.0f;
  float iceWeight = 0.0f;
  float softWeightTarget = 1.0f;
  float deepWeightTarget = 0.0f;
  float iceWeightTarget = 0.0f;
  // Position in the pass-flag sequence.
  int passCounter = 0;
  // Whether the three skiing loops are playing.
  bool skiing = false;
  Transform* playerTransform = nullptr;

  // Makes the sources under the manager's object (one-shots, the loops, the voices) and takes every clip
  // of the library by its name. Missing clips are named in the log once each and stay silent.
  void Install(const ClipLibrary& clips);

  // --- The mute setting -----------------------------------------------------------------------------
  // The stored "mute" preference.
  static bool Muted();
  // Sets the master volume from the stored preference: 0 when muted, else 1.
  static void ApplyMute();
  // The settings' sound switch: stores the preference and applies it.
  static void SetMuted(bool muted);

  // --- One-shots ----------------------------------------------------------------------------------
  void ButtonForward();
  void ButtonBack();
  void ButtonSwitch();
  void ButtonChallengeMountain();
  void ButtonChallengeSelective();
  void GearScroll();
  void Swoosh();
  void FinishRace();
  void FinishGold();
  void DiamondLevel();
  void AddMoney();
  void AddMoreMoney();
  void GainXP();
  void RankUp();
  void RankUpSlide();
  void RankUpPop();
  void RankUpPrize();
  void FailRace();
  void Crash();
  void HitCliff();
  void FallLanding();
  void ClipFlag();
  void SkidToStop();
  void EatenByYeti();
  void BirdFlutter();
  void DearGallop(float volume);
  void DearCrash();
  void YetiFootstep(float volume);
  void Roar(int roarNum);
  void BearTrap();
  void Thunder(int size, float volume);
  void GunShot();
  void Zipline();
  void DoofDoof();
  void TimerBeep();
  void TimerExtension();
  void TimerFail();
  void TimerError();

  // --- Loops and state ----------------------------------------------------------------------------
  void StartSkiing();
  // Also silences every mixing volume until the skier writes them again.
  void StopSkiing();
  void OnSoft();
  void OnDeep();
  void OnIce();
  void SetSkiPitch(float p);
  // The voice of a speaker (a CharacterEnum value) plays, resuming where it was paused.
  void StartChatting(int speaker);
  // Pauses all seven voices.
  void StopChatting();
  void StartDialogue();
  void StartRaining();
  void StopRaining();
  void AISkiingStart();
  void AISkiingStop();
  void StartHelicopter(float fadeDuration);
  void StopHelicopter(float fadeDuration);
  void HelicopterFlyover(float duration);
  void CutHelicopter();
  // Plays the gate's note of the climbing sequence and steps to the next, back to the first after the last.
  void PassFlag();

  // The voice that speaks for a speaker.
  AudioSource* VoiceOf(int speaker) const;

  void Awake() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Play(const Clip& clip, float factor);
  void PlayAt(const Clip& clip, float volume);
  const Clip* Pick(const std::vector<Clip>& clips);
  Sequence FadeHelicopter(float duration, EaseType ease, bool out);
  Sequence Flyover(float duration);

  uint32_t dice_ = 0x51D5EEDu;
};

}  // namespace fl
