#include "content/InterfaceClips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Ease.h"

// The clips are coroutines with every value they need passed by value, so nothing they read lives in the
// registration's closure.

namespace fl {

namespace {

float Eased(int type, float t) {
  switch (static_cast<EaseType>(type)) {
    case EaseType::BackOut:
      return Ease::BackOut(t);
    case EaseType::CubeIn:
      return Ease::CubeIn(t);
    case EaseType::CubeOut:
      return Ease::CubeOut(t);
    case EaseType::SineInOut:
      return Ease::SineInOut(t);
    default:
      return t;
  }
}

// Fraction of a clip of `seconds` after `elapsed` real seconds.
float Fraction(float elapsed, float seconds) {
  return seconds <= 0.0f ? 1.0f : std::clamp(elapsed / seconds, 0.0f, 1.0f);
}

Sequence SlideHandle(Handle<RectTransform> rect, glm::vec2 from, glm::vec2 to, float seconds, int easeType) {
  float elapsed = 0.0f;
  for (;;) {
    RectTransform* r = rect.Get();
    if (r == nullptr) co_return;
    float f = Fraction(elapsed, seconds);
    r->anchoredPosition = from + (to - from) * Eased(easeType, f);
    if (f >= 1.0f) co_return;
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

// Out from wherever the panel is, then in from above.
Sequence OutAndIn(Handle<RectTransform> rect, glm::vec2 home, glm::vec2 above) {
  RectTransform* r = rect.Get();
  if (r == nullptr) co_return;
  co_await SlideHandle(rect, r->anchoredPosition, above, InterfaceClips::PANEL_OUT_SECONDS,
                       int(EaseType::CubeIn));
  co_await SlideHandle(rect, above, home, InterfaceClips::PANEL_IN_SECONDS, int(EaseType::BackOut));
}

Sequence DriftAndFade(Handle<Text> text, Handle<CanvasGroup> fade, Handle<RectTransform> place,
                      glm::vec2 home, glm::vec4 colour, float rise) {
  if (Text* t = text.Get()) t->color = colour;
  float elapsed = 0.0f;
  for (;;) {
    CanvasGroup* g = fade.Get();
    RectTransform* r = place.Get();
    if (g == nullptr || r == nullptr) co_return;
    float f = Fraction(elapsed, 1.1f);
    // Read at once, then it drifts away and fades.
    g->alpha = f < 0.5f ? 1.0f : 1.0f - (f - 0.5f) * 2.0f;
    r->anchoredPosition = home + glm::vec2(0.0f, rise * Ease::CubeOut(f));
    if (f >= 1.0f) co_return;
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

Sequence ShrinkAway(Handle<SceneObject> row) {
  float elapsed = 0.0f;
  for (;;) {
    SceneObject* o = row.Get();
    if (o == nullptr) co_return;
    float f = Fraction(elapsed, 0.25f);
    float s = 1.0f - Ease::CubeIn(f);
    o->transform().SetLocalScale({s, s, 1.0f});
    if (f >= 1.0f) {
      // Hidden, and at its full size for when the results show it again.
      o->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
      o->SetActive(false);
      co_return;
    }
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

Sequence FadeFlash(Handle<ui::Image> image) {
  float elapsed = 0.0f;
  for (;;) {
    ui::Image* i = image.Get();
    if (i == nullptr) co_return;
    float f = Fraction(elapsed, 0.35f);
    i->color.w = 0.85f * (1.0f - Ease::CubeOut(f));
    if (f >= 1.0f) co_return;
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

}  // namespace

Sequence InterfaceClips::Slide(RectTransform& rect, glm::vec2 from, glm::vec2 to, float seconds,
                               int easeType) {
  return SlideHandle(Handle<RectTransform>(rect), from, to, seconds, easeType);
}

void InterfaceClips::EndRunPanel(Animator& animator, RectTransform& panel, glm::vec2 home) {
  Handle<RectTransform> rect(panel);
  const glm::vec2 above = home + glm::vec2(0.0f, PANEL_SLIDE);
  // The run's panel drops in from above the screen.
  animator.OnTrigger("ConversationComplete", [rect, home, above](Animator&) {
    return SlideHandle(rect, above, home, PANEL_IN_SECONDS, int(EaseType::BackOut));
  });
  // Another try: the panel is already in place; a short drop settles it.
  animator.OnTrigger("Retry", [rect, home](Animator&) {
    return SlideHandle(rect, home + glm::vec2(0.0f, 60.0f), home, 0.2f, int(EaseType::CubeOut));
  });
  // A character speaks first: the panel leaves the screen for the dialogue.
  animator.OnTrigger("StartConversation", [rect, home, above](Animator&) {
    return SlideHandle(rect, home, above, PANEL_OUT_SECONDS, int(EaseType::CubeIn));
  });
  // The next run: out with the old run's panel, in with the new one's.
  animator.OnTrigger("NextConversation",
                     [rect, home, above](Animator&) { return OutAndIn(rect, home, above); });
  // The results of a finished run drop in like the run's panel.
  for (const char* finish : {"Finish", "FinishGold", "FinishEndless", "FinishEndlessBest"}) {
    animator.OnTrigger(finish, [rect, home, above](Animator&) {
      return SlideHandle(rect, above, home, PANEL_IN_SECONDS, int(EaseType::BackOut));
    });
  }
}

void InterfaceClips::Clock(Animator& animator, Text& clock) {
  Handle<Text> label(clock);
  animator.OnFloat("time", [label, lastBeat = -1](Animator& a, float seconds) mutable {
    Text* t = label.Get();
    if (t == nullptr) return;
    // A beep on each whole second of the last ones (the clock's Timer plays it).
    const int second = static_cast<int>(std::floor(seconds));
    if (seconds >= 0.0f && seconds < CLOCK_WARNING_SECONDS && second != lastBeat && lastBeat >= 0)
      a.FireEvent("Beep");
    lastBeat = second;
    if (seconds >= CLOCK_WARNING_SECONDS || seconds < 0.0f) {
      t->color = CLOCK_COLOUR;
      t->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
      return;
    }
    // Each second starts with a beat that fades before the next one.
    float pulse = seconds - std::floor(seconds);
    float s = 1.0f + 0.18f * pulse * pulse;
    t->color = CLOCK_WARNING_COLOUR;
    t->transform().SetLocalScale({s, s, 1.0f});
  });
}

void InterfaceClips::TimeChange(Animator& animator, Text& label, CanvasGroup& group, RectTransform& rect,
                                glm::vec2 home) {
  Handle<Text> text(label);
  Handle<CanvasGroup> fade(group);
  Handle<RectTransform> place(rect);
  animator.OnTrigger(
      "addTime", [=](Animator&) { return DriftAndFade(text, fade, place, home, TIME_GAIN_COLOUR, 50.0f); });
  animator.OnTrigger(
      "loseTime", [=](Animator&) { return DriftAndFade(text, fade, place, home, TIME_LOSS_COLOUR, -50.0f); });
}

void InterfaceClips::RewardRow(Animator& animator, Transform& row) {
  Handle<SceneObject> object(row.gameObject());
  animator.OnTrigger("NextLevel", [object](Animator&) { return ShrinkAway(object); });
}

void InterfaceClips::Flash(Animator& animator, ui::Image& flash) {
  Handle<ui::Image> image(flash);
  animator.OnTrigger("Flash", [image](Animator&) { return FadeFlash(image); });
}

}  // namespace fl
