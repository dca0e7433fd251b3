#pragma once
// Draws the screen canvases over the picture through the renderer's overlay
// pass, lowest sorting order first. World canvases need nothing from here:
// the cameras draw them as they draw sprites.

#include <functional>

namespace fl {

class DrawList;
class Renderer;
class Scene;

class CanvasRenderer {
 public:
  // Makes the renderer draw the screen canvases of the running scene over
  // everything, after `below` (another overlay that the widgets cover, such
  // as the demo's swatches) when one is given. The renderer has one overlay
  // pass, so this replaces whatever was set before.
  static void Install(Renderer& renderer, std::function<void(DrawList&)> below = {});
  static void DrawScreenCanvases(const Scene& scene, DrawList& list);
};

}  // namespace fl
