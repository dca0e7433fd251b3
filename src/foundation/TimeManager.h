#pragma once
// Decides the game's time scale from votes: any part of the game registers a TimeScale and the smallest
// registered value wins, never above 1. The skier votes for slow motion, the pause panel for a full stop,
// Auto::Sleep for short freezes.
//
// The votes are applied in LateUpdate, after the frame's physics steps, updates, sequences and delayed
// calls — every place the game changes a vote — so a change made anywhere in a frame counts from the end
// of that frame. (A vote changed from another component's LateUpdate counts in that frame only if that
// component was created before the manager; no vote of the game is changed there.)
//
// The physics step shrinks with the scale (fixedDeltaTime = scale × baseFixedTime), so steps keep their
// real-time rate and each simulates less game time: slow motion stays smooth instead of stepping in jerks,
// and the race clock, which counts in steps, counts game time.
//
// The manager lives in the foundation rather than with the race because Auto::Sleep votes through it.

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/Singleton.h"
#include "foundation/TimeScale.h"

namespace fl {

class TimeManager : public Singleton<TimeManager> {
 public:
  static constexpr const char* TypeName = "TimeManager";

  TimeManager() = default;
  // Votes belong to the running manager; a copy starts with none.
  TimeManager(const TimeManager& other) : Singleton<TimeManager>(other) {}

  // The registered votes, in registration order.
  std::vector<std::shared_ptr<TimeScale>> currentScales;
  // The engine's physics step as found just before the manager's first frame.
  float baseFixedTime = Time::kDefaultFixedDeltaTime;
  // The vote of Pause, or none.
  std::shared_ptr<TimeScale> pauseScale;

  // Registers a new vote with that value and hands it back. Without a manager in the scene the vote is
  // still made (so the caller can keep it) but counts for nothing.
  static std::shared_ptr<TimeScale> AddScale(float scale);
  static void RemoveScale(const std::shared_ptr<TimeScale>& scale);

  // A full stop that leaves every other vote alone; Resume without a Pause does nothing.
  void Pause();
  void Resume();

  // The smallest vote, never above 1.
  float CurrentScale() const;

  void Start() override;
  void LateUpdate() override;
  // Switched off, the game runs at full speed again.
  void OnDisable() override;

 private:
  bool baseFound_ = false;
};

}  // namespace fl
