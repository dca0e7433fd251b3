#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace fl {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  glm::vec2 lo = glm::max(a.min(), b.min());
  glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
  return Rect::MinMax(lo, hi);
}

void CanvasesOf(const Scene& scene, RenderMode mode, std::vector<Canvas*>& out) {
  scene.FindAll(out);
  std::erase_if(out, [mode](Canvas* c) {
    return !c->enabled() || c->renderMode != mode || c->gameObject().GetComponent<RectTransform>() == nullptr;
  });
  // Stable, so equal orders keep the order the canvases were made in; by insertion, as a scene has a
  // handful of canvases and this runs every frame without touching the heap.
  for (size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    size_t j = i;
    for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
    out[j] = c;
  }
}

}  // namespace

Canvas& Canvas::Create(Scene& scene, std::string name, RenderMode mode) {
  SceneObject& o = scene.CreateObject(std::move(name));
  o.AddComponent<RectTransform>();
  Canvas& c = o.AddComponent<Canvas>();
  c.renderMode = mode;
  c.Refresh();
  return c;
}

void Canvas::Awake() {
  // The scene's canvases are looked up at every touch and every drawn frame; and a touch looks through
  // every widget. Both lists are made now rather than at the first touch of a race.
  gameObject().scene().KeepListOf<Canvas>();
  hits_.reserve(HITS_RESERVED);
  layoutNodes_.reserve(WIDGETS_RESERVED);
  layoutRects_.reserve(WIDGETS_RESERVED);
}

RectTransform* Canvas::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  if (scaleMode == ScaleMode::ConstantPixelSize)
    return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // Blended in log space, so a window twice as wide and half as tall as the
  // reference keeps the scale at 1 with an even match.
  float w = std::log2(static_cast<float>(std::max(Screen::width(), 1)) / referenceResolution.x);
  float h = std::log2(static_cast<float>(std::max(Screen::height(), 1)) / referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * m);
}

float Canvas::pixelScale() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return scaleFactor();
  const Camera* camera = worldCamera != nullptr ? worldCamera : Camera::main();
  if (camera == nullptr || camera->orthographicSize <= 0.0f) return 1.0f;
  float pixelsPerUnit = static_cast<float>(camera->pixelHeight()) / (2.0f * camera->orthographicSize);
  return std::max(0.01f, pixelsPerUnit * std::abs(transform().lossyScale().y));
}

void Canvas::Refresh() {
  RectTransform* root = rectTransform();
  if (root == nullptr) return;
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    float s = scaleFactor();
    root->anchorMin = root->anchorMax = root->pivot = {0.0f, 0.0f};
    root->anchoredPosition = {0.0f, 0.0f};
    root->sizeDelta = {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    // Set only on a change: each set moves every widget's cached world matrix.
    Transform& t = transform();
    if (t.localPosition() != glm::vec3(0.0f)) t.SetLocalPosition(glm::vec3(0.0f));
    if (t.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
      t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (t.localScale() != glm::vec3(s, s, 1.0f)) t.SetLocalScale({s, s, 1.0f});
  }
  // Children are laid out against the root; the root of a world canvas stays
  // where its Transform puts it. A widget whose fields, parent rectangle and place are as the last
  // layout left them keeps that layout, so a still interface costs a pass over this list.
  const Rect rootRect = root->rect();
  Transform& top = transform();
  if (layoutShape_ != Transform::layoutShapeRevision() || layoutRoot_ != &top) {
    top.MarkLaidOut();
    layoutNodes_.clear();
    ListWidgets(top, -1);
    layoutRects_.resize(layoutNodes_.size());
    layoutShape_ = Transform::layoutShapeRevision();
    layoutRoot_ = &top;
  }
  // Where nothing is ever drawn, a widget switched off is not seen or touched, and neither is anything
  // under it: it is laid out again once it is on (touches lay the canvas out first). Drawn, a panel keeps
  // its place while it is off, for whatever measures it before showing it.
  const bool onlyWhatIsOn = Engine::NothingDrawn();
  for (size_t i = 0; i < layoutNodes_.size(); ++i) {
    const LayoutNode& n = layoutNodes_[i];
    if (onlyWhatIsOn && !n.object->activeInHierarchy()) {
      i = static_cast<size_t>(n.end) - 1;
      continue;
    }
    const Rect* parent = n.parent < 0 ? &rootRect : &layoutRects_[static_cast<size_t>(n.parent)];
    layoutRects_[i] = n.rect->Unchanged(parent, *n.transform) ? n.rect->laidOut_ : n.rect->LayOut(parent);
  }
}

void Canvas::ListWidgets(Transform& under, int parent) {
  for (Transform* child : under.children()) {
    // A child with no rectangle is not laid out, nor is anything under it; it gaining one is a change
    // of its parent's shape.
    auto* r = child->gameObject().GetComponent<RectTransform>();
    if (r == nullptr) continue;
    child->MarkLaidOut();
    const int index = static_cast<int>(layoutNodes_.size());
    layoutNodes_.push_back({r, child, &child->gameObject(), parent, 0});
    ListWidgets(*child, index);
    layoutNodes_[static_cast<size_t>(index)].end = static_cast<int>(layoutNodes_.size());
  }
}

glm::vec3 Canvas::ScreenToDrawSpace(glm::vec2 screen) const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return {screen, 0.0f};
  const Camera* camera = worldCamera != nullptr ? worldCamera : Camera::main();
  if (camera == nullptr) return {screen, 0.0f};
  glm::vec3 w = camera->ScreenToWorldPoint({screen, 0.0f});
  return {w.x, w.y, 0.0f};
}

