#pragma once
// The one owner of the game's sounds. Other parts of the game make sound only by calling its named
// operations (a flag passed, a crash, a roar, the race timer) or, for the continuous sound of skiing, by
// setting its mixing volumes and the surface under the skis.
//
// For now the operations are accepted and nothing is heard: the sources, the synthesised clips and the
// surface crossfade come with the game's audio. The mixing volumes and surface weights are kept, so the
// skier's per-step writes land somewhere and can be read back.

#include "foundation/Singleton.h"

namespace fl {

class Transform;

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr const char* TypeName = "SoundManager";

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
  // Pitch of the soft-snow loop.
  float skiPitch = 1.0f;
  // Position in the pass-flag sequence.
  int passCounter = 0;
  // Whether the three skiing loops are playing.
  bool skiing = false;
  Transform* playerTransform = nullptr;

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
  void StartChatting(int speaker);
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
  void PassFlag();
};

}  // namespace fl
