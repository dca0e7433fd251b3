// The storm: StartStorm(1) rains at 25 drops a second, flashes every one to six seconds with only the two
// bigger bolts, and thunders 0.2 s after each flash at full volume; StartStorm(0) stops rain and thunder.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "skier/SkierScene.h"

namespace fl {
namespace {

struct Flash {
  double at;
  int bolt;  // 1 to 3
};

TEST(PlayerStormTest, AFullStormRainsFlashesAndThundersAndNoStormStopsIt) {
  SkierScene s;
  SceneObject& rainObject = s.engine.scene().CreateObject("rain", &s.skier->transform());
  ParticleSystem& rain = rainObject.AddComponent<ParticleSystem>();
  rain.playOnAwake = false;
  rain.emissionRate = 0.0f;
  s.player->stormRain = &rain;
  Animator& flash = s.engine.scene().CreateObject("flash").AddComponent<Animator>();
  s.player->flashAnimator = &flash;
  std::vector<Flash> flashes;
  for (int b = 1; b <= 3; ++b) {
    flash.OnTrigger("Lightening" + std::to_string(b), [&flashes, b](Animator&) -> Sequence {
      flashes.push_back({Time::timeAsDouble(), b});
      co_return;
    });
  }

  s.player->StartStorm(1.0f);
  EXPECT_FLOAT_EQ(rain.emissionRate, 25.0f);
  EXPECT_TRUE(rain.isEmitting());
  const double start = Time::timeAsDouble();
  while (Time::timeAsDouble() - start < 60.0) s.Step();
  ASSERT_GE(flashes.size(), 8u);
  EXPECT_GE(flashes[0].at - start, 1.0 - 0.03);
  EXPECT_LE(flashes[0].at - start, 6.0 + 0.03);
  bool sawBolt2 = false, sawBolt3 = false;
  for (size_t i = 0; i < flashes.size(); ++i) {
    EXPECT_TRUE(flashes[i].bolt == 2 || flashes[i].bolt == 3) << i;
    sawBolt2 |= flashes[i].bolt == 2;
    sawBolt3 |= flashes[i].bolt == 3;
    // After a flash: 0.2 s to the thunder, then a wait of one to six seconds.
    if (i > 0) {
      EXPECT_GE(flashes[i].at - flashes[i - 1].at, 1.2 - 0.03) << i;
      EXPECT_LE(flashes[i].at - flashes[i - 1].at, 6.2 + 0.03) << i;
    }
  }
  EXPECT_TRUE(sawBolt2 && sawBolt3);

  s.player->StartStorm(0.0f);
  EXPECT_FALSE(rain.isEmitting());
  const size_t before = flashes.size();
  for (int k = 0; k < 600; ++k) s.Step();
  EXPECT_EQ(flashes.size(), before);
}

}  // namespace
}  // namespace fl
