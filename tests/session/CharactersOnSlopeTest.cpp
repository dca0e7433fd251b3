// The characters in the game's own scene, on the test course: the scripted skier reaching the end of each
// of its modes, a charge into a standing skier that brings the skier down, the gunship firing only with
// its crosshair on the skier (and missing a skier who gets away during the wait), the helicopter's shake
// and its stop, and the spawn option's refusals.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/CameraRig.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "hazards/ActorLog.h"
#include "hazards/Corpse.h"
#include "hazards/Helicopter.h"
#include "hazards/Targeter.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "session/RaceSession.h"
#include "skier/Player.h"
#include "story/PlayerAI.h"

namespace fl {
namespace {

// The test course laid in the game's scene, headless and without pictures, nobody skiing: the skier
// stands at the start unless a test moves it. Every actor's notable moment is written down.
class Slope {
 public:
  explicit Slope(const std::string& spawn = {}, const std::string& mountain = "story",
                 const std::string& run = "test") {
    Log::SetConsole(false);
    Prefs::DeleteAll();
    Screen::Set(540, 960);
    RaceSessionOptions o;
    o.run = run;
    o.mountain = mountain;
    o.pictures = false;
    o.maxSeconds = 600.0f;
    o.spawn = spawn;
    session = std::make_unique<RaceSession>(o, &renderer);
    ActorLog::SetListener([this](std::string_view, std::string_view e) { told.emplace_back(e); });
  }
  ~Slope() {
    session.reset();
    ActorLog::SetListener({});
  }

  GameScene& game() { return session->game(); }
  Player& player() { return *game().player; }
  PlayerAI& ai() { return *game().characters.skier; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Frame(RaceSession::FRAME_SECONDS);
  }
  template <class F>
  bool Until(F condition, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }
  int Told(const std::string& e) const { return static_cast<int>(std::count(told.begin(), told.end(), e)); }
  glm::vec3 PlayerAt() { return player().transform().position(); }

