#pragma once
// A curve through keyframes. Between two keys the value follows the cubic
// Hermite segment set by the keys' values and tangents (the out-tangent of the
// left key, the in-tangent of the right one, both in value per unit of time).
// Before the first key and after the last the curve holds the end value. An
// infinite tangent makes the segment a step that holds the left key's value.

#include <cstddef>
#include <vector>

namespace fl {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  Keyframe() = default;
  Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
      : time(t), value(v), inTangent(in), outTangent(out) {}
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // The identity 0..1 -> 0..1, the neutral colour curve.
  static AnimationCurve Identity() { return Linear(0.0f, 0.0f, 1.0f, 1.0f); }

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

  // Inserts a key in time order; a key at an existing time is refused (-1).
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key `index` and keeps the keys in time order; returns where the key went.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  void SetKeys(std::vector<Keyframe> keys);

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace fl
