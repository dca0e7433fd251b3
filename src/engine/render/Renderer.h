#pragma once
// The engine's drawing: every active camera, lowest depth first, draws every
// enabled sprite, trail and particle system on an active object of the scene
// that it can see, back to front by world z (larger z is farther; equal z:
// lower sorting order first, then creation order). Pieces that share a shader
// and a texture in a row are drawn in one call, and since an atlas's pages
// are one texture, a frame of a whole course is a handful of calls. A camera
// with an enabled ColorCurves grades its picture; then the screen-space
// overlay (the widgets) is drawn on top, ungraded.
//
// The frame is drawn into an offscreen target the size of fl::Screen; the
// window shows it letterboxed and a screenshot reads it back.
//
// Objects that move in physics steps and carry a StepInterpolation are drawn
// between their last two step poses: for the cameras' passes each is moved to
// its drawn position (parents before children, so the nearest interpolation
// up the hierarchy decides), which carries every child drawable and a camera
// under it along, and afterwards every local position is put back exactly, so
// the game and the widgets only ever see the true step poses. Moving the few
// interpolated objects costs nothing per drawable, and a scene without any
// draws exactly as before. Particles already thrown live on the snow and stay
// put; a trail under a moved object has its head follow the drawn position.
//
// Headless, the renderer does all of its own work — gathering, culling,
// sorting, building the geometry and counting draw calls — and skips only GL.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"

namespace fl {

class Camera;
class Drawable;
class TrailRenderer;
class Transform;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;  // batches plus post-effect passes
  int batches = 0;
  int quads = 0;  // sprite and particle quads
  int vertices = 0;
  int indices = 0;
  int drawn = 0;   // drawables that produced geometry
  int culled = 0;  // switched-on drawables no camera drew: out of view, masked out or empty
  int postEffects = 0;
};

class Renderer : public RenderBackend {
 public:
  enum class Mode { Gl, Headless };

  explicit Renderer(Mode mode = Mode::Gl);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(Scene& scene) override;

  bool headless() const { return mode_ == Mode::Headless; }
  const RenderStats& stats() const { return stats_; }

  // Screen-space drawing after every camera, in screen pixels from the
  // bottom-left: the widgets' hook.
  using OverlayPass = std::function<void(DrawList&)>;
  void SetOverlay(OverlayPass pass) { overlay_ = std::move(pass); }

  // The last frame (empty headless).
  const RenderTarget& frame() const { return frame_; }
  Image ReadFrame() const { return frame_.ReadPixels(); }

  // What the last camera drew, in drawing order (tests and tools).
  const std::vector<const Drawable*>& lastDrawOrder() const { return lastOrder_; }
  const DrawList& lastDrawList() const { return list_; }

 private:
  struct Gpu;
  struct Item {
    float z;
    int sortingOrder;
    uint64_t creationOrder;
    Drawable* drawable;
  };

  void Gather(Scene& scene, const Camera& camera);
  void Submit(const DrawList& list, const glm::mat4& viewProjection);
  void DrawCamera(Scene& scene, Camera& camera);
  void ShiftToDrawnPoses(Scene& scene);
  void RestoreStepPoses();

  struct Shifted {
    Transform* transform;
    glm::vec3 stepLocalPosition;
    glm::vec3 drawnPosition;
    glm::vec3 offset;
    int depth;
  };

  Mode mode_;
  std::unique_ptr<Gpu> gpu_;
  RenderTarget frame_;
  RenderTarget post_;
  DrawList list_;
  std::vector<Item> items_;
  std::vector<const Drawable*> lastOrder_;
  std::vector<char> visibleSomewhere_;
  std::vector<Shifted> shifted_;
  std::vector<TrailRenderer*> shiftedTrails_;
  std::vector<Camera*> cameras_;
  OverlayPass overlay_;
  RenderStats stats_;
};

}  // namespace fl
