#pragma once
// A small slope for the physics tests: an engine, its scene and a physics
// world, plus a component that writes down every contact its object hears.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace fl::test {

// Lines such as "skier enter tree" / "tree exit skier", in the order heard.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter(Collider2D& other) override {
    log_->push_back(gameObject().name() + " enter " + other.gameObject().name());
  }
  void OnTriggerExit(Collider2D& other) override {
    log_->push_back(gameObject().name() + " exit " + other.gameObject().name());
  }

 private:
  std::vector<std::string>* log_;
};

class PhysicsFixture : public ::testing::Test {
 public:
  PhysicsFixture() {
    // The engine names no game layers; these tests name three of their own, as a game would.
    Layers::Define(8, "Player");
    Layers::Define(9, "Yeti");
    Layers::Define(10, "ScreenEdge");
    engine.SetPhysics(&world);
  }
  ~PhysicsFixture() override { Physics2D::ResetSettings(); }

  Scene& scene() { return engine.scene(); }

  // An object that hears contacts, at (x, y).
  SceneObject& Make(const std::string& name, float x, float y) {
    SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition({x, y, 0.0f});
    o.AddComponent<ContactRecorder>(&log);
    return o;
  }
  // A mover: a dynamic rigid body the game moves itself.
  SceneObject& MakeMover(const std::string& name, float x, float y) {
    SceneObject& o = Make(name, x, y);
    o.AddComponent<Rigidbody2D>();
    return o;
  }
  static void MoveTo(SceneObject& o, float x, float y) { o.transform().SetPosition({x, y, 0.0f}); }

  // One physics step as the frame loop runs it, and what it reported.
  std::vector<std::string> Step() {
    log.clear();
    world.Step(0.02f);
    world.DispatchContacts();
    return log;
  }

  std::vector<std::string> log;  // outlives the recorders
  Engine engine;
  PhysicsWorld world{engine.scene()};
};

}  // namespace fl::test
