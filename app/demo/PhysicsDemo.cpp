#include "PhysicsDemo.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace fl {
namespace {

using namespace physics_demo;

// Owns the demo's physics when the engine had none, and takes it off the
// engine again before it goes.
class DemoPhysics : public Component {
 public:
  explicit DemoPhysics(Scene& scene) : world_(std::make_unique<PhysicsWorld>(scene)) {
    if (Engine* engine = Engine::Current(); engine != nullptr && engine->physics() == nullptr) {
      engine->SetPhysics(world_.get());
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

// Sweeps its rigid body across the tree and says when its trigger touches it.
class DemoMover : public Component {
 public:
  void FixedUpdate() override {
    Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>();
    if (body == nullptr) return;
    const float x = transform().position().x - TREE_POSITION.x;
    if (x > SWEEP && body->velocity.x > 0.0f) body->velocity.x = -SPEED;
    if (x < -SWEEP && body->velocity.x < 0.0f) body->velocity.x = SPEED;
  }
  void OnTriggerEnter(Collider2D&) override { Log::Message("enter"); }
  void OnTriggerExit(Collider2D&) override { Log::Message("exit"); }
};

}  // namespace

void BuildPhysicsDemo(Scene& scene) {
  SceneObject& root = scene.CreateObject(std::string(ROOT_NAME));
  if (PhysicsWorld* world = PhysicsWorld::Current(); world == nullptr || &world->scene() != &scene) {
    root.AddComponent<DemoPhysics>(scene);
  }

  // A fir: three tiers of branches on a trunk, 13 corners, concave.
  SceneObject& tree = scene.CreateObject(std::string(TREE_NAME), &root.transform());
  tree.transform().SetPosition({TREE_POSITION.x, TREE_POSITION.y, 0.0f});
  auto& outline = tree.AddComponent<PolygonCollider2D>();
  outline.points = {{0.0f, 1.6f},   {0.5f, 1.0f},   {0.25f, 1.0f},  {0.8f, 0.4f},    {0.35f, 0.4f},
                    {1.0f, -0.3f},  {0.12f, -0.3f}, {0.12f, -0.7f}, {-0.12f, -0.7f}, {-0.12f, -0.3f},
                    {-1.0f, -0.3f}, {-0.35f, 0.4f}, {-0.5f, 1.0f}};

  // The mover: a kinematic body that the demo drives by its velocity.
  SceneObject& mover = scene.CreateObject(std::string(MOVER_NAME), &root.transform());
  mover.layer = Layers::NameToLayer("Player");
  mover.tag = "Player";
  mover.transform().SetPosition({TREE_POSITION.x - SWEEP - 0.5f, TREE_POSITION.y, 0.0f});
  auto& body = mover.AddComponent<Rigidbody2D>();
  body.bodyType = RigidbodyType2D::Kinematic;
  body.velocity = {SPEED, 0.0f};
  auto& trigger = mover.AddComponent<CircleCollider2D>();
  trigger.radius = 0.3f;
  trigger.isTrigger = true;
  mover.AddComponent<DemoMover>();
}

}  // namespace fl
