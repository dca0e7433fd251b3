#include "content/InterfaceClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Ease.h"
#include "race/EndGameUI.h"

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

Sequence FadeFlash(Handle<ui::Image> image, float strength = 0.85f, float seconds = 0.35f) {
  float elapsed = 0.0f;
  for (;;) {
    ui::Image* i = image.Get();
    if (i == nullptr) co_return;
    float f = Fraction(elapsed, seconds);
    i->color.w = strength * (1.0f - Ease::CubeOut(f));
    if (f >= 1.0f) co_return;
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

// Waits `seconds` of real time.
Sequence RealWait(float seconds) {
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

// Grows from `from` times its size back to its own size, with a little overshoot.
Sequence Stamp(Handle<SceneObject> object, float from, float seconds) {
  float elapsed = 0.0f;
  for (;;) {
    SceneObject* o = object.Get();
    if (o == nullptr) co_return;
    float f = Fraction(elapsed, seconds);
    float s = from + (1.0f - from) * Ease::BackOut(f);
    o->transform().SetLocalScale({s, s, 1.0f});
    if (f >= 1.0f) co_return;
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

// Up to `peak` times its size and back.
Sequence Bump(Handle<SceneObject> object, float peak, float seconds) {
  float elapsed = 0.0f;
  for (;;) {
    SceneObject* o = object.Get();
    if (o == nullptr) co_return;
    float f = Fraction(elapsed, seconds);
    float s = 1.0f + (peak - 1.0f) * std::sin(f * 3.14159265f);
    o->transform().SetLocalScale({s, s, 1.0f});
    if (f >= 1.0f) co_return;
    co_await WaitForNextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

void SetAlpha(SceneObject* row, float alpha) {
  if (row == nullptr) return;
  if (CanvasGroup* group = row->GetComponent<CanvasGroup>()) group->alpha = alpha;
}

// The results' handles, copied into each clip.
struct PanelHandles {
  Handle<RectTransform> panel;
  glm::vec2 home{0.0f}, resultsHome{0.0f};
  Handle<SceneObject> results, time, medal, regularRow, goldRow, money, moneyLabel, rankUp;
};

PanelHandles HandlesOf(const InterfaceClips::EndPanelParts& p) {
  PanelHandles h;
  if (p.panel != nullptr) h.panel = Handle<RectTransform>(*p.panel);
  h.home = p.home;
  h.resultsHome = p.resultsHome;
  auto handle = [](SceneObject* o) { return o != nullptr ? Handle<SceneObject>(*o) : Handle<SceneObject>(); };
  h.results = handle(p.results);
  h.time = handle(p.time != nullptr ? &p.time->gameObject() : nullptr);
  h.medal = handle(p.medal != nullptr ? &p.medal->gameObject() : nullptr);
  h.regularRow = handle(p.regularRow);
  h.goldRow = handle(p.goldRow);
  h.money = handle(p.money);
  h.moneyLabel = handle(p.moneyLabel);
  h.rankUp = handle(p.rankUp);
  return h;
}

constexpr std::array<const char*, 5> REWARDS{"RewardNone", "RewardFinish", "RewardComplete", "RewardGold",
                                             "RewardBoth"};

// The results put away: the card shows the run's heading only.
void ClearResults(Animator& animator, const PanelHandles& h) {
  for (const char* reward : REWARDS) animator.ResetTrigger(reward);
  for (const Handle<SceneObject>& o : {h.results, h.regularRow, h.goldRow, h.rankUp, h.money}) {
    if (SceneObject* object = o.Get()) object->SetActive(false);
  }
}

void ShowRow(const Handle<SceneObject>& row, bool earnedNow) {
  SceneObject* o = row.Get();
  if (o == nullptr) return;
  o->SetActive(true);
  SetAlpha(o, earnedNow ? 1.0f : InterfaceClips::EARNED_BEFORE_ALPHA);
}

// Out from wherever the panel is, then in from above, with the old run's results put away meanwhile.
Sequence OutAndIn(PanelHandles h, Handle<RectTransform> rect, glm::vec2 home, glm::vec2 above) {
  RectTransform* r = rect.Get();
  if (r == nullptr) co_return;
  co_await SlideHandle(rect, r->anchoredPosition, above, InterfaceClips::PANEL_OUT_SECONDS,
                       int(EaseType::CubeIn));
  for (const Handle<SceneObject>& o : {h.results, h.regularRow, h.goldRow, h.rankUp, h.money}) {
    if (SceneObject* object = o.Get()) object->SetActive(false);
  }
  co_await SlideHandle(rect, above, home, InterfaceClips::PANEL_IN_SECONDS, int(EaseType::BackOut));
}

// A finished run: the card rises with the results, the time stamps in, a gold time's medal after it, then
// the rewards the race named and the money they bring, one coin at a time.
Sequence Results(Handle<Animator> self, PanelHandles h, bool gold) {
  if (SceneObject* results = h.results.Get()) results->SetActive(true);
  for (const Handle<SceneObject>& o : {h.regularRow, h.goldRow, h.money}) {
    if (SceneObject* row = o.Get()) row->SetActive(false);
  }
  if (SceneObject* time = h.time.Get()) time->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  const glm::vec2 above = h.resultsHome + glm::vec2(0.0f, InterfaceClips::PANEL_SLIDE);
  co_await SlideHandle(h.panel, above, h.resultsHome, InterfaceClips::PANEL_IN_SECONDS,
                       int(EaseType::BackOut));
  co_await Stamp(h.time, 1.8f, 0.3f);
  if (gold) {
    if (Animator* a = self.Get()) {
      a->FireEvent("FinishGoldSound");
      if (a->GetBool("Diamond")) a->FireEvent("DiamondSound");
    }
    co_await Stamp(h.medal, 2.2f, 0.35f);
  }
  co_await RealWait(0.15f);

  Animator* a = self.Get();
  if (a == nullptr) co_return;
  std::string reward;
  for (const char* r : REWARDS) {
    if (a->GetTrigger(r)) {
      reward = r;
      a->ResetTrigger(r);
    }
  }
  bool goldNow = false;
  if (reward == "RewardFinish") {
    ShowRow(h.regularRow, true);
    co_await Stamp(h.regularRow, 0.4f, 0.25f);
  } else if (reward == "RewardGold") {
    ShowRow(h.regularRow, false);
    ShowRow(h.goldRow, true);
    co_await Stamp(h.goldRow, 0.4f, 0.25f);
    goldNow = true;
  } else if (reward == "RewardBoth") {
    ShowRow(h.regularRow, true);
    co_await Stamp(h.regularRow, 0.4f, 0.25f);
    ShowRow(h.goldRow, true);
    co_await Stamp(h.goldRow, 0.4f, 0.25f);
    goldNow = true;
  } else if (reward == "RewardComplete") {
    ShowRow(h.regularRow, false);
    ShowRow(h.goldRow, false);
  }

  // One coin per event, so the count lands on the saved balance.
  const int coins = EndGameUI::CoinsToCount();
  if (coins <= 0) co_return;
  for (const Handle<SceneObject>& o : {h.money, h.moneyLabel}) {
    if (SceneObject* object = o.Get()) object->SetActive(true);
  }
  co_await Stamp(h.money, 0.5f, 0.2f);
  const float gap = std::min(InterfaceClips::COIN_SECONDS, InterfaceClips::COUNT_UP_SECONDS / float(coins));
  for (int i = 0; i < coins; ++i) {
    a = self.Get();
    if (a == nullptr) co_return;
    a->FireEvent("AddMoney");
    co_await RealWait(gap);
  }
  if (goldNow) {
    if (Animator* last = self.Get()) last->FireEvent("GoldMoney");
  }
}

}  // namespace

Sequence InterfaceClips::Slide(RectTransform& rect, glm::vec2 from, glm::vec2 to, float seconds,
                               int easeType) {
  return SlideHandle(Handle<RectTransform>(rect), from, to, seconds, easeType);
}

void InterfaceClips::EndRunPanel(Animator& animator, const EndPanelParts& parts) {
  const PanelHandles h = HandlesOf(parts);
  const Handle<RectTransform> rect = h.panel;
  const glm::vec2 home = h.home;
  const glm::vec2 above = home + glm::vec2(0.0f, PANEL_SLIDE);
  // The run's panel drops in from above the screen.
  animator.OnTrigger("ConversationComplete", [h, rect, home, above](Animator& a) {
    ClearResults(a, h);
    return SlideHandle(rect, above, home, PANEL_IN_SECONDS, int(EaseType::BackOut));
  });
  // Another try: the results go and the card settles back to its place.
  animator.OnTrigger("Retry", [h, rect, home](Animator& a) {
    ClearResults(a, h);
    RectTransform* r = rect.Get();
    const glm::vec2 from =
        r != nullptr && r->anchoredPosition != home ? r->anchoredPosition : home + glm::vec2(0.0f, 60.0f);
    return SlideHandle(rect, from, home, 0.25f, int(EaseType::CubeOut));
  });
  // A character speaks first: the panel leaves the screen for the dialogue.
  animator.OnTrigger("StartConversation", [h, rect, home, above](Animator& a) {
    ClearResults(a, h);
    RectTransform* r = rect.Get();
    return SlideHandle(rect, r != nullptr ? r->anchoredPosition : home, above, PANEL_OUT_SECONDS,
                       int(EaseType::CubeIn));
  });
  // The next run: out with the old run's panel, in with the new one's.
  animator.OnTrigger("NextConversation", [h, rect, home, above](Animator& a) {
    for (const char* reward : REWARDS) a.ResetTrigger(reward);
    return OutAndIn(h, rect, home, above);
  });
  // The results of a finished run.
  for (const char* finish : {"Finish", "FinishGold", "FinishEndless", "FinishEndlessBest"}) {
    const bool gold =
        std::string_view(finish) == "FinishGold" || std::string_view(finish) == "FinishEndlessBest";
    animator.OnTrigger(finish, [h, gold](Animator& a) { return Results(Handle<Animator>(a), h, gold); });
  }
}

void InterfaceClips::MoneyPop(Animator& animator, Transform& target, float scale) {
  Handle<SceneObject> object(target.gameObject());
  animator.OnTrigger("AddMoney", [object, scale](Animator&) { return Bump(object, scale, 0.14f); });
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
  // The storm's lightning: three bolts, each brighter and longer than the one before.
  animator.OnTrigger("Lightening1", [image](Animator&) { return FadeFlash(image, 0.35f, 0.3f); });
  animator.OnTrigger("Lightening2", [image](Animator&) { return FadeFlash(image, 0.6f, 0.45f); });
  animator.OnTrigger("Lightening3", [image](Animator&) { return FadeFlash(image, 0.9f, 0.6f); });
}

}  // namespace fl
