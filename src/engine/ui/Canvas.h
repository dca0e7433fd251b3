#pragma once
// The root of a tree of widgets. A screen canvas lies over the whole picture
// in screen pixels, scaled so that a layout authored for the reference
// resolution fits any window: with ScaleWithScreenSize the scale follows the
// window's width, its height, or a blend of the two (matchWidthOrHeight 0, 1
// or between). A world canvas sits in the scene like a sprite (the map's run
// buttons) and is drawn by the cameras with everything else.
//
// Its object carries the root RectTransform. Each frame, before drawing or
// taking touches, the canvas sizes that rectangle for the window and lays
// out every widget under it.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Drawable.h"
#include "engine/ui/Rect.h"

namespace fl {

class Camera;
class Graphic;
class RectTransform;
class Scene;
class SceneObject;
class Transform;
class UiDrawContext;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Drawable {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  // With ConstantPixelSize: canvas units to screen pixels.
  float constantScaleFactor = 1.0f;
  // The camera a world canvas is seen through (null: the main camera).
  Camera* worldCamera = nullptr;

  // A canvas with its root rectangle, ready for widgets.
  static Canvas& Create(Scene& scene, std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay);

  // Canvas units to screen pixels, from the current window size.
  float scaleFactor() const;
  // Screen pixels per canvas unit, which text is rasterised for.
  float pixelScale() const;
  RectTransform* rectTransform() const;

  // Sizes the root for the window (screen canvases) and lays out the tree.
  void Refresh();

  // Screen pixels to the canvas's drawing space (pixels for a screen canvas,
  // world units for a world one).
  glm::vec3 ScreenToDrawSpace(glm::vec2 screen) const;

  // The widget drawn on top at a screen point, or null. Only graphics that
  // catch touches count, inside every mask above them, and not under a
  // canvas group that lets touches through.
  Graphic* Raycast(glm::vec2 screen);

  // Appends the canvas's quads in drawing order.
  void Populate(DrawList& list);

  // Screen canvases of the scene, lowest sorting order first (drawing order).
  static std::vector<Canvas*> ScreenCanvases(const Scene& scene);
  static std::vector<Canvas*> WorldCanvases(const Scene& scene);
  // The same into `out` (cleared first), which keeps its memory from frame to frame.
  static void ScreenCanvases(const Scene& scene, std::vector<Canvas*>& out);
  static void WorldCanvases(const Scene& scene, std::vector<Canvas*>& out);

  // Drawable: a world canvas is drawn by the cameras; screen canvases are
  // drawn by the renderer's overlay (CanvasRenderer).
  bool Prepare(WorldRect& bounds) override;
  void Draw(DrawList& list) override;

  // Laid out when it starts and after every frame's updates, so widgets read
  // their places in the frame after they were moved.
  void Awake() override;
  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  struct Entry {
    Graphic* graphic;
    std::optional<Rect> clip;
    bool catches;
  };
  void Collect(SceneObject& object, std::optional<Rect> clip, float alpha, bool blocks, UiDrawContext* draw,
               std::vector<Entry>* hits);

  // The widgets under the root in the order they are laid out (each before its children), with the
  // index of the widget whose rectangle each is laid out in (-1: the root's). Made again only when the
  // shape of the interface changed (Transform::layoutShapeRevision). `end` is the index just past the
  // widget's last descendant, so a switched-off panel is passed over whole.
  struct LayoutNode {
    RectTransform* rect;
    Transform* transform;
    const SceneObject* object;
    int parent;
    int end;
  };
  void ListWidgets(Transform& under, int parent);

  static constexpr size_t HITS_RESERVED = 256;
  static constexpr size_t WIDGETS_RESERVED = 512;
  std::vector<Entry> hits_;  // Raycast's scratch
  std::vector<LayoutNode> layoutNodes_;
  std::vector<Rect> layoutRects_;  // the rectangle each widget came out with, this layout
  uint64_t layoutShape_ = ~uint64_t{0};
  const Transform* layoutRoot_ = nullptr;
};

}  // namespace fl
