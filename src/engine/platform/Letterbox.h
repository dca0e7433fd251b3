#pragma once
// The game is a portrait 9:16 picture. In a window of any other shape it sits
// centred at the largest size that fits, with black bars on the other sides.
// This also turns window coordinates (pixels from the top-left, as SDL gives
// them) into the game's screen coordinates (pixels of the picture from its
// bottom-left, as fl::Input and fl::Screen use them).

#include <glm/glm.hpp>

namespace fl {

class Letterbox {
 public:
  static constexpr int ASPECT_WIDTH = 9;
  static constexpr int ASPECT_HEIGHT = 16;

  Letterbox() = default;
  // window: the window in its own coordinates; drawable: the same in GL pixels
  // (larger on high-density displays).
  Letterbox(glm::ivec2 window, glm::ivec2 drawable);

  // The picture inside the drawable area: x, y from the bottom-left, width, height.
  glm::ivec4 viewport() const { return viewport_; }
  glm::ivec2 pictureSize() const { return {viewport_.z, viewport_.w}; }
  glm::ivec2 windowSize() const { return window_; }

  // A point of the window (top-left origin, window coordinates) as a point of
  // the game's screen (bottom-left origin, picture pixels), held inside the picture.
  glm::vec2 WindowToScreen(glm::vec2 windowPoint) const;

  // The largest 9:16 rectangle centred in `area` (bottom-left origin).
  static glm::ivec4 Fit(glm::ivec2 area);

 private:
  glm::ivec2 window_{540, 960};
  glm::ivec2 drawable_{540, 960};
  glm::ivec4 viewport_{0, 0, 540, 960};
};

}  // namespace fl
