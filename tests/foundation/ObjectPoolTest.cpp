/*
 * Pins down the life of a pooled instance: it waits switched off under the pool object, is spawned
 * to a parent and place, is tracked as live, and goes back to the end of its template's idle list.
 * The pool in use is reached through static calls, so the fixture gives each test a fresh Engine.
 * Flag components count the wake-up and switching calls, GetPooled and GetSpawned show the lists
 * and their order, and a log capture shows whether the pool stayed quiet. Destruction is checked
 * after a frame has run.
 */
#include "foundation/ObjectPool.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

using ::testing::ElementsAre;

// A pooled thing that counts what happens to it, as a gate flag would reset itself on OnEnable.
class Flag : public Component {
 public:
  int colour = 0;  // authored
  int awakes = 0;
  int enables = 0;
  int disables = 0;
  glm::vec3 enabledAt{-1.0f};  // where it stood when it was last switched on
  void Awake() override { ++awakes; }
  void OnEnable() override {
    ++enables;
    // The place is read at the moment of switching on, so a pool that moved the object only
    // afterwards would leave the old place here.
    enabledAt = transform().localPosition();
  }
  void OnDisable() override { ++disables; }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    flag.AddComponent<Flag>().colour = 2;
    flag.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
  }
  // Dereferences the lookup at once, so it is only for copies of the flag template; tree has no
  // Flag component.
  static Flag& FlagOf(SceneObject* o) { return *o->GetComponent<Flag>(); }
  static const glm::quat& Identity() {
    static const glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    return q;
  }
  SceneObject* Spawn(SceneObject& original, Transform* parent = nullptr,
                     glm::vec3 position = glm::vec3(0.0f)) {
    return ObjectPool::Spawn(&original, parent, position, Identity());
  }

  Engine engine;
  Scene& scene = engine.scene();
  SceneObject& flag = scene.CreateTemplate("flag");
  SceneObject& tree = scene.CreateTemplate("tree");
  LogCapture capture;
};

TEST_F(ObjectPoolTest, TheInstanceIsFoundOrMadeAtTheOrigin) {
  ObjectPool* made = ObjectPool::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "ObjectPool");
  EXPECT_EQ(made->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(made->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(ObjectPool::instance(), made);
  EXPECT_EQ(scene.FindAll<ObjectPool>().size(), 1u);

  // A pool component that wakes later takes over; once it is gone, the one still in the scene is found
  // again rather than a new one made.
  ObjectPool& later = scene.CreateObject("later pool").AddComponent<ObjectPool>();
  EXPECT_EQ(ObjectPool::instance(), &later);
  scene.Destroy(later.gameObject());
  // The frame lets the destruction take effect before instance() is asked to fall back on the
  // earlier pool.
  engine.RunFrames(1);
  EXPECT_EQ(ObjectPool::instance(), made);
  EXPECT_EQ(scene.FindAll<ObjectPool>().size(), 1u);
}

TEST_F(ObjectPoolTest, CreatePoolMakesSwitchedOffCopiesUnderThePoolAndNeverResizes) {
  ObjectPool::CreatePool(&flag, 3);
  // The list is kept by value as a snapshot, so the later comparison covers the same objects in
  // the same order and not just their number.
  const std::vector<SceneObject*> idle = ObjectPool::GetPooled(flag);
  ASSERT_EQ(idle.size(), 3u);
  for (SceneObject* o : idle) {
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform().parent(), &ObjectPool::instance()->transform());
    // Made switched off: nothing woke up yet.
    EXPECT_EQ(FlagOf(o).awakes, 0);
    EXPECT_EQ(FlagOf(o).enables, 0);
    EXPECT_EQ(FlagOf(o).colour, 2);
  }
  EXPECT_TRUE(flag.activeSelf());

  ObjectPool::CreatePool(&flag, 10);
  ObjectPool::CreatePool(&flag, 0);
  EXPECT_EQ(ObjectPool::GetPooled(flag), idle);

  ObjectPool::CreatePool(nullptr, 5);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ObjectPoolTest, APoolOfALiveObjectLeavesItsActiveFlagAsItWas) {
  // The copies must come out switched off while the original keeps the flag it went in with. A
  // pool that simply switched the original on afterwards would fail the second round.
  for (bool active : {true, false}) {
    SceneObject& live = scene.CreateObject(active ? "on" : "off");
    live.SetActive(active);
    ObjectPool::CreatePool(&live, 2);
    EXPECT_EQ(live.activeSelf(), active);
    for (SceneObject* o : ObjectPool::GetPooled(live)) EXPECT_FALSE(o->activeSelf());
  }
}

