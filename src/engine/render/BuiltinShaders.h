#pragma once
// The GLSL ES 3.00 sources of the renderer's own shaders.

namespace fl {

class BuiltinShaders {
 public:
  // Sprites, trails and particles: the vertex's texture rectangle and layer,
  // tiled inside the rectangle, times the tint.
  static const char* SpriteVertex();
  static const char* SpriteFragment();
  // The hat: main texture, with the back and front details laid on through their masks.
  static const char* HatFragment();
  // Full-screen pass: the colour curves, saturation and selective colour.
  static const char* PostVertex();
  static const char* CurvesFragment();
  // Full-screen copy (the letterboxed present).
  static const char* CopyFragment();
};

}  // namespace fl
