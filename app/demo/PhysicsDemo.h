#pragma once
// The physics part of `fallline --demo`: a skier-sized mover sweeps back and
// forth across a fir whose outline is a concave polygon of 13 corners (split
// into convex pieces for Box2D). Its trigger logs "enter" when it reaches
// the tree and "exit" when it is clear of it again, once each per crossing.
//
// If the engine has no physics yet, the demo brings its own PhysicsWorld
// (held by the demo's root object) and sets it on the engine; a game that
// made one already keeps it.

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"

namespace fl {

namespace physics_demo {
inline constexpr std::string_view ROOT_NAME = "Physics Demo";
inline constexpr std::string_view TREE_NAME = "Physics Demo Tree";
inline constexpr std::string_view MOVER_NAME = "Physics Demo Mover";
// Where the tree stands, and how far either side of it the mover turns back.
inline constexpr glm::vec2 TREE_POSITION{2.0f, -4.5f};
inline constexpr float SWEEP = 2.5f;
// Units per second across the slope: one crossing every 2.5 s.
inline constexpr float SPEED = 2.0f;
}  // namespace physics_demo

void BuildPhysicsDemo(Scene& scene);

namespace demo {
using fl::BuildPhysicsDemo;
}

}  // namespace fl
