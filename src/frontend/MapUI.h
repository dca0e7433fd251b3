#pragma once
// The map screen's interface over the mountain: the three mountain tabs (story, challenge, endless), the
// counters (first run without a gold time, latest run, rank), the challenge mountain's progress, the
// endless mountain's panel with its two modes, and the shortcut buttons that slide in when they would
// help: to the latest run when it lies far below the view, to the first run without gold when it lies
// far from it, and the advice character's when it has something new.
//
// Any widget the scene leaves out is skipped.

#include <glm/glm.hpp>

#include "foundation/Singleton.h"

namespace fl {

class Animator;
class Button;
class MapCameraTarget;
class RectTransform;
class SceneObject;
class Text;
namespace ui {
class Image;
}

class MapUI : public Singleton<MapUI> {
 public:
  static constexpr const char* TypeName = "MapUI";

  // A shortcut shows when its run lies farther than this from the map's target.
  static constexpr float SHORTCUT_DISTANCE = 500.0f;
  // The gold shortcut's height, with and without the advice button above it.
  static constexpr float GOLD_Y_WITH_ADVICE = -120.0f;
  static constexpr float GOLD_Y = -90.0f;
  // The current mountain's tab sits this much lower.
  static constexpr float TAB_DOWN = -5.0f;

  // --- Authored ----------------------------------------------------------------------------------------
  MapCameraTarget* cameraTarget = nullptr;
  Text* noAPlusText = nullptr;
  Text* latestText = nullptr;
  Text* rankText = nullptr;
  // Each slides in and out with its bool "OnScreen".
  Animator* latestButton = nullptr;
  Animator* goldButton = nullptr;
  Animator* larryButton = nullptr;
  Button* storyButton = nullptr;
  Button* challengeButton = nullptr;
  Button* timeButton = nullptr;
  RectTransform* storyParent = nullptr;
  RectTransform* challengeParent = nullptr;
  RectTransform* timeParent = nullptr;
  SceneObject* challengeProgressRoot = nullptr;
  Text* challengeGoldText = nullptr;
  Text* challengeRedText = nullptr;
  SceneObject* infiniteModeButtons = nullptr;
  SceneObject* infiniteHardLocked = nullptr;
  SceneObject* infiniteHardUnlocked = nullptr;
  ui::Image* infiniteHardImage = nullptr;
  ui::Image* infiniteNormalImage = nullptr;
  ui::Image* infiniteBarImage = nullptr;
  glm::vec4 lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec4 unlockedColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 easyCompleteColor{0.36f, 0.74f, 0.42f, 1.0f};
  glm::vec4 hardCompleteColor{1.0f, 0.8f, 0.18f, 1.0f};
  // The map world (trees, lines, cliff tiles) and the run-button layer, hidden on the endless mountain.
  SceneObject* mapWorld = nullptr;
  SceneObject* buttonLayer = nullptr;

  // Counters and the advice button.
  void SetupUI();
  // Tabs and the mountains' panels, for the current mountain.
  void RefreshMapUI();
  void MoveToTop();
  void MoveToFirstAPlus();
  void MoveToLatest();
  void ShowControlOptions();

  void Awake() override;
  // The saved progress has worked out its counts and ranks by the first frame (the map is built before):
  // the counters and the run buttons are filled again from it.
  void Start() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Tab(Button* button, RectTransform* parent, bool current);
  void SetOnScreen(Animator* animator, bool on);
};

}  // namespace fl
