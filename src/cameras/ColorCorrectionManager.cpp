/*
 * Turns a run number into colour curves for the race and map effects. PairFor finds the two
 * neighbouring stops and the fraction between them, GradeFromStops blends their curves and
 * selective colour into the effect, and UpdateParameters follows once the values are set. The
 * current mountain decides whether that blend or a fixed grade is used. The blend edits the
 * effect's own curves in place, so whatever it doesn't touch carries over from the call before.
 */
#include "cameras/ColorCorrectionManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/ColorCurves.h"
#include "world/MapSpawner.h"

namespace fl {

namespace {

// A run number's place in the cycle, also for the negative colour steps nobody should ask for.
int Wrap(int n, int m) {
  if (m <= 0) return 0;
  // The remainder keeps the sign of n in C++, so -1 with m = 132 gives -1 here and 131 after the
  // correction.
  const int r = n % m;
  return r < 0 ? r + m : r;
}

}  // namespace

void ColorCorrectionManager::Awake() {
  const bool lighting = Prefs::GetInt("lighting", 1) == 1;
  if (cc != nullptr) cc->SetEnabled(lighting);
  if (mapCC != nullptr) mapCC->SetEnabled(lighting);
}

// With loopRate 132 and 12 stops, each of the 11 segments spans 12 runs: run 30 gives stops 2 and
// 3 at f = 0.5. Run 131 is 11/12 of the way to the last stop and run 132 is back on stop 0, so the
// loop is seamless only if the last stop looks like the first.
ColorCorrectionManager::StopPair ColorCorrectionManager::PairFor(int n) const {
  StopPair pair;
  const int stops = static_cast<int>(colorStops.size());
  if (stops < 2) return pair;
  // At least 1, because the lines below divide by it even when there are more segments than runs.
  const int span = std::max(1, loopRate / (stops - 1));
  const int m = Wrap(n, loopRate);
  pair.first = std::min(m / span, stops - 2);
  pair.second = pair.first + 1;
  pair.f = static_cast<float>(m % span) / static_cast<float>(span);
  return pair;
}

Keyframe ColorCorrectionManager::InterpolatedKey(int k, const AnimationCurve& a, const AnimationCurve& b,
                                                 float f) {
  const float t = std::clamp(f, 0.0f, 1.0f);
  const Keyframe& ka = a[k];
  const Keyframe& kb = b[k];
  // Only time and value are blended; the tangents are left for MakeLinear to set.
  return Keyframe(ka.time + t * (kb.time - ka.time), ka.value + t * (kb.value - ka.value));
}

// Each tangent is the slope to its neighbour: keys (0, 0.2) and (1, 0.8) both get 0.6 on the side
// they share. Neighbouring keys must differ in time, as the slope divides by that gap.
void ColorCorrectionManager::MakeLinear(AnimationCurve& curve) {
  std::vector<Keyframe> keys = curve.keys();
  const int n = static_cast<int>(keys.size());
  for (int i = 0; i < n; ++i) {
    Keyframe& key = keys[static_cast<std::size_t>(i)];
    if (i > 0) {
      const Keyframe& before = keys[static_cast<std::size_t>(i - 1)];
      key.inTangent = (key.value - before.value) / (key.time - before.time);
    } else {
      key.inTangent = 0.0f;
    }
    if (i + 1 < n) {
      const Keyframe& after = keys[static_cast<std::size_t>(i + 1)];
      key.outTangent = (after.value - key.value) / (after.time - key.time);
    } else {
      key.outTangent = 0.0f;
    }
  }
  curve.SetKeys(std::move(keys));
}

void ColorCorrectionManager::GradeChannel(AnimationCurve& channel, const AnimationCurve& a,
                                          const AnimationCurve& b, float f) {
  if (a.length() < 2 || b.length() < 2) return;
  // Both keys must exist before they can be moved.
  if (channel.length() < 2) channel = AnimationCurve::Identity();
  // Key 0 first: key 1 then lands after it (moving a key keeps the keys in time order).
  channel.MoveKey(0, InterpolatedKey(0, a, b, f));
  channel.MoveKey(1, InterpolatedKey(1, a, b, f));
  MakeLinear(channel);
}

void ColorCorrectionManager::GradeFromStops(ColorCurves& effect, const ColorValues& a, const ColorValues& b,
                                            float f) {
  GradeChannel(effect.redChannel, a.r, b.r, f);
  GradeChannel(effect.greenChannel, a.g, b.g, f);
  GradeChannel(effect.blueChannel, a.b, b.b, f);
  effect.selectiveTargetColor =
      a.selectiveTarget + (b.selectiveTarget - a.selectiveTarget) * std::clamp(f, 0.0f, 1.0f);
}

void ColorCorrectionManager::SetColorValues(int levelNumber) {
  // Stored before the null check, so the request is remembered even without an effect.
  currentGrade = levelNumber;
  if (cc == nullptr) return;
  if (MapSpawner::Current() == Mountain::challenge) {
    cc->redChannel = challengeMountain.r;
    cc->greenChannel = challengeMountain.g;
    cc->blueChannel = challengeMountain.b;
    cc->selectiveTargetColor = challengeMountain.selectiveTarget;
  } else if (colorStops.size() >= 2) {
    const StopPair pair = PairFor(levelNumber);
    GradeFromStops(*cc, colorStops[static_cast<std::size_t>(pair.first)],
                   colorStops[static_cast<std::size_t>(pair.second)], pair.f);
  }
  cc->UpdateParameters();
}

void ColorCorrectionManager::SetMapColorValues(int levelNumber) {
  if (mapCC == nullptr) return;
  switch (MapSpawner::Current()) {
    case Mountain::challenge:
      mapCC->SetEnabled(true);
      mapCC->redChannel = challengeMountain.r;
      mapCC->greenChannel = challengeMountain.g;
      mapCC->blueChannel = challengeMountain.b;
      mapCC->selectiveTargetColor = challengeMountain.selectiveTarget;
      // The story case turns this back on, as both mountains share the one effect.
      mapCC->selective = false;
      break;
    case Mountain::endless:
      mapCC->SetEnabled(false);
      break;
    case Mountain::story:
      mapCC->SetEnabled(true);
      mapCC->selective = true;
      if (colorStops.empty()) break;
      // The run number isn't wrapped here, so the fade doesn't return when the cycle restarts. Run
      // 5 gives f = 1/3, a third of the way from the plain grade to stop 0, and the key colour
      // moves by the same fraction.
      if (levelNumber < MAP_FADE_RUNS) {
        const float f = static_cast<float>(levelNumber) / static_cast<float>(MAP_FADE_RUNS);
        GradeFromStops(*mapCC, blankColours, colorStops[0], f);
        mapCC->selectiveKeyColor = blankKey + (regularKey - blankKey) * std::clamp(f, 0.0f, 1.0f);
      } else if (colorStops.size() >= 2) {
        const StopPair pair = PairFor(levelNumber);
        GradeFromStops(*mapCC, colorStops[static_cast<std::size_t>(pair.first)],
                       colorStops[static_cast<std::size_t>(pair.second)], pair.f);
        mapCC->selectiveKeyColor = regularKey;
      }
      break;
  }
  mapCC->UpdateParameters();
}

void ColorCorrectionManager::RemapReferences(const CloneMap& map) {
  map.Remap(cc);
  map.Remap(mapCC);
}

}  // namespace fl
