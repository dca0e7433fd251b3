// The authored skier among the things on the slope: it sorts by its height like the gates and trees,
// so what it has passed draws behind it and what lies lower down draws in front of it.
#include "content/SkierBuilder.h"

#include <memory>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "race/GM.h"
#include "race/Pole.h"
#include "session/RaceSession.h"
#include "skier/Player.h"

namespace fl {
namespace {

TEST(SkierBuilderTest, TheSkierDrawsInFrontOfGatesItHasPassedAndBehindTheNextOnes) {
  Screen::Set(540, 960);
  LogCapture capture;
  Renderer renderer{Renderer::Mode::Headless};
  RaceSession session(RaceSessionOptions{}, &renderer);
  ASSERT_TRUE(session.ok());
  GM& gm = *session.game().gm;
  ASSERT_GE(gm.poleList.size(), 3u);
  Player& skier = *session.game().player;

  // Stand the skier between the second and third gates, as if it had skied there.
  const glm::vec3 second = gm.poleList[1]->transform().position();
  const glm::vec3 third = gm.poleList[2]->transform().position();
  const float between = (second.y + third.y) * 0.5f;
  skier.transform().SetPosition({second.x, between, 0.0f});
  for (int i = 0; i < 3; ++i) session.Frame(RaceSession::FRAME_SECONDS);

  const float skierZ = skier.transform().position().z;
  EXPECT_FLOAT_EQ(skierZ, skier.transform().position().y * 0.1f);
  // Nearer the camera (smaller z) draws in front.
  EXPECT_GT(gm.poleList[1]->transform().position().z, skierZ);
  EXPECT_LT(gm.poleList[2]->transform().position().z, skierZ);
}

}  // namespace
}  // namespace fl