TEST_F(ObjectPoolTest, SpawnTakesTheOldestIdleInstanceAndPlacesItRelativeToItsParent) {
  ObjectPool::CreatePool(&flag, 2);
  const std::vector<SceneObject*> idle = ObjectPool::GetPooled(flag);
  SceneObject& gates = scene.CreateObject("gates");
  gates.transform().SetPosition({10.0f, -50.0f, 0.0f});
  // The position is local to the parent: (1, 2, 0) under gates at (10, -50, 0) stands at (11, -48,
  // 0) in the world.
  SceneObject* a = ObjectPool::Spawn(&flag, &gates.transform(), {1.0f, 2.0f, 0.0f}, EulerZ(90.0f));
  EXPECT_EQ(a, idle[0]);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(FlagOf(a).enables, 1);
  EXPECT_EQ(a->transform().parent(), &gates.transform());
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(a->transform().position(), glm::vec3(11.0f, -48.0f, 0.0f));
  EXPECT_NEAR(a->transform().localEulerZ(), 90.0f, 1e-4f);
  EXPECT_TRUE(ObjectPool::IsSpawned(*a));
  EXPECT_THAT(ObjectPool::GetPooled(flag), ElementsAre(idle[1]));

  // Without a parent the position is a world position.
  SceneObject* b = Spawn(flag, nullptr, {-3.0f, 4.0f, 0.0f});
  EXPECT_EQ(b, idle[1]);
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().position(), glm::vec3(-3.0f, 4.0f, 0.0f));
}

TEST_F(ObjectPoolTest, AnEmptyPoolMakesANewTrackedInstanceThatComesBackToIt) {
  // A pool of size 0 is still a pool: it has no idle copies, but its spawns are tracked and come
  // back to it. Without this line the copy would be a plain one that Recycle destroys.
  ObjectPool::CreatePool(&flag, 0);
  SceneObject* made = Spawn(flag);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->activeInHierarchy());
  EXPECT_EQ(FlagOf(made).enables, 1);
  EXPECT_TRUE(ObjectPool::IsSpawned(*made));
  EXPECT_EQ(ObjectPool::CountPooled(flag), 0);

  ObjectPool::Recycle(*made);
  EXPECT_THAT(ObjectPool::GetPooled(flag), ElementsAre(made));
  EXPECT_FALSE(ObjectPool::IsSpawned(*made));
  EXPECT_EQ(Spawn(flag), made);
  EXPECT_EQ(FlagOf(made).enables, 2);
}

// Pooled things set themselves up in OnEnable from where they stand (a patch lies flat at its height, a
// tree decides on birds): a new copy must already be in place then, as a reused one is.
TEST_F(ObjectPoolTest, EveryInstanceIsInPlaceWhenItIsSwitchedOn) {
  SceneObject& parent = scene.CreateObject("course");
  parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  const glm::vec3 where{1.0f, -7.0f, 0.25f};
  ObjectPool::CreatePool(&flag, 0);
  SceneObject* fresh = Spawn(flag, &parent.transform(), where);
  EXPECT_EQ(FlagOf(fresh).enabledAt, where);
  ObjectPool::Recycle(*fresh);
  // The second place is a different one, (2, -14, 0.5), so a position left over from the first
  // spawn cannot pass for the new one.
  SceneObject* reused = Spawn(flag, &parent.transform(), where * 2.0f);
  EXPECT_EQ(reused, fresh);
  EXPECT_EQ(FlagOf(reused).enabledAt, where * 2.0f);
  // Without a pool the plain copy is placed first too.
  SceneObject* plain = Spawn(tree, &parent.transform(), where);
  EXPECT_EQ(plain->transform().position(), where + glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(ObjectPoolTest, ANewInstanceKeepsTheTemplatesActiveFlag) {
  // The new copy takes over the switched-off state, so OnEnable does not run, yet it is tracked:
  // counting as spawned does not depend on being active.
  flag.SetActive(false);
  ObjectPool::CreatePool(&flag, 0);
  SceneObject* made = Spawn(flag);
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(FlagOf(made).enables, 0);
  EXPECT_TRUE(ObjectPool::IsSpawned(*made));
}

TEST_F(ObjectPoolTest, WithoutAPoolSpawnMakesAPlainCopyThatRecycleDestroys) {
  SceneObject* copy = Spawn(tree, nullptr, {5.0f, 5.0f, 0.0f});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), glm::vec3(5.0f, 5.0f, 0.0f));
  EXPECT_FALSE(ObjectPool::IsSpawned(*copy));
  EXPECT_FALSE(ObjectPool::HasPool(tree));

  // The handle turns false once its object is destroyed, while the raw pointer would go stale and
  // must not be followed after the frame.
  const Handle<SceneObject> handle(copy);
  ObjectPool::Recycle(*copy);
  engine.RunFrames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(ObjectPool::HasPool(tree));
}

