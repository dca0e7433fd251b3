/*
 * Builds a complete small race in one object, which tests then steer by hand. The constructor
 * clears saved preferences, creates the managers, the skier, the race with its interface and the
 * camera rig, and last the sprites that gates share. A test then adds gates, hands them over as a
 * course, places the skier and steps the engine, reading results from the public pointers.
 * Everything those pointers reach lives in the engine's scene.
 */
#pragma once
// A slope with what the race needs and nothing more: the managers the race calls (map builder, sounds,
// game services, progress, story events, screen flow, time votes), the race camera rig, the skier as a
// root with its shadow and camera anchor — its own physics switched off, so a test puts it where the
// behaviour shows — the race manager with a small interface (clock, panels, buttons, tutorial figures)
// and gates made on demand. Frames are one physics step each (0.02 s).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "cameras/ColorCorrectionManager.h"
#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/TimeManager.h"
#include "frontend/SceneManager.h"
#include "hazards/Helicopter.h"
#include "online/LeaderboardMenu.h"
#include "online/SocialManager.h"
#include "progress/InventoryManager.h"
#include "progress/ProgressManager.h"
#include "progress/RankRewardController.h"
#include "race/FlagIndicator.h"
#include "race/GM.h"
#include "race/LevelLoader.h"
#include "race/Pole.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"
#include "story/EndingManager.h"
#include "story/PlayerAI.h"
#include "story/QuillmoorEventManager.h"
#include "world/MapSpawner.h"
#include "world/PathMaker.h"
#include "world/ZDepthStatic.h"

namespace fl {

class RaceScene {
 public:
  // Tests also use it for clock sums: a two-second penalty on 20 s leaves 20 - 2 - 0.02 = 17.98
  // after one frame.
  static constexpr float STEP = 0.02f;

  RaceScene() {
    // Preferences, screen and random seed are global, so they are set before any component exists;
    // otherwise a run could depend on the test before it.
    Prefs::DeleteAll();
    Screen::Set(540, 960, 160.0f);
    Random::InitState(3);
    Scene& s = engine.scene();
    mapSpawner = &s.CreateObject("map").AddComponent<MapSpawner>();
    sound = &s.CreateObject("sound").AddComponent<SoundManager>();
    s.CreateObject("social").AddComponent<SocialManager>();
    progress = &s.CreateObject("progress").AddComponent<ProgressManager>();
    s.CreateObject("inventory").AddComponent<InventoryManager>();
    s.CreateObject("events").AddComponent<CharacterEventManager>();
    flow = &s.CreateObject("flow").AddComponent<SceneManager>();
    timeManager = &s.CreateObject("time").AddComponent<TimeManager>();
    course = &s.CreateObject("course").AddComponent<ProcGen>();
    grading = &s.CreateObject("grading").AddComponent<ColorCorrectionManager>();
    s.CreateObject("clues").AddComponent<QuillmoorEventManager>();
    s.CreateObject("levels").AddComponent<LevelLoader>();
    s.CreateObject("path").AddComponent<PathMaker>();
    s.CreateObject("endings").AddComponent<EndingManager>();
    leaderboard = &s.CreateObject("leaderboard").AddComponent<LeaderboardMenu>();
    s.CreateObject("rewards").AddComponent<RankRewardController>();
    s.CreateObject("helicopter").AddComponent<Helicopter>();
    s.CreateObject("second skier").AddComponent<PlayerAI>();

    skier = &s.CreateObject("skier");
    // Shadow and camera target are children of the skier, so moving the root carries both along.
    shadow = &s.CreateObject("shadow", &skier->transform()).transform();
    cameraTarget = &s.CreateObject("camera target", &skier->transform()).transform();
    player = &skier->AddComponent<Player>();
    player->shadow = shadow;
    player->cameraTarget = cameraTarget;
    player->SetEnabled(false);

    SceneObject& race = s.CreateObject("race");
    // The race stays inactive until BuildInterface has filled the fields of GM, so it does not go
    // live with null labels and panels.
    race.SetActive(false);
    gm = &race.AddComponent<GM>();
    BuildInterface(s, race);
    race.SetActive(true);

    SceneObject& rigObject = s.CreateObject("rig");
    rig = &rigObject.AddComponent<CameraRig>();
    rig->target = cameraTarget;
    rig->SetEnabled(false);

    upright = MakeSprite("upright");
    down = MakeSprite("down");
    tutUpright = MakeSprite("tut upright");
    tutDown = MakeSprite("tut down");
  }

