#pragma once
// The short animations the race interface plays, registered on its animators by the names the race
// fires: the end-of-run panel sliding in and out ("ConversationComplete", "Retry", "StartConversation",
// "NextConversation"), its results ("Finish", "FinishGold", "FinishEndless", "FinishEndlessBest", each
// followed by the reward the race named with "RewardNone", "RewardFinish", "RewardComplete", "RewardGold"
// or "RewardBoth", and the money counted up one coin per "AddMoney" event; its hard-run mark follows the
// bool "Diamond" through a ParameterSwitch), the money label's pop ("AddMoney"), the clock's pulse in the
// last seconds (float "time"), the endless time change ("addTime", "loseTime"), the reward rows leaving for
// the next run ("NextLevel") and the crash flash ("Flash").
//
// Interface animations run on real time, so the skier's slow motion never slows a panel.

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"

namespace fl {

class Animator;
class CanvasGroup;
class RectTransform;
class SceneObject;
class Text;
class Transform;

namespace ui {
class Image;
}

class InterfaceClips {
 public:
  // How long the panel takes to slide in, and how far above its place it starts.
  static constexpr float PANEL_IN_SECONDS = 0.45f;
  static constexpr float PANEL_OUT_SECONDS = 0.3f;
  static constexpr float PANEL_SLIDE = 700.0f;
  // Below this many seconds the clock pulses once a second and turns red.
  static constexpr float CLOCK_WARNING_SECONDS = 3.0f;
  static constexpr glm::vec4 CLOCK_COLOUR{0.11f, 0.13f, 0.19f, 1.0f};
  static constexpr glm::vec4 CLOCK_WARNING_COLOUR{0.85f, 0.16f, 0.14f, 1.0f};
  static constexpr glm::vec4 TIME_GAIN_COLOUR{0.12f, 0.62f, 0.3f, 1.0f};
  static constexpr glm::vec4 TIME_LOSS_COLOUR{0.85f, 0.16f, 0.14f, 1.0f};

  // Seconds between two coins of the money count-up, at most; a big reward counts faster.
  static constexpr float COIN_SECONDS = 0.12f;
  static constexpr float COUNT_UP_SECONDS = 0.9f;
  // How see-through a reward already earned on an earlier try is drawn.
  static constexpr float EARNED_BEFORE_ALPHA = 0.45f;

  // The objects of the end-of-run panel its clips move and show.
  struct EndPanelParts {
    RectTransform* panel = nullptr;
    glm::vec2 home{0.0f};         // its place before the start
    glm::vec2 resultsHome{0.0f};  // its place while it shows a finished run, higher up to fit the results
    SceneObject* results = nullptr;
    Transform* time = nullptr;
    Transform* medal = nullptr;  // the goal's medal, which stamps in on a gold time
    SceneObject* regularRow = nullptr;
    SceneObject* goldRow = nullptr;
    SceneObject* money = nullptr;       // the money line
    SceneObject* moneyLabel = nullptr;  // its amount, which the race hides between runs
    SceneObject* rankUp = nullptr;
  };

  // The end-of-run panel: its moves, and the results of a finished run with their reward.
  static void EndRunPanel(Animator& animator, const EndPanelParts& parts);
  // A label or icon that bumps once on "AddMoney", by `scale` at its biggest.
  static void MoneyPop(Animator& animator, Transform& target, float scale);
  static void Clock(Animator& animator, Text& clock);
  static void TimeChange(Animator& animator, Text& label, CanvasGroup& group, RectTransform& rect,
                         glm::vec2 home);
  // `row` is a child of the animator's object: it shrinks away and is hidden when the next run comes.
  static void RewardRow(Animator& animator, Transform& row);
  static void Flash(Animator& animator, ui::Image& flash);

  // An eased slide of a widget's anchored position, on real time.
  static Sequence Slide(RectTransform& rect, glm::vec2 from, glm::vec2 to, float seconds, int easeType);
};

}  // namespace fl
