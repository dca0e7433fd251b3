#pragma once
// Draws the screen canvases over the picture through the renderer's overlay
// pass, lowest sorting order first. World canvases need nothing from here:
// the cameras draw them as they draw sprites.

namespace fl {

class DrawList;
class Renderer;
class Scene;

class CanvasRenderer {
 public:
  // Makes the renderer draw the screen canvases of the running scene.
  static void Install(Renderer& renderer);
  static void DrawScreenCanvases(const Scene& scene, DrawList& list);
};

}  // namespace fl
