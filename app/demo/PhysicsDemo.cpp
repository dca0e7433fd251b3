#include "demo/PhysicsDemo.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace fl {
namespace {

using namespace physics_demo;

// tree.svg is drawn on 64 × 96 pixels, y down. Its fir, corner by corner:
// the tip, the right-hand tiers down to the trunk, the trunk, and the
// left-hand tiers back up.
constexpr glm::vec2 TREE_ART_SIZE{64.0f, 96.0f};
constexpr glm::vec2 TREE_ART_OUTLINE[] = {{32.0f, 4.0f},  {50.0f, 34.0f}, {42.0f, 34.0f}, {56.0f, 56.0f},
                                          {46.0f, 56.0f}, {60.0f, 80.0f}, {36.0f, 80.0f}, {36.0f, 88.0f},
                                          {28.0f, 88.0f}, {28.0f, 80.0f}, {4.0f, 80.0f},  {18.0f, 56.0f},
                                          {8.0f, 56.0f},  {22.0f, 34.0f}, {14.0f, 34.0f}};
// The skier crosses through the middle tier of branches.
constexpr float LANE_ART_Y = 48.0f;

glm::vec2 FromArt(glm::vec2 p, glm::vec2 size, glm::vec2 pivot) {
  return {(p.x / TREE_ART_SIZE.x - pivot.x) * size.x,
          ((TREE_ART_SIZE.y - p.y) / TREE_ART_SIZE.y - pivot.y) * size.y};
}

// Owns the demo's physics when the engine had none, and takes it off the
// engine again before it goes.
class DemoPhysics : public Component {
 public:
  explicit DemoPhysics(Scene& scene) : world_(std::make_unique<PhysicsWorld>(scene)) {
    Engine* engine = Engine::Current();
    if (engine != nullptr && engine->physics() == nullptr) {
      engine->SetPhysics(world_.get());
    } else {
      Log::Warning("Physics demo: nothing steps the demo's physics; the tree and the skier will not meet");
    }
  }
  DemoPhysics(const DemoPhysics&) = delete;

  void OnDestroy() override {
    if (Engine* engine = Engine::Current(); engine != nullptr && engine->physics() == world_.get()) {
      engine->SetPhysics(nullptr);
    }
  }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

// Sweeps its rigid body across the tree, faces the way it goes, and says when
// its trigger touches the tree.
class DemoMover : public Component {
 public:
  Handle<SpriteRenderer> tree;

  void FixedUpdate() override {
    Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>();
    if (body == nullptr) return;
    const float x = transform().position().x - TREE_POSITION.x;
    if (x > SWEEP && body->velocity.x > 0.0f) body->velocity.x = -SPEED;
    if (x < -SWEEP && body->velocity.x < 0.0f) body->velocity.x = SPEED;
  }
  void Update() override {
    // The pose faces right; mirrored, it faces left.
    Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>();
    SpriteRenderer* look = gameObject().GetComponent<SpriteRenderer>();
    if (body != nullptr && look != nullptr) look->flipX = body->velocity.x < 0.0f;
  }
  void OnTriggerEnter(Collider2D&) override {
    Log::Message("enter");
    if (SpriteRenderer* t = tree.Get()) t->color = TOUCHED_TINT;
  }
  void OnTriggerExit(Collider2D&) override {
    Log::Message("exit");
    if (SpriteRenderer* t = tree.Get()) t->color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
};

// The tree's collider outline in its object's space, for a drawing of tree.svg
// `size` world units large with its pivot at `pivot`.
std::vector<glm::vec2> TreeOutline(glm::vec2 size, glm::vec2 pivot) {
  std::vector<glm::vec2> outline;
  for (glm::vec2 p : TREE_ART_OUTLINE) outline.push_back(FromArt(p, size, pivot));
  return outline;
}

}  // namespace

void BuildPhysicsDemo(Scene& scene, const PhysicsDemoArt& art) {
  SceneObject& root = scene.CreateObject(std::string(ROOT_NAME));
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr || &world->scene() != &scene) {
    root.AddComponent<DemoPhysics>(scene);
  } else if (Engine* engine = Engine::Current(); engine != nullptr && engine->physics() == nullptr) {
    // A world made for this scene but never handed to the engine would never step.
    engine->SetPhysics(world);
  }

  // The collider follows the drawing, at whatever size the art was made.
  const glm::vec2 size =
      art.tree ? art.tree->size() : glm::vec2(TREE_HEIGHT * TREE_ART_SIZE.x / TREE_ART_SIZE.y, TREE_HEIGHT);
  const glm::vec2 pivot = art.tree ? art.tree->pivot() : TREE_PIVOT;
  // Scenery sorts by height on the slope, as on the rest of the demo.
  const float treeDepth = TREE_POSITION.y * 0.1f;

  SceneObject& tree = scene.CreateObject(std::string(TREE_NAME), &root.transform());
  tree.transform().SetPosition({TREE_POSITION, treeDepth});
  tree.AddComponent<PolygonCollider2D>().points = TreeOutline(size, pivot);
  Handle<SpriteRenderer> treeLook;
  if (art.tree) treeLook = Handle<SpriteRenderer>(tree.AddComponent<SpriteRenderer>(art.tree));

  // The mover: a kinematic body that the demo drives by its velocity, drawn
  // in front of the tree and the rocks round it so the crossing stays in sight.
  SceneObject& mover = scene.CreateObject(std::string(MOVER_NAME), &root.transform());
  mover.layer = Layers::NameToLayer("Player");
  mover.tag = "Player";
  const float lane = TREE_POSITION.y + FromArt({0.0f, LANE_ART_Y}, size, pivot).y;
  mover.transform().SetPosition({TREE_POSITION.x - SWEEP - 0.5f, lane, treeDepth - 0.1f});
  auto& body = mover.AddComponent<Rigidbody2D>();
  body.bodyType = RigidbodyType2D::Kinematic;
  body.velocity = {SPEED, 0.0f};
  auto& trigger = mover.AddComponent<CircleCollider2D>();
  trigger.radius = MOVER_RADIUS;
  trigger.isTrigger = true;
  if (art.skier) mover.AddComponent<SpriteRenderer>(art.skier);
  mover.AddComponent<DemoMover>().tree = treeLook;
}

}  // namespace fl
