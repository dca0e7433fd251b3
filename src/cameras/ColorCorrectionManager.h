#pragma once
// The colour grade of the slope and the map. Both cameras carry a colour-curves effect; this manager
// sets them from one ordered list of colour stops. As the run number grows the grade moves from one stop
// to the next, so the mountain passes through the times of day and comes back to the first every
// `loopRate` runs (the day and night cycle); the challenge mountain has one grade of its own; on the map
// the endless mountain is not graded, and the first 15 story runs fade in from a plain grade.
//
// The grade stays in the effects between calls: the callers ask again with the next run (or, on the
// endless mountain, with a colour step that grows over race time). The player's "lighting" setting
// switches the race camera's effect on or off; the map's comes back whenever the map is graded.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/AnimationCurve.h"
#include "foundation/Singleton.h"

namespace fl {

class ColorCurves;

// One colour stop: the three channel curves (their first two keys are used) and the selective target.
struct ColorValues {
  AnimationCurve r = AnimationCurve::Identity();
  AnimationCurve g = AnimationCurve::Identity();
  AnimationCurve b = AnimationCurve::Identity();
  glm::vec4 selectiveTarget{1.0f, 1.0f, 1.0f, 1.0f};
};

class ColorCorrectionManager : public Singleton<ColorCorrectionManager> {
 public:
  static constexpr const char* TypeName = "ColorCorrectionManager";
  // The map fades in from the plain grade over the first runs.
  static constexpr int MAP_FADE_RUNS = 15;

  // --- Authored --------------------------------------------------------------------------------------
  ColorCurves* cc = nullptr;     // on the race camera
  ColorCurves* mapCC = nullptr;  // on the map camera
  int loopRate = 132;
  // The cycle's stops in order; their count minus one divides loopRate.
  std::vector<ColorValues> colorStops;
  ColorValues challengeMountain;
  ColorValues blankColours;
  glm::vec4 blankKey{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 regularKey{1.0f, 1.0f, 1.0f, 1.0f};

  // The grade last asked for by the race (a run index, or the endless cycle's step).
  int currentGrade = 0;

  // Grades the race camera for a run (or an endless colour step).
  void SetColorValues(int levelNumber);
  // Grades the map camera for the run nearest the view's centre.
  void SetMapColorValues(int levelNumber);

  // The pair of stops a run lies between and how far along, outside the special cases.
  struct StopPair {
    int first = 0;
    int second = 0;
    float f = 0.0f;
  };
  StopPair PairFor(int n) const;

  // Key k of the curve between a and b at fraction f (clamped to 0..1).
  static Keyframe InterpolatedKey(int k, const AnimationCurve& a, const AnimationCurve& b, float f);
  // Every tangent set for straight segments between the keys.
  static void MakeLinear(AnimationCurve& curve);
  // Keys 0 and 1 of `channel` moved between the stops, then the curve made linear.
  static void GradeChannel(AnimationCurve& channel, const AnimationCurve& a, const AnimationCurve& b,
                           float f);

  // Reads the "lighting" preference into both effects.
  void Awake() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void GradeFromStops(ColorCurves& effect, const ColorValues& a, const ColorValues& b, float f);
};

}  // namespace fl