TEST_F(ObjectPoolTest, RecycleSwitchesOffAndReparentsButKeepsPlacementAndScale) {
  ObjectPool::CreatePool(&flag, 1);
  SceneObject& gates = scene.CreateObject("gates");
  gates.transform().SetPosition({0.0f, -20.0f, 0.0f});
  SceneObject* a = Spawn(flag, &gates.transform(), {2.0f, 3.0f, 0.0f});
  a->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
  ObjectPool::Recycle(*a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(FlagOf(a).disables, 1);
  EXPECT_EQ(a->transform().parent(), &ObjectPool::instance()->transform());
  // It is the local position that survives the change of parent. Under gates the flag stood at (2,
  // -17, 0) in the world; under the pool at the origin it is at (2, 3, 0).
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(2.0f, 3.0f, 0.0f));

  // Re-used, it keeps the scale it was recycled with: pooled classes reset what they need themselves.
  SceneObject* again = Spawn(flag, nullptr, {7.0f, 7.0f, 0.0f});
  EXPECT_EQ(again, a);
  EXPECT_EQ(a->transform().localScale(), glm::vec3(3.0f, 3.0f, 3.0f));
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(7.0f, 7.0f, 0.0f));
}

TEST_F(ObjectPoolTest, RecyclingIntoATemplateTwiceListsTheInstanceTwice) {
  ObjectPool::CreatePool(&flag, 0);
  SceneObject* a = Spawn(flag);
  // The form with a template puts the object on that template's idle list even if it is already
  // there, whereas the one-argument form goes by whether the object is live.
  ObjectPool::Recycle(*a, flag);
  ObjectPool::Recycle(*a, flag);
  EXPECT_THAT(ObjectPool::GetPooled(flag), ElementsAre(a, a));
}

TEST_F(ObjectPoolTest, RecyclingTheSameInstanceTwiceDestroysItTheSecondTime) {
  ObjectPool::CreatePool(&flag, 0);
  SceneObject* a = Spawn(flag);
  const Handle<SceneObject> handle(a);
  ObjectPool::Recycle(*a);
  ObjectPool::Recycle(*a);  // no longer live, so it counts as never pooled
  engine.RunFrames(1);
  EXPECT_FALSE(handle);
  // Its idle entry is dropped at the next spawn, which makes a fresh copy.
  SceneObject* b = Spawn(flag);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(ObjectPool::CountPooled(flag), 0);
}

TEST_F(ObjectPoolTest, IdleEntriesDestroyedMeanwhileAreDroppedSilently) {
  ObjectPool::CreatePool(&flag, 3);
  const std::vector<SceneObject*> idle = ObjectPool::GetPooled(flag);
  scene.Destroy(*idle[0]);
  scene.Destroy(*idle[1]);
  engine.RunFrames(1);
  // Destroyed entries stay in the list as null until a spawn reaches them, so users of GetPooled
  // must expect null. The spawn below passes over two of them and takes the third, leaving none.
  EXPECT_THAT(ObjectPool::GetPooled(flag), ElementsAre(nullptr, nullptr, idle[2]));
  EXPECT_EQ(Spawn(flag), idle[2]);
  EXPECT_EQ(ObjectPool::CountPooled(flag), 0);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ObjectPoolTest, RecycleAllPutsBackTheLiveInstancesOfOneTemplateOldestFirst) {
  ObjectPool::CreatePool(&flag, 0);
  ObjectPool::CreatePool(&tree, 0);
  SceneObject* f1 = Spawn(flag);
  SceneObject* t1 = Spawn(tree);
  SceneObject* f2 = Spawn(flag);
  SceneObject* f3 = Spawn(flag);
  SceneObject* t2 = Spawn(tree);
  // f2 leaves the live list and, as the only idle flag, is the one handed out again. It rejoins at
  // the end, which turns f1, f2, f3 into f1, f3, f2.
  ObjectPool::Recycle(*f2);
  f2 = Spawn(flag);  // the same object, now the newest spawn
  EXPECT_THAT(ObjectPool::GetSpawned(flag), ElementsAre(f1, f3, f2));

  ObjectPool::RecycleAll(flag);
  EXPECT_THAT(ObjectPool::GetPooled(flag), ElementsAre(f1, f3, f2));
  EXPECT_EQ(ObjectPool::CountSpawned(flag), 0);
  EXPECT_TRUE(t1->activeInHierarchy());
  EXPECT_THAT(ObjectPool::GetSpawned(tree), ElementsAre(t1, t2));

  // Takes f1 from the front and leaves f3, f2 idle. RecycleAll without a template then covers both
  // pools and appends f1, hence f3, f2, f1.
  SceneObject* f4 = Spawn(flag);
  EXPECT_EQ(f4, f1);
  ObjectPool::RecycleAll();
  EXPECT_THAT(ObjectPool::GetPooled(tree), ElementsAre(t1, t2));
  EXPECT_THAT(ObjectPool::GetPooled(flag), ElementsAre(f3, f2, f1));
  for (SceneObject* o : {f1, f2, f3, t1, t2}) EXPECT_FALSE(o->activeSelf());
}

