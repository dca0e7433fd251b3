#pragma once
// The map root as its authors set it up, beside the game root: the map camera target and the map's camera
// rig (shake anchor, orthographic camera, screen-edge bars), the map world that holds the trees, cliff
// tiles and path lines, the world-space layer of run buttons lined up with it, the backdrop (summit,
// ranges, sky, clouds, the volcano's lip and smoke) with its controller, the templates the map builder
// places from, and a notice for a map whose data could not be read.
//
// Build needs the game scene built first (the map reuses its cliff tile pictures and its managers) and
// the map's art built for the screen. It configures the scene's map builder and builds the map: the
// windows are placed around the run the map opens on.

#include <glm/glm.hpp>

namespace fl {

class ArtLibrary;
class Camera;
class CameraRigMap;
class GameScene;
class MapCameraTarget;
class MapSpawner;
class MountainController;
class Scene;
class SceneObject;
class Text;
class Transform;

class MapScene {
 public:
  // The snow of the map where nothing else is drawn.
  static constexpr glm::vec4 SNOW_COLOUR{0.93f, 0.95f, 0.98f, 1.0f};
  // The camera looks at the map from in front of everything on it (trees far down sit at z -70).
  static constexpr float CAMERA_Z = -200.0f;

  // Colours of the run buttons and lines.
  static constexpr glm::vec4 ACTIVE{1.0f, 0.56f, 0.16f, 1.0f};
  static constexpr glm::vec4 COMPLETE{0.27f, 0.52f, 0.86f, 1.0f};
  static constexpr glm::vec4 INACTIVE{0.64f, 0.68f, 0.74f, 1.0f};
  static constexpr glm::vec4 HARD_ACTIVE{0.91f, 0.24f, 0.22f, 1.0f};
  static constexpr glm::vec4 HARD_COMPLETE{0.55f, 0.27f, 0.66f, 1.0f};
  static constexpr glm::vec4 HARD_INACTIVE{0.58f, 0.52f, 0.58f, 1.0f};
  static constexpr glm::vec4 PERFECT{1.0f, 0.80f, 0.18f, 1.0f};
  static constexpr glm::vec4 CHALLENGE_OPEN{0.95f, 0.42f, 0.30f, 1.0f};
  static constexpr glm::vec4 CHALLENGE_EASY{0.36f, 0.74f, 0.42f, 1.0f};
  static constexpr glm::vec4 CHALLENGE_HARD{1.0f, 0.80f, 0.18f, 1.0f};
  static constexpr glm::vec4 CHALLENGE_INACTIVE{0.55f, 0.52f, 0.54f, 1.0f};
  static constexpr glm::vec4 LINE_ACTIVE{0.24f, 0.45f, 0.80f, 1.0f};
  static constexpr glm::vec4 LINE_INACTIVE{0.55f, 0.60f, 0.68f, 0.6f};
  static constexpr glm::vec4 LINE_CHALLENGE_ACTIVE{0.80f, 0.30f, 0.24f, 1.0f};
  static constexpr glm::vec4 LINE_CHALLENGE_INACTIVE{0.50f, 0.45f, 0.46f, 0.6f};
  static constexpr glm::vec4 NUMBER_INK{0.11f, 0.16f, 0.27f, 1.0f};

  SceneObject* mapRoot = nullptr;
  Camera* camera = nullptr;
  CameraRigMap* rig = nullptr;
  MapCameraTarget* target = nullptr;
  MapSpawner* spawner = nullptr;
  MountainController* mountain = nullptr;
  Transform* world = nullptr;
  SceneObject* buttonLayer = nullptr;
  // Shown instead of the map when its data could not be read.
  SceneObject* notice = nullptr;
  Text* noticeText = nullptr;

  static MapScene Build(Scene& scene, const ArtLibrary& mapArt, GameScene& game);
};

}  // namespace fl
