#pragma once
// The physics part of `fallline --demo`: a skier sweeps back and forth across
// a fir whose collider traces the tree's drawing corner by corner — three
// tiers of branches on a trunk, a concave outline of 15 corners that is split
// into convex pieces for Box2D. The skier's trigger logs "enter" when it
// reaches the tree and "exit" when it is clear of it again, once each per
// crossing, and the tree blushes while it is touched.
//
// If the engine has no physics yet, the demo brings its own PhysicsWorld
// (held by the demo's root object) and sets it on the engine so that it
// steps; a game that made one already keeps it.

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

namespace fl {

namespace physics_demo {
inline constexpr std::string_view ROOT_NAME = "Physics Demo";
inline constexpr std::string_view TREE_NAME = "Physics Demo Tree";
inline constexpr std::string_view MOVER_NAME = "Physics Demo Mover";
// Where the tree's foot stands, and how far either side of it the skier turns back.
inline constexpr glm::vec2 TREE_POSITION{0.0f, -2.6f};
inline constexpr float SWEEP = 2.4f;
// Units per second across the slope: one crossing every 2.4 s.
inline constexpr float SPEED = 2.0f;
// The skier's trigger, about the size of its body and skis.
inline constexpr float MOVER_RADIUS = 0.3f;
// The tree's tint while the skier's trigger touches it.
inline constexpr glm::vec4 TOUCHED_TINT{1.0f, 0.45f, 0.35f, 1.0f};
// The size the fir is drawn at when no art is given, and where its foot is.
inline constexpr float TREE_HEIGHT = 2.2f;
inline constexpr glm::vec2 TREE_PIVOT{0.5f, 0.1f};
}  // namespace physics_demo

// What the demo's two objects look like: tree.svg's fir, and one pose of the
// skier facing right (mirrored when it skis left). Either may be null: the
// physics runs the same unseen.
struct PhysicsDemoArt {
  SpriteRef tree;
  SpriteRef skier;
};

void BuildPhysicsDemo(Scene& scene, const PhysicsDemoArt& art = {});

}  // namespace fl
