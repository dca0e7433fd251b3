#pragma once
// `fallline --demo`: a small slope that shows what the renderer can do —
// trees and rocks sorted by depth while rocks circle and turn, a skier whose
// body strip picks its pose by the "_MainTex" offset and who leaves a trail,
// a tinted and mirrored flag, a scrolling band of tiled snow, bursts of snow
// particles, and a colour grade that cycles through the day. Two swatches in
// the screen's top-right corner are drawn over the grade, ungraded, so the
// raw colours can be compared with the graded picture.
//
// Over the slope sit the other platform pieces: the widgets (WidgetsDemo.h),
// drawn over the swatches; a skier crossing a fir that logs "enter" and
// "exit" (PhysicsDemo.h); and the wind looping with a sweeping pitch
// (SoundDemo.h).
//
// Everything moves by game time only, so a run of N fixed frames always
// gives the same picture (the screenshot test depends on it).

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/Renderer.h"

namespace fl::demo {

class DemoScene {
 public:
  // The camera's half height in world units.
  static constexpr float ORTHOGRAPHIC_SIZE = 7.0f;
  // The snow where nothing stands.
  static constexpr glm::vec4 BACKGROUND{0.92f, 0.95f, 0.98f, 1.0f};
  // A plain block that never moves and that nothing covers.
  static constexpr glm::vec4 BLOCK_COLOUR{0.80f, 0.25f, 0.20f, 1.0f};
  static constexpr glm::vec2 BLOCK_POSITION{-3.0f, 5.8f};
  // A world point that stays empty snow for the whole demo.
  static constexpr glm::vec2 EMPTY_POSITION{-3.6f, 4.2f};
  // The ungraded swatches, in screen pixels from the top-right corner of the
  // screen: the background's colour and the block's.
  static constexpr glm::ivec4 BACKGROUND_SWATCH{70, 10, 60, 50};  // right inset, top inset, width, height
  static constexpr glm::ivec4 BLOCK_SWATCH{140, 10, 60, 50};
  // One cycle of the grade.
  static constexpr float DAY_SECONDS = 8.0f;

  // Rasterises the art for the current screen and builds the demo into `scene`;
  // the overlay of swatches and widgets is set on `renderer`, and a headless
  // renderer means the sound plays on the null device.
  static void Build(Scene& scene, Renderer& renderer);

  // The grade at game time t.
  static void CurvesAt(float t, ColorCurves& curves);
};

}  // namespace fl::demo
