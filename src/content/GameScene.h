#pragma once
// The game's scene as its authors set it up: the game root with the race manager, the skier, the race
// camera rig (shake anchor, camera, the tiled snow background and the three screen-edge bars on the
// "ScreenEdge" layer), the gate templates and the next-gate arrow, and the race interface; the managers on
// a root of their own. The map (MapScene) is a root beside them; the other screens join as they are
// written.
//
// Build needs the physics world and the renderer set on the engine first (the interface draws through the
// renderer's overlay) and the art built for the screen.

#include <functional>

#include <glm/glm.hpp>

#include "content/CharacterTemplates.h"
#include "content/CliffTemplates.h"
#include "content/DeerTemplates.h"
#include "content/GateTemplates.h"
#include "content/ObstacleTemplates.h"
#include "content/RaceInterface.h"

namespace fl {

class ArtLibrary;
class Camera;
class CameraRig;
class CharacterEventManager;
class FlagIndicator;
class GhostSkier;
class GhostTrackRecorder;
class GM;
class Player;
class Renderer;
class Scene;
class SceneObject;
class Transform;

class GameScene {
 public:
  // The race's zoom: world units shown above and below the view's centre.
  static constexpr float ZOOM = 14.0f;
  // Where the view sits relative to the skier: below it, so most of the screen shows the slope ahead.
  static constexpr glm::vec3 CAMERA_OFFSET{0.0f, -6.5f, 0.0f};
  // The snow where nothing else is drawn (the background tile's own colour).
  static constexpr glm::vec4 SNOW_COLOUR{0.933f, 0.953f, 0.976f, 1.0f};

  SceneObject* gameRoot = nullptr;
  // The managers, on a root of their own that is never switched off.
  SceneObject* managersRoot = nullptr;
  GM* gm = nullptr;
  CharacterEventManager* events = nullptr;
  Player* player = nullptr;
  CameraRig* rig = nullptr;
  Camera* camera = nullptr;
  FlagIndicator* arrow = nullptr;
  // The ghost of an earlier run, and the recorder that takes the line of this one (both after the skier
  // and the race manager, so each step they see where the skier went).
  GhostSkier* ghost = nullptr;
  GhostTrackRecorder* ghostRecorder = nullptr;
  GateTemplates gates;
  ObstacleTemplates obstacles;
  CliffTemplates cliffs;
  DeerTemplates deer;
  CharacterTemplates characters;
  RaceInterface ui;

  // Objects made before any of the game's, under the game root: their components run first in every pass.
  using FirstInScene = std::function<void(Scene&, Transform& gameRoot)>;
  static GameScene Build(Scene& scene, Renderer* renderer, const ArtLibrary& art,
                         const FirstInScene& first = {});
};

}  // namespace fl
