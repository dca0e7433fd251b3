#pragma once
// The line of one finished run as the ghost skis it: the skier's pose in every racing step, from the step
// the run started in to the step it crossed the finish. Positions are taken from the run's start point,
// so the same run laid elsewhere on the mountain (the next run is laid where the skier came to rest)
// carries the same line.
//
// `GhostTrackRecorder` takes the track from the skier as the race runs (the live run, or a tape replayed
// through the same simulation). It is made after the skier and the race manager, so each step it reads
// where the skier went in that step.
//
// The text form, one step a line, positions with nine significant digits (which read back as the same
// float):
//
//   fallline-ghost-track 1
//   steps <n>
//   <x> <y> <skis degrees> <facing>
//   ...
//   end

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

struct GhostPose {
  glm::vec2 position{0.0f, 0.0f};  // from the run's start point
  float skis = 180.0f;             // the skis' heading, degrees (180 straight down the slope)
  float facing = 0.0f;             // the body strip's offset: which of its poses the body shows
  bool operator==(const GhostPose&) const = default;
};

struct GhostTrack {
  // A track longer than this is no run anyone skis (an hour of steps at 50 a second) and is refused.
  static constexpr size_t MAX_STEPS = 50 * 60 * 60;

  std::vector<GhostPose> steps;

  std::string Serialise() const;
  // Nothing (with a warning naming the line) when the text is not a track.
  static std::optional<GhostTrack> Parse(const std::string& text);
};

class GhostTrackRecorder : public Component {
 public:
  // Room for this many steps is made when a recording begins, so a racing step never grows the list.
  static constexpr size_t RESERVED_STEPS = 50 * 60 * 4;

  // Starts a fresh track: every racing step from the run's start to its finish is kept.
  void Begin();
  // Stops keeping steps; the track stays.
  void Stop() { recording_ = false; }
  bool recording() const { return recording_; }
  // The run crossed its finish with no crash, no gate missed and nothing skipped: the track is whole.
  bool finished() const { return finished_; }
  // The try under way crashed, missed a gate or was skipped: its line is no ghost.
  bool spoiled() const { return spoiled_; }
  const GhostTrack& track() const { return track_; }
  GhostTrack Take();

  void FixedUpdate() override;

 private:
  bool recording_ = false;
  bool finished_ = false;
  bool wasRacing_ = false;
  bool spoiled_ = false;
  GhostTrack track_;
};

}  // namespace fl
