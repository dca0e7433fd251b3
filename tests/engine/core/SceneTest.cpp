#include "engine/core/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/HookRecorder.h"
#include "engine/core/Log.h"

namespace fl {
namespace {

using test::EntriesOf;
using test::HookRecorder;
using test::Journal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  // A frame with no physics step in it, for tests about the frame hooks.
  void UpdateFrame() {
    Time::SetFixedDeltaTime(1.0f);
    engine.Frame(1.0f / 60.0f);
    Time::SetFixedDeltaTime(Time::kDefaultFixedDeltaTime);
  }
  HookRecorder& Recorder(SceneObject& o, const std::string& label) {
    auto& r = o.AddComponent<HookRecorder>();
    r.label = label;
    return r;
  }
  Engine engine;
  Scene& scene = engine.scene();
};

TEST_F(SceneTest, HooksRunInTheDocumentedOrderOverALifetime) {
  SceneObject& o = scene.CreateObject("skier");
  // Awake and OnEnable run as soon as the component lands on an active object
  // (the label is set after AddComponent, so those two carry the default label).
  Recorder(o, "a");
  engine.Frame(1.0f / 50.0f);  // exactly one physics step
  scene.Destroy(o);
  EXPECT_THAT(EntriesOf("a"), ElementsAre("Start", "FixedUpdate", "Update", "LateUpdate"));
  EXPECT_THAT(EntriesOf("r"), ElementsAre("Awake", "OnEnable"));
  engine.Frame(1.0f / 50.0f);
  // Destroyed at the end of the frame in which it was asked for: it still ran that frame.
  EXPECT_THAT(EntriesOf("a"), ElementsAre("Start", "FixedUpdate", "Update", "LateUpdate", "FixedUpdate",
                                          "Update", "LateUpdate", "OnDisable", "OnDestroy"));
}

TEST_F(SceneTest, ComponentsRunInCreationOrderWithinAPass) {
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b");
  Recorder(b, "first");
  Recorder(a, "second");
  Recorder(b, "third");
  engine.Frame(1.0f / 60.0f);
  std::vector<std::string> updates;
  for (const auto& e : Journal())
    if (e.ends_with(".Update")) updates.push_back(e);
  EXPECT_THAT(updates, ElementsAre("first.Update", "second.Update", "third.Update"));
}

TEST_F(SceneTest, SwitchingAParentRunsEnableAndDisableDownTheHierarchy) {
  SceneObject& root = scene.CreateObject("root");
  SceneObject& child = scene.CreateObject("child", &root.transform());
  SceneObject& grandchild = scene.CreateObject("grandchild", &child.transform());
  Recorder(child, "c");
  Recorder(grandchild, "g");
  UpdateFrame();
  Journal().clear();

  root.SetActive(false);
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  EXPECT_THAT(Journal(), ElementsAre("c.OnDisable", "g.OnDisable"));

  // A child switched off on its own stays off when its parent comes back.
  Journal().clear();
  grandchild.SetActive(false);
  EXPECT_THAT(Journal(), IsEmpty());
  root.SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("c.OnEnable"));
  EXPECT_FALSE(grandchild.activeInHierarchy());

  // Skipped passes while switched off; Start already ran, so it never runs again.
  Journal().clear();
  child.SetActive(false);
  UpdateFrame();
  child.SetActive(true);
  UpdateFrame();
  EXPECT_THAT(EntriesOf("c"), ElementsAre("OnDisable", "OnEnable", "Update", "LateUpdate"));
}

TEST_F(SceneTest, AwakeWaitsForTheFirstActivationAndStartForTheFirstEnabledFrame) {
  SceneObject& o = scene.CreateObject("sleeper");
  o.SetActive(false);
  auto& r = Recorder(o, "s");
  r.SetEnabled(false);
  UpdateFrame();
  EXPECT_THAT(Journal(), IsEmpty());

  o.SetActive(true);  // wakes even though the component itself is off
  EXPECT_THAT(Journal(), ElementsAre("s.Awake"));
  UpdateFrame();
  EXPECT_THAT(EntriesOf("s"), ElementsAre("Awake"));

  r.SetEnabled(true);
  UpdateFrame();
  EXPECT_THAT(EntriesOf("s"), ElementsAre("Awake", "OnEnable", "Start", "Update", "LateUpdate"));
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentSwitchesTheObjectOff) {
  SceneObject& off = scene.CreateObject("off");
  off.SetActive(false);
  SceneObject& o = scene.CreateObject("trail");
  Recorder(o, "t");
  o.transform().SetParent(&off.transform());
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_EQ(EntriesOf("t").back(), "OnDisable");
  o.transform().SetParent(nullptr);
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_EQ(EntriesOf("t").back(), "OnEnable");
}

