/*
 * Builds canvases, rectangles, labels, pictures and buttons from scene objects, so screens can be
 * put together in code. Box and Fill each create a child object with a RectTransform, while Label,
 * Picture and Pressable add components to a rectangle that already exists. TextButton and
 * IconButton chain the two kinds: a box, a press surface on it, then a child for the caption or
 * icon. Nothing is kept here between calls; the references handed back point at components on the
 * scene's objects.
 */
#include "content/Widgets.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl::widgets {

namespace {
// A pressed button darkens to this share of its colour.
constexpr glm::vec4 PRESSED{0.72f, 0.72f, 0.72f, 1.0f};
}  // namespace

Canvas& ScreenCanvas(Scene& scene, const std::string& name, Transform* parent, int sortingOrder) {
  Canvas& canvas = Canvas::Create(scene, name);
  // Without a parent the canvas stays where Create put it.
  if (parent != nullptr) canvas.transform().SetParent(parent, false);
  canvas.referenceResolution = {1080.0f, 1920.0f};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

RectTransform& Box(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& r = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
  // Both anchors sit on one point, so the rectangle does not stretch with its parent and sizeDelta
  // is its whole size.
  r.SetAnchors(anchor, anchor);
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

RectTransform& Centred(Scene& scene, const std::string& name, Transform& parent, glm::vec2 position,
                       glm::vec2 size) {
  return Box(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

RectTransform& Fill(Scene& scene, const std::string& name, Transform& parent, glm::vec4 margins) {
  auto& r = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
  r.Stretch(margins);
  return r;
}

Text& Label(RectTransform& r, std::string text, int size, glm::vec4 colour, bool bold) {
  Text& t = r.gameObject().AddComponent<Text>(std::move(text), size);
  t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  t.alignment = HorizontalAlign::Center;
  t.verticalAlignment = VerticalAlign::Middle;
  t.color = colour;
  // Text takes no part in hit tests, so a caption lying over a button does not catch the press
  // meant for it.
  t.raycastTarget = false;
  return t;
}

ui::Image& Picture(RectTransform& r, SpriteRef sprite, glm::vec4 tint) {
  auto& image = r.gameObject().AddComponent<ui::Image>(std::move(sprite), tint);
  image.raycastTarget = false;
  return image;
}

Button& Pressable(RectTransform& r, SpriteRef sprite, glm::vec4 tint, std::function<void()> press) {
  // Unlike Picture, this leaves raycastTarget alone, as the image is the surface that receives the
  // press.
  r.gameObject().AddComponent<ui::Image>(std::move(sprite), tint);
  Button& button = r.gameObject().AddComponent<Button>();
  button.colors.pressedColor = PRESSED;
  // An empty function is not registered; the caller can still add listeners to onClick on the
  // returned button.
  if (press) button.onClick.AddListener(std::move(press));
  return button;
}

Button& TextButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const std::string& caption, int fontSize,
                   glm::vec4 colour, std::function<void()> press, Text** captionOut) {
  RectTransform& r = Box(scene, name, parent, anchor, {0.5f, 0.5f}, position, size);
  Button& button = Pressable(r, nullptr, colour, std::move(press));
  // The margins keep the caption off the edges: a 300 by 100 button leaves it 268 by 84.
  Text& text = Label(Fill(scene, "Caption", r.transform(), {16.0f, 8.0f, 16.0f, 8.0f}), caption, fontSize);
  if (captionOut != nullptr) *captionOut = &text;
  return button;
}

Button& IconButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                   glm::vec2 position, float size, const SpriteRef& round, const SpriteRef& icon,
                   glm::vec4 colour, std::function<void()> press, ui::Image** iconOut) {
  RectTransform& r = Box(scene, name, parent, anchor, {0.5f, 0.5f}, position, {size, size});
  Button& button = Pressable(r, round, colour, std::move(press));
  // The icon takes 55% of the button's side, so a size of 100 gives a 55 by 55 icon with 22.5 free
  // on each side.
  ui::Image& image =
      Picture(Centred(scene, "Icon", r.transform(), {0.0f, 0.0f}, {size * 0.55f, size * 0.55f}), icon);
  if (iconOut != nullptr) *iconOut = &image;
  return button;
}

}  // namespace fl::widgets