  LogCapture capture;
  Renderer renderer{Renderer::Mode::Headless};
  std::unique_ptr<RaceSession> session;
  std::vector<std::string> told;
};

TEST(CharactersOnSlopeTest, TheScriptedSkierReachesTheEndOfEachMode) {
  enum class Start {
    skiToPlayer,
    heliDrop,
    skiThroughLevel,
    skiOffRight,
    eatenByYeti,
    withProp,
    withoutProp
  };
  struct Case {
    const char* name;
    Start start;
  } cases[] = {
      {"ski to the player", Start::skiToPlayer},       {"dropped by the helicopter", Start::heliDrop},
      {"ski through the run", Start::skiThroughLevel}, {"ski off to the right", Start::skiOffRight},
      {"eaten by the yeti", Start::eatenByYeti},       {"standing with its prop", Start::withProp},
      {"standing alone", Start::withoutProp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slope s;
    ASSERT_TRUE(s.session->ok());
    PlayerAI& ai = s.ai();
    const glm::vec3 player = s.PlayerAt();
    EXPECT_EQ(glm::vec2(ai.transform().position()), glm::vec2(PlayerAI::PARKED)) << "it waits out of sight";
    Character who;
    SceneObject& prop = s.game().gameRoot->scene().CreateTemplate("Prop");
    who.accompanyingObject = &prop;
    switch (c.start) {
      case Start::skiToPlayer:
        ai.SkiToPlayer(who, false);
        break;
      case Start::heliDrop: {
        Helicopter& heli = *s.game().characters.helicopter;
        heli.transform().SetPosition(player + glm::vec3(-1.0f, 0.0f, 0.0f));
        ai.SkiToPlayer(who, true);
        EXPECT_TRUE(ai.falling);
        // Right beside the player, it does not stop while it falls.
        bool stoppedInTheAir = false;
        for (int frame = 0; ai.falling && frame < 600; ++frame) {
          s.Frames(1);
          stoppedInTheAir = stoppedInTheAir || (ai.falling && ai.stopSkiing);
        }
        EXPECT_FALSE(ai.falling) << "it lands";
        EXPECT_FALSE(stoppedInTheAir);
        break;
      }
      case Start::skiThroughLevel:
        ai.transform().SetPosition(player + glm::vec3(2.0f, 2.0f, 0.0f));
        ai.SkiThroughLevel();
        break;
      case Start::skiOffRight:
        ai.transform().SetPosition(player + glm::vec3(2.0f, 2.0f, 0.0f));
        ai.SkiOffRight();
        break;
      case Start::eatenByYeti:
        ai.transform().SetPosition(player + glm::vec3(2.0f, 2.0f, 0.0f));
        ai.EatenByYeti();
        break;
      case Start::withProp:
        ai.ExistWithObject(who, true);
        break;
      case Start::withoutProp:
        ai.ExistWithObject(who, false);
        break;
    }
    ASSERT_TRUE(s.Until([&] { return ai.stopSkiing && ai.stoppedMoving; }, 120.0f));
    const glm::vec3 at = ai.transform().position();
    const std::vector<Pole*>& flags = s.game().gm->poleList;
    switch (c.start) {
      case Start::skiToPlayer:
      case Start::heliDrop:
        EXPECT_LT(at.y - (player.y), 2.25f + 0.5f);
        EXPECT_NEAR(at.x, player.x + 1.6f, 2.5f) << "just right of the player";
        EXPECT_EQ(s.Told("arrived"), 1);
        break;
      case Start::skiThroughLevel:
        ASSERT_FALSE(flags.empty());
        EXPECT_LT(at.y, flags.back()->transform().position().y + 1.5f) << "it stops past the finish";
        EXPECT_GT(at.y, flags.back()->transform().position().y - 20.0f);
        break;
      case Start::skiOffRight:
        EXPECT_GT(at.x, player.x + 20.0f);
        EXPECT_LT(at.y, player.y - 30.0f + 0.5f);
        break;
      case Start::eatenByYeti: {
        EXPECT_LT(glm::distance(glm::vec2(at), glm::vec2(PlayerAI::GONE)), 1.0f);
        EXPECT_EQ(s.Told("caught"), 1);
        const Corpse& wreck = *s.game().characters.corpse;
        EXPECT_EQ(wreck.FPList.size(), 90u);
        // The wreck lies on the run, a screen or more below where the skier set off.
        EXPECT_LT(wreck.transform().position().y, player.y + 2.0f - 2.0f * GameScene::ZOOM - 3.0f + 1.0f);
        EXPECT_LT(std::fabs(wreck.transform().position().x), 60.0f);
        break;
      }
      case Start::withProp:
      case Start::withoutProp: {
        EXPECT_EQ(glm::vec2(at), glm::vec2(player) + glm::vec2(4.0f, -12.0f));
        EXPECT_EQ(ai.skiMode, SkiMode::existWithObject);
        const SceneObject* standing = ai.accompanyingObject.Get();
        if (c.start == Start::withProp) {
          ASSERT_NE(standing, nullptr);
          EXPECT_EQ(glm::vec2(standing->transform().position()), glm::vec2(at) + glm::vec2(3.0f, 0.0f));
        } else {
          EXPECT_EQ(standing, nullptr);
        }
        break;
      }
    }
    // Map loading parks it again, silent and with no prop.
    ai.ResetAI();
    s.Frames(1);
    EXPECT_LT(glm::distance(glm::vec2(ai.transform().position()), glm::vec2(PlayerAI::PARKED)), 0.01f);
    EXPECT_EQ(ai.accompanyingObject.Get(), nullptr);
  }
}

TEST(CharactersOnSlopeTest, AChargeIntoAStandingSkierIsACrash) {
  Slope s("yeti-charge");
  ASSERT_TRUE(s.session->ok());
  // The clock past the quiet first half second, the skier standing still at the start.
  s.game().gm->raceTime = 1.0f;
  // A charge's crossing is raised by a random jitter of up to 2.25 units this early, so it may pass just
  // above a skier who never moves; about every other one meets it, and a minute holds some fifteen.
  ASSERT_TRUE(s.Until([&] { return s.player().hitObstacle; }, 60.0f));
  EXPECT_GE(s.Told("charge"), 1);
  EXPECT_EQ(s.Told("hit"), 1);
  EXPECT_TRUE(s.session->done());
  EXPECT_TRUE(s.session->result().crashed);
  EXPECT_FALSE(s.session->result().finished);
}

TEST(CharactersOnSlopeTest, TheGunshipFiresOnlyWithItsCrosshairOnTheSkier) {
  struct Case {
    const char* name;
    float sideways;  // units per second the skier is carried across the slope
    bool hit;
  } cases[] = {{"a skier standing still is hit", 0.0f, true},
               {"a skier running across the slope draws no fire", 14.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slope s("gunship");
    ASSERT_TRUE(s.session->ok());
    Player& p = s.player();
    p.SetEnabled(false);
    s.game().gm->raceStarted = true;
    const Targeter* gunship = nullptr;
    for (Targeter* t : s.game().gameRoot->scene().FindAll<Targeter>()) gunship = t;
    ASSERT_NE(gunship, nullptr);
    bool firedOffTarget = false;
    bool crosshairShown = false;
    for (int frame = 0; frame < 60 * 20 && s.Told("fire") == 0; ++frame) {
      p.transform().Translate({c.sideways * RaceSession::FRAME_SECONDS, 0.0f, 0.0f});
      s.Frames(1);
      crosshairShown = crosshairShown || gunship->target->gameObject().activeSelf();
      if (s.Told("fire") > 0) {
        firedOffTarget = glm::distance(glm::vec2(gunship->target->position()),
                                       glm::vec2(p.transform().position())) >= Targeter::ON_TARGET;
      }
    }
    EXPECT_TRUE(crosshairShown);
    EXPECT_FALSE(firedOffTarget);
    EXPECT_EQ(s.Told("fire"), c.hit ? 1 : 0);
    EXPECT_EQ(s.Told("hit"), c.hit ? 1 : 0);
    EXPECT_EQ(gunship->playerShot, c.hit);
    EXPECT_EQ(p.hitObstacle, c.hit);
    if (!c.hit) continue;
    // No more shots after the hit: the gunship settles beside the body and its agent comes down.
    ASSERT_TRUE(s.Until([&] { return s.Told("arrived") == 1; }, 15.0f));
    EXPECT_EQ(s.Told("fire"), 1);
    EXPECT_LT(glm::distance(glm::vec2(gunship->transform().position()),
                            glm::vec2(p.transform().position()) + glm::vec2(1.8f, 0.0f)),
              1.5f);
    EXPECT_TRUE(gunship->agent->gameObject().activeSelf());
    EXPECT_NEAR(gunship->agent->position().x, p.transform().position().x + 1.3f, 1e-3f);
  }
}

TEST(CharactersOnSlopeTest, ASkierWhoGetsAwayDuringTheWaitIsMissed) {
  Slope s("gunship");
  ASSERT_TRUE(s.session->ok());
  Player& p = s.player();
  p.SetEnabled(false);
  s.game().gm->raceStarted = true;
  Targeter* gunship = nullptr;
  for (Targeter* t : s.game().gameRoot->scene().FindAll<Targeter>()) gunship = t;
  ASSERT_NE(gunship, nullptr);
  // The shot is taken (the cooldown jumps back up to 3 s with the crosshair on); during its wait the skier is
  // suddenly far away.
  float before = gunship->firingCooldown;
  ASSERT_TRUE(s.Until(
      [&] {
        const bool taken = gunship->firingCooldown > before + 1.0f && gunship->firingCooldown < 3.01f;
        before = gunship->firingCooldown;
        return taken;
      },
      20.0f));
  EXPECT_FLOAT_EQ(std::round(gunship->firingCooldown), 3.0f);
  EXPECT_EQ(s.Told("fire"), 0) << "it fires after a wait";
  p.transform().Translate({25.0f, 0.0f, 0.0f});
  ASSERT_TRUE(s.Until([&] { return s.Told("fire") == 1; }, 2.0f));
  EXPECT_EQ(s.Told("hit"), 0);
  EXPECT_FALSE(p.hitObstacle);
  EXPECT_TRUE(gunship->firing) << "the crosshair holds where the shot landed";
  EXPECT_EQ(gunship->fireParticles->particleCount(), 40);
  const glm::vec2 landed = gunship->firingPosition;
  auto shown = [&] { return gunship->target->gameObject().GetComponent<SpriteRenderer>()->enabled(); };
  int held = 0;
  for (; gunship->firing && held < 120; ++held) {
    EXPECT_LT(glm::distance(glm::vec2(gunship->target->position()), landed), 1e-4f);
    s.Frames(1);
  }
  EXPECT_NEAR(held / 60.0f, 0.2f, 2.5f / 60.0f) << "the crosshair holds for a fifth of a second";
  EXPECT_FALSE(shown()) << "then it blinks off";
  int hidden = 0;
  for (; !shown() && hidden < 120; ++hidden) s.Frames(1);
  EXPECT_NEAR(hidden / 60.0f, 0.4f, 2.5f / 60.0f) << "for 0.4 s";
  EXPECT_FALSE(gunship->playerShot);
}

TEST(CharactersOnSlopeTest, TheHelicopterShakesTheCameraWhileNearAndThenStops) {
  struct Case {
    float distance, shake;
  } cases[] = {{0.0f, 0.05f}, {15.0f, 0.025f}, {30.0f, 0.0f}, {45.0f, -0.025f}};
  for (const Case& c : cases) EXPECT_NEAR(Helicopter::ShakeAt(c.distance), c.shake, 1e-6f) << c.distance;

  Slope s("helicopter-flyover");
  ASSERT_TRUE(s.session->ok());
  const Helicopter& heli = *s.game().characters.helicopter;
  const CameraRig& rig = *s.game().rig;
  EXPECT_TRUE(heli.helicopterActive);
  float strongest = -1.0f;
  int frames = 0;
  while (heli.helicopterActive && frames < 60 * 10) {
    s.Frames(1);
    ++frames;
    strongest = std::max(strongest, rig.shakeIntensity);
  }
  EXPECT_FALSE(heli.helicopterActive);
  // It stops after its five seconds, to within a frame or two.
  EXPECT_NEAR(frames / 60.0f, 5.0f, 0.05f);
  EXPECT_GT(strongest, 0.04f) << "it passes close over the skier";
  EXPECT_EQ(rig.shakeIntensity, 0.0f);
  EXPECT_EQ(rig.shakeFrequency, 0.0f);
  EXPECT_EQ(s.Told("arrived"), 1);
}

TEST(CharactersOnSlopeTest, SpawnRefusesAnUnknownActorAndTheEndlessMountain) {
  {
    Slope s("dragon");
    EXPECT_FALSE(s.session->ok());
    EXPECT_TRUE(s.capture.Contains("There is no actor \"dragon\" to spawn"));
  }
  {
    Slope s("yeti-charge", "endless", "0");
    EXPECT_FALSE(s.session->ok());
    EXPECT_TRUE(s.capture.Contains("not on the endless mountain"));
  }
}

}  // namespace
}  // namespace fl
