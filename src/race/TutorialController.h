#pragma once
// A hint marker placed along a course: it shows its hint while the skier is above it and, once the
// skier has gone below it, hands over to the next marker of the chain. A swipe hint also plays its
// flick (the animator's "Swipe") when it appears, and goes away once passed.
//
// Whether a marker shows depends on the race's tutorialActive compared with the marker's own swipe
// flag: a marker is meant for one kind of run and stays hidden on the other.

#include "engine/core/Component.h"

namespace fl {

class Animator;
class SceneObject;

class TutorialController : public Component {
 public:
  // Authored.
  bool firstTutorial = false;                  // the first marker of its chain shows itself at set-up
  SceneObject* tutorial = nullptr;             // the hint it shows
  TutorialController* nextTutorial = nullptr;  // the marker after it, or none
  Animator* animator = nullptr;                // trigger "Swipe"
  bool swipe = false;

  // The skier has gone below this marker.
  bool passed = false;

  void SetupTutorial();
  void ActiveTutorial();

  void Start() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // Whether the race's tutorial state calls for a marker of this swipe kind.
  static bool Wanted(bool swipeKind);
};

}  // namespace fl
