#pragma once
// The colour grade of a camera: the time of day on the slope and the map.
// Each of red, green and blue goes through its own curve (input 0..1 along
// the curve's time, output its value), then the saturation is scaled, then,
// with `selective` on, colours near the key colour are pulled toward the
// target colour (fully at the key, not at all from half a unit of RGB
// distance away).
//
// The curves are baked into a lookup table by UpdateParameters; change the
// curves or colours, then call it. The first frame bakes by itself.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace fl {

class ColorCurves : public Component {
 public:
  static constexpr int LOOKUP_SIZE = 256;

  AnimationCurve redChannel = AnimationCurve::Identity();
  AnimationCurve greenChannel = AnimationCurve::Identity();
  AnimationCurve blueChannel = AnimationCurve::Identity();
  float saturation = 1.0f;
  bool selective = false;
  glm::vec4 selectiveKeyColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 selectiveTargetColor{1.0f, 1.0f, 1.0f, 1.0f};

  // Bakes the curves into the lookup table.
  void UpdateParameters();

  // The grade of one colour (0..1 RGB) as the screen shows it, through the
  // same baked table and arithmetic as the shader.
  glm::vec3 Apply(const glm::vec3& rgb) const;

  // LOOKUP_SIZE x 1: red, green and blue curve outputs for input i / 255.
  const Image& lookup() const { return lookup_; }
  const TexturePtr& lookupTexture();
  bool baked() const { return !lookup_.empty(); }

 private:
  Image Bake() const;
  Image lookup_;
  TexturePtr texture_;
};

}  // namespace fl
