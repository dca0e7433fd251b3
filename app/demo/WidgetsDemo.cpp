/*
 * Fills a scene with one canvas of sample widgets, built from the bottom up by small helpers. One
 * helper makes a child object with a rectangle, one pins it to a point of its parent, and one
 * stretches centred bold text over it. The three builders use these to lay out their part of the
 * canvas and keep no state of their own. What happens afterwards runs through the button's click
 * listener, which updates the caption and colour and sets off the pulse.
 */
#include "demo/WidgetsDemo.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace fl {
namespace {

using namespace widgets_demo;

// Colours written as the tags write them, so the label and its tag agree.
std::string Hex(const glm::vec4& c) {
  // Adding 0.5 before the cast rounds to the nearest step: 0.85 gives 217.25, so 217, written D9.
  // Components must lie in 0 to 1 to stay two digits each; alpha is dropped.
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return fmt::format("#{:02X}{:02X}{:02X}", b(c.x), b(c.y), b(c.z));
}

RectTransform& Child(Scene& scene, std::string_view name, Transform& parent) {
  return scene.CreateObject(std::string(name), &parent).AddComponent<RectTransform>();
}

// Anchored at one point of the parent, placed by its pivot.
void Place(RectTransform& r, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  // With both anchors on the same point the parent's size adds nothing, so sizeDelta is the full
  // width and height.
  r.SetAnchors(anchor, anchor);
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
}

// Text colour is left for the caller to set on the returned component.
Text& Label(Scene& scene, std::string_view name, Transform& parent, std::string text, int size) {
  RectTransform& r = Child(scene, name, parent);
  r.Stretch();
  Text& t = r.gameObject().AddComponent<Text>(std::move(text), size);
  t.alignment = HorizontalAlign::Center;
  t.verticalAlignment = VerticalAlign::Middle;
  t.fontStyle = FontStyle::Bold;
  return t;
}

// A quick grow and settle, played each time the button is pressed.
Sequence Pulse(Animator& a) {
  const int frames = 12;
  for (int i = 0; i <= frames; ++i) {
    float t = static_cast<float>(i) / frames;
    // The scale climbs over the first quarter and then falls in a line: 1.0 at i = 0, a peak of
    // 1.1125 at i = 3, and exactly 1.0 at i = 12, so the button ends at its normal size.
    float s = 1.0f + 0.15f * (1.0f - t) * (t < 0.25f ? t * 4.0f : 1.0f);
    a.transform().SetLocalScale({s, s, 1.0f});
    co_await WaitForSecondsRealtime{1.0f / 60.0f};
  }
}

void BuildLabel(Scene& scene, Transform& canvas) {
  // A pale card under the words, so they read the same over any scenery.
  RectTransform& card = Child(scene, "Label Card", canvas);
  Place(card, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 450.0f}, {1000.0f, 100.0f});
  card.gameObject().AddComponent<ui::Image>().color = {0.97f, 0.98f, 1.0f, 0.92f};

  RectTransform& box = Child(scene, LABEL_NAME, card.transform());
  box.Stretch();
  Text& label = box.gameObject().AddComponent<Text>(
      "TEXT IN <color=" + Hex(TAGGED_COLOUR) + ">COLOUR</color> AND <size=68>SIZE</size>", 50);
  label.color = LABEL_COLOUR;
  label.fontStyle = FontStyle::Bold;
  label.alignment = HorizontalAlign::Center;
  label.verticalAlignment = VerticalAlign::Middle;
}

