#include "engine/ui/CanvasRenderer.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace fl {

void CanvasRenderer::Install(Renderer& renderer, std::function<void(DrawList&)> below) {
  renderer.SetOverlay([below = std::move(below)](DrawList& list) {
    if (below) below(list);
    if (const Scene* scene = Scene::Current()) DrawScreenCanvases(*scene, list);
  });
}

void CanvasRenderer::DrawScreenCanvases(const Scene& scene, DrawList& list) {
  for (Canvas* canvas : Canvas::ScreenCanvases(scene)) canvas->Populate(list);
}

}  // namespace fl
