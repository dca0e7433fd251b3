/*
 * Spawns pooled trails at set heights relative to the main camera, runs frames and checks which of
 * them RecycleOnLeaveScreen has sent back to their pool. The test object is a template with a
 * trail renderer, and the pool made from it in the fixture must exist before SpawnAbove is used.
 */
#include "world/RecycleOnLeaveScreen.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/ObjectPool.h"

namespace fl {
namespace {

// A race camera far down the slope and a pooled trail that is left behind it.
class RecycleOnLeaveScreenTest : public ::testing::Test {
 protected:
  // This height and the 20 unit limit are exact as floats, so the row at 20.0 sits precisely on
  // the limit (-80.5) and shows that the comparison is strict.
  static constexpr float CAMERA_Y = -100.5f;

  RecycleOnLeaveScreenTest() {
    Scene& s = engine.scene();
    camera = &s.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({3.0f, CAMERA_Y, -10.0f});
    camera->AddComponent<Camera>();
    trail = &s.CreateTemplate("trail");
    trail->AddComponent<TrailRenderer>().time = 2.0f;
    trail->AddComponent<RecycleOnLeaveScreen>();
    ObjectPool::CreatePool(trail, 0);
  }

  SceneObject* SpawnAbove(float aboveCamera) {
    return ObjectPool::Spawn(trail, nullptr, {-2.0f, CAMERA_Y + aboveCamera, 0.0f}, glm::quat(1, 0, 0, 0));
  }

  Engine engine;
  SceneObject* camera = nullptr;
  SceneObject* trail = nullptr;
};

TEST_F(RecycleOnLeaveScreenTest, OnlyWhatIsMoreThanTwentyUnitsAboveTheCameraGoesBack) {
  struct Case {
    float above;
    bool recycled;
  };
  for (const Case& c :
       {Case{20.0f, false}, Case{20.01f, true}, Case{-30.0f, false}, Case{0.0f, false}, Case{55.0f, true}}) {
    SceneObject* o = SpawnAbove(c.above);
    engine.RunFrames(1, 0.02f);
    EXPECT_EQ(!ObjectPool::IsSpawned(*o), c.recycled) << c.above << " above the camera";
    EXPECT_EQ(o->activeSelf(), !c.recycled);
    EXPECT_EQ(o->GetComponent<TrailRenderer>()->time, c.recycled ? -1.0f : 2.0f)
        << "a recycled trail is wiped so it cannot draw back to where it was";
    // Trails still in play go back too, so that each row starts with none left over. The time is
    // restored by hand because recycling set it to -1 and a later spawn may hand out the same
    // object.
    ObjectPool::RecycleAll(*trail);
    o->GetComponent<TrailRenderer>()->time = 2.0f;
  }
}

TEST_F(RecycleOnLeaveScreenTest, WithNoCameraNothingIsRecycledAndAnUnpooledObjectIsDestroyed) {
  SceneObject* kept = SpawnAbove(40.0f);
  // At 40 units above, the trail is well past the limit, so only the inactive camera keeps it in
  // play.
  camera->SetActive(false);
  engine.RunFrames(2, 0.02f);
  EXPECT_TRUE(ObjectPool::IsSpawned(*kept));

  camera->SetActive(true);
  SceneObject& loose = engine.scene().CreateObject("loose");
  loose.transform().SetPosition({0.0f, CAMERA_Y + 30.0f, 0.0f});
  loose.AddComponent<RecycleOnLeaveScreen>();
  // The frame destroys this object, so a plain reference could not be tested afterwards; the
  // handle turns false instead.
  Handle<SceneObject> handle(loose);
  engine.RunFrames(1, 0.02f);
  EXPECT_FALSE(handle) << "an object that never came from a pool is destroyed";
  EXPECT_FALSE(ObjectPool::IsSpawned(*kept));
}

}  // namespace
}  // namespace fl
