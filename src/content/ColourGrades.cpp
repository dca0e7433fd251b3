#include "content/ColourGrades.h"

#include "cameras/ColorCorrectionManager.h"

namespace fl {

namespace {

// Each channel from its output for black (b) to its output for white (w).
ColorValues Grade(glm::vec2 r, glm::vec2 g, glm::vec2 b, glm::vec4 snow) {
  ColorValues v;
  v.r = AnimationCurve::Linear(0.0f, r.x, 1.0f, r.y);
  v.g = AnimationCurve::Linear(0.0f, g.x, 1.0f, g.y);
  v.b = AnimationCurve::Linear(0.0f, b.x, 1.0f, b.y);
  v.selectiveTarget = snow;
  return v;
}

}  // namespace

ColorValues ColourGrades::Day() {
  // Crisp and a touch cool: white snow, deep shadows.
  return Grade({0.0f, 0.98f}, {0.0f, 1.0f}, {0.02f, 1.0f}, {0.97f, 0.99f, 1.0f, 1.0f});
}

ColorValues ColourGrades::Dusk() {
  // The low sun: warm highlights, violet shade.
  return Grade({0.07f, 1.0f}, {0.02f, 0.84f}, {0.09f, 0.80f}, {1.0f, 0.86f, 0.76f, 1.0f});
}

ColorValues ColourGrades::Night() {
  // Moonlight: blue and dim, with the gates' colours still telling red from blue.
  return Grade({0.03f, 0.70f}, {0.05f, 0.77f}, {0.16f, 0.96f}, {0.74f, 0.82f, 1.0f, 1.0f});
}

ColorValues ColourGrades::Dawn() {
  // First light: pink snow, cool shadows lifting.
  return Grade({0.05f, 1.0f}, {0.03f, 0.90f}, {0.08f, 0.92f}, {1.0f, 0.90f, 0.92f, 1.0f});
}

ColorValues ColourGrades::Challenge() {
  // Smoke over the volcano: warm ash, a little murky.
  return Grade({0.06f, 0.96f}, {0.02f, 0.84f}, {0.02f, 0.80f}, {0.95f, 0.87f, 0.84f, 1.0f});
}

ColorValues ColourGrades::Plain(glm::vec4 snow) {
  return Grade({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, snow);
}

void ColourGrades::Author(ColorCorrectionManager& manager, glm::vec4 mapSnow) {
  manager.loopRate = 132;
  manager.colorStops = {Day(), Dusk(), Night(), Dawn(), Day()};
  manager.challengeMountain = Challenge();
  manager.blankColours = Plain(mapSnow);
  manager.blankKey = mapSnow;
  manager.regularKey = mapSnow;
}

}  // namespace fl
