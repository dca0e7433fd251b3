#pragma once
// The tiled snow under the slope (and the map). The background quad rides with the camera, so on its own it
// would seem to slide along with the view; instead its picture is slid the other way by the camera's
// position, one whole tile per `bgScale` world units, so the snow looks fixed to the mountain while the quad
// never has to be bigger than the screen.
//
// The renderer is the SpriteRenderer on the same object; its material's "_MainTex" scale says how many tiles
// the quad shows across (the authored tiling), and the offset is what the camera drives.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace fl {

class SpriteRenderer;

class ScrollingBackground : public Component {
 public:
  // The picture's offset for the last position, in tiles: each coordinate lies in (-1, 1).
  glm::vec2 uvOffset{0.0f};
  // World units covered by one tile: the quad's x scale divided by its x tiling. Worked out just before
  // the background's first frame, once the scene's authors have sized and tiled it.
  float bgScale = 1.0f;

  void Start() override;

  // Called each physics step by the camera rigs with their world position (not the shaken camera's, so
  // the snow does not tremble with a shake). Only x and y are used.
  void ShiftBackground(const glm::vec3& position);
  void ShiftBackground(float x, float y) { ShiftBackground(glm::vec3(x, y, 0.0f)); }

 private:
  SpriteRenderer* Renderer() const;
};

}  // namespace fl
