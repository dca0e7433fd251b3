// The autopilot foresees the skier's slide with the skier's own motion step, so for the same heading asked
// for it puts the skier, step after step, where the skier really goes: on plain snow, ice and deep snow,
// pushed out of a stall, in a hard turn that slows time down, and off a cliff's lip to the landing.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "session/Autopilot.h"
#include "skier/SkierScene.h"

namespace fl {
namespace {

TEST(AutopilotSlideTest, ForeseesStepByStepWhereTheSkierSlides) {
  struct Case {
    const char* name;
    float asked;  // the heading asked for
    float heading;
    glm::vec2 velocity;
    bool icy, deep;
    int dropAt;        // the step at which the skier goes over a lip, or -1
    int secondDropAt;  // a further ledge in the same fall, or -1
    float drop;
  } cases[] = {
      {"straight down from a standstill, pushed", 180.0f, 180.0f, {0.0f, 0.0f}, false, false, -1, -1, 0.0f},
      {"a hard turn at speed, in slow motion", 255.0f, 180.0f, {0.0f, -16.0f}, false, false, -1, -1, 0.0f},
      {"across the slope until it stalls", 100.0f, 160.0f, {-6.0f, -10.0f}, false, false, -1, -1, 0.0f},
      {"on ice, turning slowly", 215.0f, 180.0f, {0.0f, -18.0f}, true, false, -1, -1, 0.0f},
      {"in deep snow", 140.0f, 180.0f, {0.0f, -12.0f}, false, true, -1, -1, 0.0f},
      {"off a lip of three units and landing", 200.0f, 185.0f, {1.0f, -14.0f}, false, false, 10, -1, 3.0f},
      {"off two ledges in one fall, from ice", 170.0f, 175.0f, {0.0f, -15.0f}, true, false, 5, 11, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkierScene s;
    // The skier's slow-motion votes are applied, as in the game.
    s.timeManager->SetEnabled(true);
    s.StartRacing();
    Player& p = *s.player;
    p.velocity = c.velocity;
    p.angle = Heading::FromAngle(c.heading);
    p.onIcyGround = c.icy;
    p.onDeepSnow = c.deep;
    const glm::quat asked = Heading::FromAngle(c.asked);
    p.targetAngle = asked;

    Autopilot::Slide slide;
    slide.From(p);
    EXPECT_EQ(slide.position, glm::vec2(s.shadow->position()));
    float slowest = 1.0f;
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
      SCOPED_TRACE(i);
      if (i == c.dropAt || i == c.secondDropAt) {
        // The lip: the cliff tells the skier, and the foresight drops just as far.
        p.HitCliff(c.drop);
        slide.Drop(c.drop);
      }
      s.Step();
      slide.Step(SkierMotion::Degrees::Of(c.asked));
      ASSERT_NEAR(slide.position.x, s.shadow->position().x, 1e-4f);
      ASSERT_NEAR(slide.position.y, s.shadow->position().y, 1e-4f);
      ASSERT_NEAR(slide.state().velocity.x, p.velocity.x, 1e-4f);
      ASSERT_NEAR(slide.state().velocity.y, p.velocity.y, 1e-4f);
      ASSERT_NEAR(slide.state().boost, p.boost, 1e-5f);
      ASSERT_EQ(slide.airborne(), p.falling);
      slowest = std::min(slowest, Time::timeScale());
      landed = landed || (c.dropAt >= 0 && i > c.dropAt && !p.falling);
    }
    // Each case did what it is named for.
    if (std::fabs(c.asked - c.heading) > 60.0f) {
      EXPECT_LT(slowest, 0.9f) << "the hard turn slowed time";
    }
    if (c.dropAt >= 0) {
      EXPECT_TRUE(landed);
    }
  }
}

}  // namespace
}  // namespace fl
