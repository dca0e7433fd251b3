#include "engine/ui/CanvasRenderer.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace fl {

void CanvasRenderer::Install(Renderer& renderer, std::function<void(DrawList&)> below) {
  // The list of canvases lives with the pass, so drawing a frame does not touch the heap.
  renderer.SetOverlay([below = std::move(below), canvases = std::vector<Canvas*>()](DrawList& list) mutable {
    if (below) below(list);
    if (const Scene* scene = Scene::Current()) {
      Canvas::ScreenCanvases(*scene, canvases);
      for (Canvas* canvas : canvases) canvas->Populate(list);
    }
  });
}

void CanvasRenderer::DrawScreenCanvases(const Scene& scene, DrawList& list) {
  for (Canvas* canvas : Canvas::ScreenCanvases(scene)) canvas->Populate(list);
}

}  // namespace fl
