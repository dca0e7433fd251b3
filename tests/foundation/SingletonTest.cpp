/*
 * Checks how Singleton<T>::Instance() finds an active manager in the scene, remembers it, forgets
 * it once it is destroyed, and warns when there is none. Lodge and ChairLift serve as the manager
 * classes, and the fixture gives a test its own engine, scene and log capture. The tests place
 * managers, ask for the instance, then compare the pointer and the captured warnings.
 */
#include "foundation/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fl {
namespace {

class Lodge : public Singleton<Lodge> {
 public:
  static constexpr const char* TypeName = "Lodge";
  int number = 0;
};

// No TypeName: the warning reads the class name from the type itself.
class ChairLift : public Singleton<ChairLift> {};

const char* const LODGE_WARNING = "An instance of Lodge is needed in the scene, but there is none.";

class SingletonTest : public ::testing::Test {
 protected:
  // The object is switched on or off before the component is added, so an inactive lodge has not
  // been active even for a moment.
  Lodge& AddLodge(int number, bool active = true) {
    SceneObject& o = scene.CreateObject("lodge");
    o.SetActive(active);
    Lodge& l = o.AddComponent<Lodge>();
    l.number = number;
    return l;
  }
  Engine engine;
  Scene& scene = engine.scene();
  LogCapture capture;
};

TEST_F(SingletonTest, WithoutAManagerEachAccessWarnsOnceAndGivesNone) {
  EXPECT_EQ(Lodge::Instance(), nullptr);
  EXPECT_EQ(capture.Count(LODGE_WARNING), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, LODGE_WARNING));
  // A failed search is not remembered: the second call searches and warns again, which makes two.
  EXPECT_EQ(Lodge::Instance(), nullptr);
  EXPECT_EQ(capture.Count(LODGE_WARNING), 2);
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(SingletonTest, TheWarningNamesAClassWithoutANamespace) {
  EXPECT_EQ(ChairLift::Instance(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                               "An instance of ChairLift is needed in the scene, but there is none."));
}

TEST_F(SingletonTest, ASwitchedOffManagerIsNotFound) {
  AddLodge(1, false);
  EXPECT_EQ(Lodge::Instance(), nullptr);
  EXPECT_EQ(capture.Count(LODGE_WARNING), 1);
}

TEST_F(SingletonTest, TheFirstActiveManagerIsRememberedUntilItIsDestroyed) {
  AddLodge(1, false);
  Lodge& second = AddLodge(2);
  Lodge& third = AddLodge(3);
  EXPECT_EQ(Lodge::Instance(), &second);
  // Remembered: neither switching it off nor a newer one changes the answer, and nothing is searched.
  second.gameObject().SetActive(false);
  EXPECT_EQ(Lodge::Instance(), &second);
  second.gameObject().SetActive(true);

  scene.Destroy(second.gameObject());
  // The frame lets the destruction take effect before the next question. The search then passes
  // over the first lodge, which is switched off, and gives the third.
  engine.RunFrames(1);
  EXPECT_EQ(Lodge::Instance(), &third);
  scene.Destroy(third.gameObject());
  engine.RunFrames(1);
  Lodge& fresh = AddLodge(4);
  EXPECT_EQ(Lodge::Instance(), &fresh);
  EXPECT_EQ(Lodge::Instance()->number, 4);
  EXPECT_FALSE(capture.Contains(LODGE_WARNING));
}

TEST_F(SingletonTest, EachManagerClassHasItsOwnInstance) {
  Lodge& lodge = AddLodge(1);
  ChairLift& lift = scene.CreateObject("lift").AddComponent<ChairLift>();
  EXPECT_EQ(Lodge::Instance(), &lodge);
  EXPECT_EQ(ChairLift::Instance(), &lift);
}

TEST_F(SingletonTest, AManagerFromAnEarlierSceneIsForgotten) {
  {
    Engine other;
    other.scene().CreateObject("lodge").AddComponent<Lodge>();
    // The lodge must be found while its engine lives, or there would be nothing to forget. After
    // the block a kept pointer would dangle.
    ASSERT_NE(Lodge::Instance(), nullptr);
  }
  EXPECT_EQ(Lodge::Instance(), nullptr);
  EXPECT_EQ(capture.Count(LODGE_WARNING), 1);
}

TEST_F(SingletonTest, ObjectsMarkedToSurviveASceneChangeAreKnown) {
  SceneObject& keep = scene.CreateObject("keep");
  SceneObject& other = scene.CreateObject("other");
  DontDestroyOnLoad(keep);
  DontDestroyOnLoad(keep);
  EXPECT_TRUE(IsMarkedDontDestroyOnLoad(keep));
  EXPECT_FALSE(IsMarkedDontDestroyOnLoad(other));
}

}  // namespace
}  // namespace fl