  // Leaves no saved progress for the next test. This body runs before the engine member is
  // destroyed, and the next constructor clears again.
  ~RaceScene() { Prefs::DeleteAll(); }

  // Runs n frames of one physics step each.
  void Step(int n = 1) { engine.RunFrames(n, STEP); }

  // A gate standing at (x, y), of the normal or tutorial look by run.
  Pole& AddGate(FlagColour colour, float x, float y) {
    SceneObject& o = engine.scene().CreateObject("gate");
    // Activation resets a gate: it clears passed, takes depth from y (y -50 gives z -5) and picks
    // the finish line's material by mountain. Position, sprites and materials must therefore be
    // set while it is still inactive.
    o.SetActive(false);
    o.transform().SetPosition({x, y, 0.0f});
    o.AddComponent<SpriteRenderer>();
    o.AddComponent<ZDepthStatic>();
    Pole& pole = o.AddComponent<Pole>();
    pole.colour = colour;
    pole.normSprite = upright;
    pole.normDownSprite = down;
    pole.tutSprite = tutUpright;
    pole.tutDownSprite = tutDown;
    // Only a finish has a line. The two offsets mark the materials, so a test can read 0.75 for
    // endless and 0.25 for regular and know which one was applied.
    if (colour == FlagColour::finish) {
      SceneObject& line = engine.scene().CreateObject("line", &o.transform());
      pole.finishLine = &line.AddComponent<SpriteRenderer>();
      pole.regualarLineMat.SetMainTextureOffset({0.25f, 0.0f});
      pole.endlessLineMat.SetMainTextureOffset({0.75f, 0.0f});
    }
    o.SetActive(true);
    return pole;
  }

  // A course of gates, downhill in the race's list.
  void SetCourse(std::vector<Pole*> gates) { gm->poleList = std::move(gates); }

  // The skier (and so its shadow) at (x, y), the shadow `height` below the root.
  void PutSkier(float x, float y, float height = 0.0f) {
    // Gates are judged by the shadow, not the root. PutSkier(2.2, -19.5, 1) leaves the root 0.5
    // above a gate at -20 but the shadow at -20.5, already past it. Leaving out the height puts
    // the shadow back at the root, so no earlier jump lingers.
    skier->transform().SetPosition({x, y, 0.0f});
    shadow->SetLocalPosition({0.0f, -height, 0.0f});
  }

  static std::shared_ptr<const Sprite> MakeSprite(const std::string& name) {
    return std::make_shared<const Sprite>(name, nullptr, glm::ivec4(0, 0, 10, 10), glm::vec2(0.5f), 100.0f);
  }

  // Null counts as hidden. Only the object's own switch is read, so a child of a hidden parent can
  // still count as shown.
  static bool Shown(const Component* c) { return c != nullptr && c->gameObject().activeSelf(); }
  static bool Shown(const SceneObject* o) { return o != nullptr && o->activeSelf(); }

