#pragma once
// The colour grades of the slope and the map as the game's authors set them: a day that turns to dusk,
// night and dawn and back to day every 132 runs, the challenge mountain's smoky volcanic light, and the
// plain grade the map fades in from over the first runs. Each channel is a straight line from its value
// for black to its value for white; the selective target tints the snow.

#include <glm/glm.hpp>

namespace fl {

class ColorCorrectionManager;
struct ColorValues;

class ColourGrades {
 public:
  static ColorValues Day();
  static ColorValues Dusk();
  static ColorValues Night();
  static ColorValues Dawn();
  static ColorValues Challenge();
  static ColorValues Plain(glm::vec4 snow);

  // Fills the manager's stops (day, dusk, night, dawn, day again), the challenge and plain grades and the
  // map's selective keys, for snow of colour `mapSnow` on the map.
  static void Author(ColorCorrectionManager& manager, glm::vec4 mapSnow);
};

}  // namespace fl
