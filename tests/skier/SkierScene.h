#pragma once
// A slope with just what the skier needs: the race manager, the sound manager, the race camera rig
// (so crashes can tell it the skier died), and the skier with every authored part, sprays, a trail
// template and a blood pool. Frames are one physics step each (0.02 s), so a test counts steps.

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/TimeManager.h"
#include "online/SocialManager.h"
#include "progress/InventoryManager.h"
#include "progress/ProgressManager.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "skier/HatRenderer.h"
#include "skier/Heading.h"
#include "skier/Player.h"
#include "story/EndingManager.h"
#include "world/MapSpawner.h"
#include "world/PathMaker.h"

namespace fl {

class SkierScene {
 public:
  static constexpr float STEP = 0.02f;
  static constexpr float DPI = 160.0f;
  static constexpr int SCREEN_W = 540;
  static constexpr int SCREEN_H = 960;
  static constexpr float SPRAY_RATE = 10.0f;
  static constexpr float TRAIL_TIME = 2.0f;

  SkierScene() {
    Screen::Set(SCREEN_W, SCREEN_H, DPI);
    Random::InitState(5);
    Scene& s = engine.scene();
    mapSpawner = &s.CreateObject("map").AddComponent<MapSpawner>();
    // The votes are kept but not applied, so every step lasts 0.02 s; a test switches it on to see
    // slow motion.
    timeManager = &s.CreateObject("time").AddComponent<TimeManager>();
    timeManager->SetEnabled(false);
    sound = &s.CreateObject("sound").AddComponent<SoundManager>();
    s.CreateObject("social").AddComponent<SocialManager>();
    s.CreateObject("endings").AddComponent<EndingManager>();
    s.CreateObject("stats").AddComponent<GameStats>();
    s.CreateObject("progress").AddComponent<ProgressManager>();
    s.CreateObject("inventory").AddComponent<InventoryManager>();
    s.CreateObject("ski trail path").AddComponent<PathMaker>();

    skier = &s.CreateObject("skier");
    skier->SetActive(false);
    Transform* root = &skier->transform();
    shadow = &s.CreateObject("shadow", root).transform();
    cameraTarget = &s.CreateObject("camera target", root).transform();
    Transform* skis = &s.CreateObject("skis", root).transform();
    Transform* leftSki = &s.CreateObject("left ski", skis).transform();
    Transform* rightSki = &s.CreateObject("right ski", skis).transform();
    Transform* body = &s.CreateObject("body", root).transform();
    bodyRenderer = &body->gameObject().AddComponent<SpriteRenderer>();
    auto arm = [&](const char* name, Transform*& armT, Transform*& offset, Transform*& hand,
                   Transform*& pole) {
      armT = &s.CreateObject(name, body).transform();
      offset = &s.CreateObject("offset", armT).transform();
      hand = &s.CreateObject("hand", offset).transform();
      pole = &s.CreateObject("pole", hand).transform();
    };
    Transform *leftArm, *leftOffset, *leftHand, *leftPole, *rightArm, *rightOffset, *rightHand, *rightPole;
    arm("left arm", leftArm, leftOffset, leftHand, leftPole);
    arm("right arm", rightArm, rightOffset, rightHand, rightPole);
    SceneObject& hat = s.CreateObject("hat", body);
    hatRenderer = &hat.AddComponent<HatRenderer>();
    hatRenderer->hatRenderer = &hat.AddComponent<SpriteRenderer>();
    auto spray = [&](const char* name, Transform* parent) {
      ParticleSystem& ps = s.CreateObject(name, parent).AddComponent<ParticleSystem>();
      ps.emissionRate = SPRAY_RATE;
      return &ps;
    };
    leftSpray = spray("left spray", leftSki);
    rightSpray = spray("right spray", rightSki);
    skidSpray = spray("skid spray", root);
    landingBurst = spray("landing", root);
    landingBurst->emissionRate = 0.0f;
    landingBurst->playOnAwake = false;
    landingBurst->startLifetime = {5.0f, 5.0f};
    bloodPool = &s.CreateObject("blood pool", root);
    bloodPool->SetActive(false);
    collider = &skier->AddComponent<CircleCollider2D>();

    trailTemplate = &s.CreateTemplate("trail");
    trailTemplate->AddComponent<TrailRenderer>().time = TRAIL_TIME;

    player = &skier->AddComponent<Player>();
    Player& p = *player;
    p.acceleration = 20.0f;
    p.trailTemplate = trailTemplate;
    p.trailPos = {0.0f, 0.0f, 0.1f};
    p.skis = skis;
    p.leftSki = leftSki;
    p.rightSki = rightSki;
    p.body = body;
    p.leftArm = leftArm;
    p.leftArmOffset = leftOffset;
    p.leftArmHand = leftHand;
    p.leftArmPole = leftPole;
    p.rightArm = rightArm;
    p.rightArmOffset = rightOffset;
    p.rightArmHand = rightHand;
    p.rightArmPole = rightPole;
    p.bodyRenderer = bodyRenderer;
    p.hatRenderer = hatRenderer;
    p.shadow = shadow;
    p.cameraTarget = cameraTarget;
    p.skiCollider = collider;
    p.leftSkiParticles = leftSpray;
    p.rightSkiParticles = rightSpray;
    p.skidParticles = skidSpray;
    p.landingParticles = landingBurst;
    p.bloodPool = bloodPool;
    skier->SetActive(true);

    // The race comes after the skier, as in the game's scene; the rig last, so it sees where the
    // skier went in the same step.
    gm = &s.CreateObject("race").AddComponent<GM>();
    SceneObject& rigObject = s.CreateObject("rig");
    shakeAnchor = &s.CreateObject("shake anchor", &rigObject.transform()).transform();
    rig = &rigObject.AddComponent<CameraRig>();
    rig->target = cameraTarget;
    rig->shakeAnchor = shakeAnchor;

    engine.SetScriptedInput(&script);
  }

  // Runs n frames of one physics step each.
  void Step(int n = 1) { engine.RunFrames(n, STEP); }
  // Runs frames until a condition holds (at most `limit`); the number of frames run.
  template <class Pred>
  int StepUntil(Pred done, int limit = 1000) {
    int n = 0;
    while (!done() && n < limit) {
      Step();
      ++n;
    }
    return n;
  }
  // The next frame's number, for scripting input.
  int64_t frame() const { return engine.frameCount(); }

  // Sets the skier racing as the start input would, from a standstill at its start.
  void StartRacing() {
    Step();  // the skier's first frame: trail laid, sprays read
    gm->StartRace();
  }

  Engine engine;
  ScriptedInput script;
  MapSpawner* mapSpawner = nullptr;
  TimeManager* timeManager = nullptr;
  SoundManager* sound = nullptr;
  GM* gm = nullptr;
  CameraRig* rig = nullptr;
  Transform* shakeAnchor = nullptr;
  SceneObject* skier = nullptr;
  Player* player = nullptr;
  Transform* shadow = nullptr;
  Transform* cameraTarget = nullptr;
  SpriteRenderer* bodyRenderer = nullptr;
  HatRenderer* hatRenderer = nullptr;
  ParticleSystem* leftSpray = nullptr;
  ParticleSystem* rightSpray = nullptr;
  ParticleSystem* skidSpray = nullptr;
  ParticleSystem* landingBurst = nullptr;
  SceneObject* bloodPool = nullptr;
  CircleCollider2D* collider = nullptr;
  SceneObject* trailTemplate = nullptr;
};

}  // namespace fl