  // Declared first and so destroyed last; the raw pointers below are borrowed from its scene and
  // must not be deleted.
  Engine engine;
  MapSpawner* mapSpawner = nullptr;
  SoundManager* sound = nullptr;
  ProgressManager* progress = nullptr;
  SceneManager* flow = nullptr;
  TimeManager* timeManager = nullptr;
  ProcGen* course = nullptr;
  ColorCorrectionManager* grading = nullptr;
  LeaderboardMenu* leaderboard = nullptr;
  SceneObject* skier = nullptr;
  Transform* shadow = nullptr;
  Transform* cameraTarget = nullptr;
  Player* player = nullptr;
  GM* gm = nullptr;
  CameraRig* rig = nullptr;
  FlagIndicator* arrow = nullptr;
  std::shared_ptr<const Sprite> upright, down, tutUpright, tutDown;
  // Grows for the whole life of the scene; a test that wants only later triggers has to clear it.
  std::vector<std::string> endPanelTriggers;

 private:
  // Needs gm to be set already, and must run while the race is inactive.
  void BuildInterface(Scene& s, SceneObject& race) {
    Transform* root = &race.transform();
    auto label = [&](const char* name) { return &s.CreateObject(name, root).AddComponent<Text>(); };
    auto object = [&](const char* name) { return &s.CreateObject(name, root); };
    gm->timer = label("clock");
    gm->timerAnimator = &gm->timer->gameObject().AddComponent<Animator>();
    SceneObject& modifier = *object("time change");
    gm->TimerModifierAnimator = &modifier.AddComponent<Animator>();
    // No pointer to this label is kept here; tests read it through TimerModifierText().
    s.CreateObject("time change label", &modifier.transform()).AddComponent<Text>();
    gm->extensionDistanceHud = label("distance");
    gm->pausePanel = object("pause panel");
    gm->pausePanel->SetActive(false);
    gm->pauseButton = object("pause button");
    gm->pauseImage = &gm->pauseButton->AddComponent<ui::Image>();
    gm->endRunPanel = object("end panel");
    Animator& panel = gm->endRunPanel->AddComponent<Animator>();
    // Every trigger the panel receives is written down, in order.
    for (const char* trigger : {"StartConversation", "ConversationComplete", "Retry", "NextConversation",
                                "Finish", "FinishGold", "FinishEndless", "FinishEndlessBest", "RewardNone",
                                "RewardFinish", "RewardComplete", "RewardGold", "RewardBoth"}) {
      // The handler captures this, so the RaceScene must stay at one address. It is a coroutine
      // whose captures live in the lambda, not in the coroutine frame, so name is held there as
      // its own string. A trigger absent from the list above is not recorded.
      panel.OnTrigger(trigger, [this, name = std::string(trigger)](Animator&) -> Sequence {
        endPanelTriggers.push_back(name);
        co_return;
      });
    }
    gm->endDailyPanel = object("daily panel");
    gm->endDailyTime = label("daily time");
    gm->endRunPanelTutorial = object("tutorial end panel");
    gm->options = object("options");
    gm->skipButton = object("skip");
    // A child of the skip button, so it disappears along with it.
    gm->freeSkip = &s.CreateObject("free skip", &gm->skipButton->transform());
    gm->leaderboardButton = object("leaderboard");
    gm->moneyText = label("money");
    gm->goldIcon = &object("gold icon")->AddComponent<ui::Image>();
    gm->endPanelTimer = label("end timer");
    gm->skippedRemainingText = label("skips left");
    gm->endPanelLine1 = label("line 1");
    gm->endPanelBest = label("best");
    gm->endPanelComplete = label("complete");
    gm->endPanelLevelNumber = label("level number");
    gm->rankText = label("rank");
    gm->handTutorial = object("hand");
    gm->thumbTutorial = object("thumb");
    gm->tutorialText = label("hint");
    gm->tutorialMistake = &object("mistake")->AddComponent<ui::Image>();
    gm->tutorialMistakeText =
        &s.CreateObject("mistake text", &gm->tutorialMistake->transform()).AddComponent<Text>();
    // The indicator is kept twice, in arrow for tests and in gm for the race, and both point to
    // the same component.
    SceneObject& arrowObject = *object("arrow");
    arrowObject.AddComponent<SpriteRenderer>();
    arrow = &arrowObject.AddComponent<FlagIndicator>();
    gm->flagIndicator = arrow;
  }
};

}  // namespace fl