TEST_F(SceneTest, HandlesReadAsNoneOnlyOnceTheDestroyTakesEffect) {
  SceneObject& root = scene.CreateObject("root");
  SceneObject& child = scene.CreateObject("child", &root.transform());
  auto& comp = Recorder(child, "c");
  Handle<SceneObject> rootHandle(root), childHandle(child);
  Handle<HookRecorder> compHandle(comp);

  scene.Destroy(root);
  EXPECT_TRUE(rootHandle);  // deferred: still there for the rest of this frame
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(rootHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(compHandle);
  EXPECT_EQ(compHandle.Get(), nullptr);

  // A new object reusing the slot is not mistaken for the old one.
  SceneObject& fresh = scene.CreateObject("fresh");
  EXPECT_FALSE(rootHandle);
  EXPECT_TRUE(Handle<SceneObject>(fresh));
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& o = scene.CreateObject("o");
  auto& a = Recorder(o, "a");
  Recorder(o, "b");
  UpdateFrame();
  Journal().clear();
  scene.Destroy(a);
  UpdateFrame();
  EXPECT_THAT(EntriesOf("a"), ElementsAre("Update", "LateUpdate", "OnDisable", "OnDestroy"));
  EXPECT_EQ(o.GetComponent<HookRecorder>()->label, "b");
  Journal().clear();
  UpdateFrame();
  EXPECT_THAT(EntriesOf("a"), IsEmpty());
}

// A component of a skier that points at its own child's component.
class Points : public Component {
 public:
  int authored = 0;
  int runtime = 0;
  HookRecorder* target = nullptr;
  Transform* targetTransform = nullptr;
  void Awake() override { runtime = 99; }
  void RemapReferences(const CloneMap& map) override {
    map.Remap(target);
    map.Remap(targetTransform);
  }
};

TEST_F(SceneTest, InstantiateCopiesChildrenComponentsAndAuthoredFields) {
  SceneObject& tmpl = scene.CreateTemplate("flag");
  tmpl.layer = 3;
  tmpl.tag = "Flag";
  tmpl.transform().SetLocalPosition({1, 2, 3});
  SceneObject& pole = scene.CreateObject("pole", &tmpl.transform());
  auto& poleRec = Recorder(pole, "pole");
  auto& points = tmpl.AddComponent<Points>();
  points.authored = 7;
  points.target = &poleRec;
  points.targetTransform = &pole.transform();
  EXPECT_THAT(Journal(), IsEmpty());  // templates receive no hooks

  SceneObject& parent = scene.CreateObject("course");
  parent.transform().SetPosition({10, 0, 0});
  SceneObject& copy = scene.Instantiate(tmpl, &parent.transform());
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(copy.layer, 3);
  EXPECT_EQ(copy.tag, "Flag");
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));  // local values kept under the parent
  EXPECT_EQ(copy.transform().position(), glm::vec3(11, 2, 3));
  ASSERT_EQ(copy.transform().childCount(), 1);
  SceneObject& copiedPole = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(copiedPole.name(), "pole");

  auto* copiedPoints = copy.GetComponent<Points>();
  ASSERT_NE(copiedPoints, nullptr);
  EXPECT_EQ(copiedPoints->authored, 7);
  EXPECT_EQ(copiedPoints->runtime, 99);  // woke as a fresh object
  EXPECT_EQ(copiedPoints->target, copiedPole.GetComponent<HookRecorder>());
  EXPECT_EQ(copiedPoints->targetTransform, &copiedPole.transform());
  EXPECT_EQ(points.target, &poleRec);  // the template is untouched
  EXPECT_EQ(points.runtime, 0);
  EXPECT_THAT(EntriesOf("pole"), ElementsAre("Awake", "OnEnable"));
}

TEST_F(SceneTest, ACopyOfASwitchedOffTemplateIsMadeSwitchedOff) {
  SceneObject& tmpl = scene.CreateTemplate("tree");
  Recorder(tmpl, "tree");
  tmpl.SetActive(false);
  SceneObject& copy = scene.Instantiate(tmpl);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_FALSE(copy.activeInHierarchy());
  EXPECT_THAT(Journal(), IsEmpty());
  copy.SetActive(true);
  EXPECT_THAT(EntriesOf("tree"), ElementsAre("Awake", "OnEnable"));
}

TEST_F(SceneTest, FindReturnsTheFirstComponentOnAnActiveObject) {
  SceneObject& hidden = scene.CreateObject("hidden");
  auto& first = Recorder(hidden, "first");
  SceneObject& shown = scene.CreateObject("shown");
  auto& second = Recorder(shown, "second");
  SceneObject& tmpl = scene.CreateTemplate("template");
  Recorder(tmpl, "template");

  EXPECT_EQ(scene.Find<HookRecorder>(), &first);
  hidden.SetActive(false);
  EXPECT_EQ(scene.Find<HookRecorder>(), &second);
  shown.SetActive(false);
  EXPECT_EQ(scene.Find<HookRecorder>(), nullptr);  // never a template
  EXPECT_EQ(scene.FindAll<HookRecorder>(true).size(), 2u);
}

}  // namespace
}  // namespace fl