TEST_F(ObjectPoolTest, RecycleAllSkipsInstancesDestroyedWhileLive) {
  ObjectPool::CreatePool(&flag, 0);
  SceneObject* a = Spawn(flag);
  SceneObject* b = Spawn(flag);
  scene.Destroy(*a);
  engine.RunFrames(1);
  // GetSpawned leaves the destroyed instance out, unlike GetPooled, which shows a destroyed entry
  // as null.
  EXPECT_THAT(ObjectPool::GetSpawned(flag), ElementsAre(b));
  ObjectPool::RecycleAll();
  EXPECT_THAT(ObjectPool::GetPooled(flag), ElementsAre(b));
}

TEST_F(ObjectPoolTest, StartupPoolsAreBuiltOnceAtTheMomentTheirModeSays) {
  struct Row {
    StartupPoolMode mode;
    bool builtWhenCreated, builtAfterFirstFrame;
  };
  const std::vector<Row> rows = {
      {StartupPoolMode::Awake, true, true},
      {StartupPoolMode::Start, false, true},
      {StartupPoolMode::CallManually, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.mode));
    // Each row has an Engine of its own, so a pool built under one mode cannot be counted under
    // the next.
    Engine fresh;
    SceneObject& red = fresh.scene().CreateTemplate("red");
    SceneObject& blue = fresh.scene().CreateTemplate("blue");
    SceneObject& holder = fresh.scene().CreateObject("pools");
    // Awake builds while the component is being added, Start by the end of the first frame, and
    // CallManually at neither point. The sizes differ so that mixed-up templates would show.
    ObjectPool& pool = holder.AddComponent<ObjectPool>(
        r.mode, std::vector<StartupPool>{{4, Handle<SceneObject>(red)}, {2, Handle<SceneObject>(blue)}});
    EXPECT_EQ(ObjectPool::instance(), &pool);
    EXPECT_EQ(ObjectPool::CountPooled(red), r.builtWhenCreated ? 4 : 0);
    fresh.RunFrames(1);
    EXPECT_EQ(ObjectPool::CountPooled(red), r.builtAfterFirstFrame ? 4 : 0);
    EXPECT_EQ(ObjectPool::CountPooled(blue), r.builtAfterFirstFrame ? 2 : 0);
    EXPECT_EQ(pool.startupPoolsCreated(), r.builtAfterFirstFrame);

    // Two calls show that the start-up pools are built once: under CallManually the first builds 4
    // and 2 and the second adds nothing, while under the other modes both find the work done.
    ObjectPool::CreateStartupPools();
    ObjectPool::CreateStartupPools();
    EXPECT_TRUE(pool.startupPoolsCreated());
    EXPECT_EQ(ObjectPool::CountPooled(red), 4);
    EXPECT_EQ(ObjectPool::CountPooled(blue), 2);
  }
}

TEST_F(ObjectPoolTest, ACopiedPoolComponentCarriesItsSettingsButNoInstances) {
  SceneObject& holder = scene.CreateTemplate("pool template");
  holder.AddComponent<ObjectPool>(StartupPoolMode::CallManually,
                                  std::vector<StartupPool>{{3, Handle<SceneObject>(flag)}});
  // This pool belongs to the component in use before the copy is made. The copy must not inherit
  // it, which is why HasPool is false below.
  ObjectPool::CreatePool(&tree, 2);
  SceneObject& copy = scene.Instantiate(holder);
  ObjectPool* copied = copy.GetComponent<ObjectPool>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->startupPoolMode, StartupPoolMode::CallManually);
  ASSERT_EQ(copied->startupPools.size(), 1u);
  EXPECT_EQ(copied->startupPools[0].size, 3);
  EXPECT_FALSE(copied->startupPoolsCreated());
  // The copy woke last, so it is the pool in use now, and it starts empty.
  EXPECT_EQ(ObjectPool::instance(), copied);
  EXPECT_FALSE(ObjectPool::HasPool(tree));
}

TEST_F(ObjectPoolTest, RecyclingIntoATemplateWithoutAPoolStartsOneAndSaysSo) {
  SceneObject& loose = scene.CreateObject("loose");
  // loose was never spawned and tree has no pool, so this call starts the idle list, makes loose
  // its first entry and logs a warning instead of refusing.
  ObjectPool::Recycle(loose, tree);
  EXPECT_THAT(ObjectPool::GetPooled(tree), ElementsAre(&loose));
  EXPECT_FALSE(loose.activeSelf());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "had no pool"));
}

}  // namespace
}  // namespace fl
