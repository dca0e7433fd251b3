/*
 * Samples the three channel curves into a one-row image and keeps it twice: in memory, where Apply
 * reads it, and as a texture. Edits to a curve show only after UpdateParameters, while Apply reads
 * saturation and the selective colours live, so those need no new bake.
 */
#include "engine/render/ColorCurves.h"

#include <algorithm>
#include <cmath>

namespace fl {

Image ColorCurves::Bake() const {
  Image table(LOOKUP_SIZE, 1);
  auto bake = [](const AnimationCurve& c, float x) {
    // A curve of length 0 passes its input through unchanged.
    float v = c.length() == 0 ? x : c.Evaluate(x);
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (int i = 0; i < LOOKUP_SIZE; ++i) {
    // Dividing by 255, not 256, makes the last entry sample the curve at exactly 1.
    float x = static_cast<float>(i) / static_cast<float>(LOOKUP_SIZE - 1);
    table.Set(i, 0, {bake(redChannel, x), bake(greenChannel, x), bake(blueChannel, x), 255});
  }
  return table;
}

void ColorCurves::UpdateParameters() {
  lookup_ = Bake();
  // Refilling the existing texture lets lookupTexture keep returning the same object.
  if (texture_)
    texture_->SetImage(lookup_);
  else
    texture_ = Texture::Create("colour curves", lookup_);
}

const TexturePtr& ColorCurves::lookupTexture() {
  if (!texture_) UpdateParameters();
  return texture_;
}

glm::vec3 ColorCurves::Apply(const glm::vec3& rgb) const {
  // Before the first bake the grade is what the first frame will bake.
  Image unbaked;
  if (lookup_.empty()) unbaked = Bake();
  const Image& table = lookup_.empty() ? unbaked : lookup_;
  // The shader samples the table between texel centres with linear filtering.
  auto channel = [&](float x, int c) {
    float at = std::clamp(x, 0.0f, 1.0f) * static_cast<float>(LOOKUP_SIZE - 1);
    int i0 = static_cast<int>(std::floor(at));
    // Input 0.5 gives 127.5, an even blend of entries 127 and 128; input 1 stays on entry 255.
    int i1 = std::min(i0 + 1, LOOKUP_SIZE - 1);
    float f = at - static_cast<float>(i0);
    float a = table.At(i0, 0)[c] / 255.0f;
    float b = table.At(i1, 0)[c] / 255.0f;
    return a + (b - a) * f;
  };
  glm::vec3 out(channel(rgb.x, 0), channel(rgb.y, 1), channel(rgb.z, 2));
  float lum = glm::dot(out, glm::vec3(0.2126f, 0.7152f, 0.0722f));
  // Saturation 0 leaves only the grey `lum`; above 1 it can push channels out of range, hence the
  // clamp.
  out = glm::vec3(lum) + (out - glm::vec3(lum)) * saturation;
  out = glm::clamp(out, 0.0f, 1.0f);
  if (selective) {
    // A colour 0.25 from the key gives d = 0.5 and lands halfway to the target.
    float d = std::clamp(2.0f * glm::length(out - glm::vec3(selectiveKeyColor)), 0.0f, 1.0f);
    out = glm::vec3(selectiveTargetColor) + (out - glm::vec3(selectiveTargetColor)) * d;
  }
  return out;
}

}  // namespace fl
