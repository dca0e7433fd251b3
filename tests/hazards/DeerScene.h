#pragma once
// A slope with what a deer reads: the skier (its own physics switched off, so a test puts it where the
// behaviour shows), the sound manager, the course generator's cliff list, and a deer template with its
// hoof print, an animator that writes down every trigger it gets and a snow puff that keeps every
// particle. Deer are spawned from their pool under the slope. Frames are one physics step each (0.02 s).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "course/ProcGen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "foundation/ObjectPool.h"
#include "hazards/Deer.h"
#include "skier/Player.h"
#include "world/CliffController.h"

namespace fl {

class DeerScene {
 public:
  static constexpr float STEP = 0.02f;

  DeerScene() {
    Random::InitState(11);
    Scene& s = engine.scene();
    sound = &s.CreateObject("sound").AddComponent<SoundManager>();
    course = &s.CreateObject("course").AddComponent<ProcGen>();
    skier = &s.CreateObject("skier");
    player = &skier->AddComponent<Player>();
    player->SetEnabled(false);
    slope = &s.CreateObject("slope").transform();

    print = &s.CreateTemplate("Hoof Print");
    ObjectPool::CreatePool(print, 0);

    deerTemplate = &s.CreateTemplate("Deer");
    Animator& anim = deerTemplate->AddComponent<Animator>();
    for (const char* trigger : {"Restart", "StartStare", "StartFlee"}) {
      anim.OnTrigger(trigger, [this, name = std::string(trigger)](Animator&) -> Sequence {
        triggers.push_back(name);
        co_return;
      });
    }
    Deer& deer = deerTemplate->AddComponent<Deer>();
    deer.anim = &anim;
    deer.footPrintTemplate = print;
    SceneObject& puff = s.CreateObject("Snow Puff", &deerTemplate->transform());
    ParticleSystem& particles = puff.AddComponent<ParticleSystem>();
    particles.playOnAwake = false;
    particles.emissionRate = 0.0f;
    particles.startLifetime = {1000.0f, 1000.0f};
    deer.landingParticles = &particles;
    ObjectPool::CreatePool(deerTemplate, 0);
  }

  void Step(int n = 1) { engine.RunFrames(n, STEP); }

  Deer& SpawnDeer() {
    SceneObject* o =
        ObjectPool::Spawn(deerTemplate, slope, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return *o->GetComponent<Deer>();
  }

  void PutSkier(float x, float y) { skier->transform().SetPosition({x, y, 0.0f}); }

  // A cliff band whose controller stands at height y (switched off: only its place matters here).
  CliffController& AddCliff(float y) {
    SceneObject& o = engine.scene().CreateObject("cliff", slope);
    o.SetActive(false);
    o.transform().SetPosition({0.0f, y, 0.0f});
    CliffController& cliff = o.AddComponent<CliffController>();
    course->cliffList.push_back(&cliff);
    return cliff;
  }

  static glm::vec3 At(const SceneObject* o) { return o->transform().position(); }

  LogCapture capture;
  Engine engine;
  SoundManager* sound = nullptr;
  ProcGen* course = nullptr;
  SceneObject* skier = nullptr;
  Player* player = nullptr;
  Transform* slope = nullptr;
  SceneObject* print = nullptr;
  SceneObject* deerTemplate = nullptr;
  std::vector<std::string> triggers;
};

}  // namespace fl