void BuildButton(Scene& scene, Transform& canvas) {
  RectTransform& r = Child(scene, BUTTON_NAME, canvas);
  // In the top bar, between the block and the swatches.
  Place(r, {0.5f, 1.0f}, {0.5f, 1.0f}, {-110.0f, -24.0f}, {420.0f, 112.0f});
  auto& image = r.gameObject().AddComponent<ui::Image>();
  image.color = {0.20f, 0.45f, 0.85f, 1.0f};
  auto& button = r.gameObject().AddComponent<Button>();
  auto& animator = r.gameObject().AddComponent<Animator>();
  // The trigger name must match the one the click listener sets below.
  animator.OnTrigger("Pressed", Pulse);
  Text& caption = Label(scene, "Caption", r.transform(), "PRESS ME", 46);
  caption.color = {1.0f, 1.0f, 1.0f, 1.0f};

  // Handles, so a press after the demo's objects are gone does nothing.
  Handle<Text> captionHandle(caption);
  Handle<ui::Image> imageHandle(image);
  Handle<Animator> animatorHandle(animator);
  // The count is shared because the listener outlives this function and captures by value; every
  // copy of it then counts on the same number.
  auto presses = std::make_shared<int>(0);
  button.onClick.AddListener([=] {
    ++*presses;
    Log::MessageF("Widgets demo: button pressed {} times", *presses);
    if (Text* t = captionHandle.Get()) t->text = fmt::format("PRESSED {}", *presses);
    // Each press turns the button's colour a step round.
    static const glm::vec4 colours[] = {
        {0.20f, 0.45f, 0.85f, 1.0f}, {0.15f, 0.65f, 0.35f, 1.0f}, {0.85f, 0.45f, 0.10f, 1.0f}};
    // The count has already gone up, so the first press shows entry 1, and the third returns to
    // entry 0, the colour the button starts with.
    if (ui::Image* i = imageHandle.Get()) i->color = colours[*presses % 3];
    if (Animator* a = animatorHandle.Get()) a->SetTrigger("Pressed");
  });
}

void BuildScrollView(Scene& scene, Transform& canvas) {
  RectTransform& view = Child(scene, SCROLL_NAME, canvas);
  // Bottom right, over the snow band, beside the gate.
  Place(view, {1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 30.0f}, {460.0f, 360.0f});
  view.gameObject().AddComponent<ui::Image>().color = {0.15f, 0.20f, 0.30f, 0.85f};
  view.gameObject().AddComponent<RectMask2D>();
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.horizontal = false;

  const int rows = 12;
  const float rowHeight = 100.0f;
  RectTransform& content = Child(scene, "Content", view.transform());
  content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  content.pivot = {0.5f, 1.0f};
  // Twelve rows of 100 and a 12 margin make 1212, well over the view's height of 360, so there is
  // something to scroll.
  content.sizeDelta = {0.0f, 12.0f + rows * rowHeight};
  scroll.content = &content;

  for (int i = 0; i < rows; ++i) {
    RectTransform& row = Child(scene, fmt::format("Run {}", i + 1), content.transform());
    row.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    row.pivot = {0.5f, 1.0f};
    // Rows hang from the top of the content: row 0 starts 12 down and is 88 high, leaving a gap of
    // 12 before the next. The last ends at 1200, 12 short of the content's bottom.
    row.anchoredPosition = {0.0f, -12.0f - i * rowHeight};
    // The anchors span the content's width, so -24 here means 12 free on either side.
    row.sizeDelta = {-24.0f, rowHeight - 12.0f};
    row.gameObject().AddComponent<ui::Image>().color =
        i % 2 == 0 ? glm::vec4(0.93f, 0.95f, 0.98f, 1.0f) : glm::vec4(0.80f, 0.86f, 0.94f, 1.0f);
    Text& name =
        Label(scene, "Name", row.transform(), fmt::format("RUN <color=#2060C0>{}</color>", i + 1), 44);
    name.color = LABEL_COLOUR;
  }
}

}  // namespace

void BuildWidgetsDemo(Scene& scene) {
  if (scene.Find<EventSystem>() == nullptr) scene.CreateObject("Event System").AddComponent<EventSystem>();
  Canvas& canvas = Canvas::Create(scene, "Widgets Demo Canvas");
  // The positions and sizes used by the builders are in units of this portrait layout.
  canvas.referenceResolution = {1080.0f, 1920.0f};
  canvas.matchWidthOrHeight = 0.5f;
  BuildLabel(scene, canvas.transform());
  BuildButton(scene, canvas.transform());
  BuildScrollView(scene, canvas.transform());
  canvas.Refresh();
}

}  // namespace fl
