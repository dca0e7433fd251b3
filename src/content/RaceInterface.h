#pragma once
// The race's interface on a screen canvas: the clock (a label with its animator: the float "time" makes
// it pulse and redden in the last seconds), the time-change label of the endless mountain, the distance
// label, the pause button and the pause panel (resume, retry, map), the end-of-run card (run name and
// goal, retry, next and skip buttons) whose triggers "StartConversation", "ConversationComplete", "Retry"
// and "NextConversation" and bool "Diamond" play short authored animations, and which rises after a
// finish to show the time, the goal lines, the two rewards with their experience, the money counted up
// coin by coin and the rank bar; the tutorial figures (the flicking hand and the thumb) with their text,
// the mistake banner and the tutorial runs' own end card; and the screen flash the skier fires when it
// crashes.
//
// Build makes the widgets and wires every reference the race manager reads, and the buttons to the
// race's operations.

namespace fl {

class Animator;
class ArtLibrary;
class Canvas;
class GM;
class Scene;
class SceneObject;
class Text;

class RaceInterface {
 public:
  // The canvas is laid out for a phone held upright.
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;
  // The clock's label, as the race sets it (font size 90 normally, up to 180 in the last second).
  static constexpr float CLOCK_TOP_MARGIN = 60.0f;
  // Wide enough for a time at the clock's largest size, narrow enough to stay clear of the round button
  // in the top right corner (150 wide, 40 from the edge) on the 1080-wide canvas.
  static constexpr float CLOCK_WIDTH = 640.0f;

  Canvas* canvas = nullptr;
  Text* clock = nullptr;
  Animator* flashAnimator = nullptr;
  SceneObject* pausePanel = nullptr;
  SceneObject* endRunPanel = nullptr;

  // Builds the interface under the game root and fills in the race manager's interface references.
  static RaceInterface Build(Scene& scene, const ArtLibrary& art, SceneObject& gameRoot, GM& gm);
};

}  // namespace fl
