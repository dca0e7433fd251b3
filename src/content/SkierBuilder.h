#pragma once
// The skier as the scene authors it: the root with the Player component and its contact collider, and
// under it the shadow, the camera anchor, the pair of skis with a boot on each, the body (a shoulders
// outline under the facing strip), the head and hat, both arms with their offsets, hands and poles, the
// ski sprays, the skid spray and the landing burst, the trail template laid under the skis and the blood
// pool. Every authored value of the skier is set here.
//
// Depth inside the skier (larger is farther): shadow, trail, skis, boots, the arm behind, body, the arm in
// front, head, hat. The skier's own turns move the arms from behind the body to in front of it.

#include <string_view>

#include <glm/glm.hpp>

namespace fl {

class ArtLibrary;
class Player;
class Scene;
class SceneObject;
class Transform;

class SkierBuilder {
 public:
  // Acceleration along the heading, units/s². With the snow's 2% loss per step it makes a top speed of
  // about 0.98 × this straight down the fall line.
  static constexpr float ACCELERATION = 21.0f;
  // Seconds a ski trail stays on the snow.
  static constexpr float TRAIL_TIME = 2.6f;
  // Snow thrown by each ski per second at rest speed and no turn; the skier scales it up with speed and
  // the sharpness of the turn.
  static constexpr float SPRAY_RATE = 22.0f;
  // Where the trail is laid under the skier.
  static constexpr glm::vec3 TRAIL_POSITION{0.0f, 0.0f, 0.18f};
  // Radius of the skier's contact with obstacles and snow patches.
  static constexpr float COLLIDER_RADIUS = 0.3f;

  // The boots and gloves are drawn in neutral greys so a suit's colours can tint them (the wardrobe adds
  // their art); undressed, they wear the first suit's near-black.
  static constexpr std::string_view TINTED_BOOT = "gear/boot_base";
  static constexpr std::string_view TINTED_GLOVE = "gear/glove_base";
  static constexpr glm::vec4 BOOT_COLOUR{0.254f, 0.266f, 0.301f, 1.0f};
  static constexpr glm::vec4 GLOVE_COLOUR{0.232f, 0.252f, 0.288f, 1.0f};

  // Builds the skier under `parent` at `position` and returns its Player. The screen flash is found by
  // the caller (it belongs to the interface) and set on the returned Player afterwards.
  static Player& Build(Scene& scene, const ArtLibrary& art, Transform* parent, glm::vec3 position);
};

}  // namespace fl