void Canvas::Collect(SceneObject& object, std::optional<Rect> clip, float alpha, bool blocks,
                     UiDrawContext* draw, std::vector<Entry>* hits) {
  if (!object.activeInHierarchy()) return;
  // The object's own components, read in place: this runs for every widget each time a canvas is drawn.
  const auto& components = object.components();
  for (const auto& c : components) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (g == nullptr || g->destroyed() || !g->enabled()) continue;
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
  }
  const RectTransform* rect = object.GetComponent<RectTransform>();
  // By index: a graphic's drawing never adds components, but the list is not held across calls.
  for (size_t i = 0; i < components.size(); ++i) {
    auto* g = dynamic_cast<Graphic*>(components[i].get());
    if (g == nullptr || g->destroyed() || !g->enabled() || rect == nullptr) continue;
    if (draw != nullptr) {
      draw->toOutput = object.transform().localToWorldMatrix();
      draw->alpha = alpha;
      draw->clip = clip;
      g->Populate(*draw);
    }
    if (hits != nullptr) hits->push_back(Entry{g, clip, blocks && g->raycastTarget});
  }
  if (rect != nullptr) {
    if (auto* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled()) {
      Rect mine = rect->WorldRect();
      clip = clip ? Intersect(*clip, mine) : mine;
    }
  }
  for (Transform* child : object.transform().children()) {
    SceneObject& c = child->gameObject();
    // A canvas inside a canvas is drawn on its own.
    if (c.GetComponent<Canvas>() != nullptr) continue;
    Collect(c, clip, alpha, blocks, draw, hits);
  }
}

Graphic* Canvas::Raycast(glm::vec2 screen) {
  if (!isActiveAndEnabled()) return nullptr;
  Refresh();
  std::vector<Entry>& entries = hits_;
  entries.clear();
  Collect(gameObject(), std::nullopt, 1.0f, true, nullptr, &entries);
  glm::vec3 p = ScreenToDrawSpace(screen);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->catches) continue;
    if (it->clip && !it->clip->Contains(glm::vec2(p))) continue;
    const RectTransform* r = it->graphic->rectTransform();
    glm::vec3 local = r->transform().InverseTransformPoint(p);
    if (r->rect().Contains(glm::vec2(local))) return it->graphic;
  }
  return nullptr;
}

void Canvas::Populate(DrawList& list) {
  if (!isActiveAndEnabled()) return;
  Refresh();
  UiDrawContext context(list);
  context.pixelSpace = renderMode == RenderMode::ScreenSpaceOverlay;
  Collect(gameObject(), std::nullopt, 1.0f, true, &context, nullptr);
}

std::vector<Canvas*> Canvas::ScreenCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  CanvasesOf(scene, RenderMode::ScreenSpaceOverlay, out);
  return out;
}

std::vector<Canvas*> Canvas::WorldCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  CanvasesOf(scene, RenderMode::WorldSpace, out);
  return out;
}

void Canvas::ScreenCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  CanvasesOf(scene, RenderMode::ScreenSpaceOverlay, out);
}

void Canvas::WorldCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  CanvasesOf(scene, RenderMode::WorldSpace, out);
}

bool Canvas::Prepare(WorldRect& bounds) {
  if (renderMode != RenderMode::WorldSpace) return false;
  RectTransform* root = rectTransform();
  if (root == nullptr) return false;
  Refresh();
  // The whole tree may stick out of the root's rectangle: bound every widget.
  bool any = false;
  std::vector<RectTransform*> rects = gameObject().GetComponentsInChildren<RectTransform>();
  for (RectTransform* r : rects) {
    Rect w = r->WorldRect();
    if (!any) {
      bounds.min = w.min();
      bounds.max = w.max();
      any = true;
    } else {
      bounds.min = glm::min(bounds.min, w.min());
      bounds.max = glm::max(bounds.max, w.max());
    }
  }
  return any;
}

void Canvas::Draw(DrawList& list) {
  if (renderMode == RenderMode::WorldSpace) Populate(list);
}

}  // namespace fl
