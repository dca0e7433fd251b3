#pragma once
// The wardrobe and its shop, the rank-up screen and the progress screen as their authors set them up.
//
// The wardrobe covers the screen: its own camera shows the preview skier (a still figure standing far off
// the slopes, where no other camera looks) over a snowy backdrop, and the front end's canvas lays the
// three snapping lists, the names, the money, the buy control and the reveal panel over it. It opens from
// the map's foot row and from the end of a run. The rank-up screen lies over the race's end-of-run card;
// the progress screen opens from the map.
//
// Build needs the game scene, the map and the front end built first.

#include <glm/glm.hpp>

namespace fl {

class ArtLibrary;
class Button;
class FrontEndScene;
class GameScene;
class InventoryMenu;
class MapScene;
class MenuPlayer;
class ProgressScreen;
class RankRewardController;
class Scene;
class SceneObject;
class Transform;

class WardrobeScene {
 public:
  // Where the preview skier stands, far from any run or map.
  static constexpr glm::vec3 FIGURE_AT{-5000.0f, 5000.0f, 0.0f};
  static constexpr glm::vec4 BACKDROP{0.80f, 0.87f, 0.95f, 1.0f};

  SceneObject* wardrobe = nullptr;
  SceneObject* camera = nullptr;
  InventoryMenu* menu = nullptr;
  MenuPlayer* figure = nullptr;
  Button* buyButton = nullptr;
  Button* closeButton = nullptr;
  Button* equipButton = nullptr;
  Button* okButton = nullptr;
  Button* mapGearButton = nullptr;
  Button* mapProgressButton = nullptr;
  Button* raceGearButton = nullptr;
  SceneObject* rankUp = nullptr;
  RankRewardController* rewards = nullptr;
  Button* useButton = nullptr;
  Button* rankUpClose = nullptr;
  SceneObject* progress = nullptr;
  ProgressScreen* progressScreen = nullptr;

  static WardrobeScene Build(Scene& scene, const ArtLibrary& art, GameScene& game, MapScene& map,
                             FrontEndScene& fe, Transform& frontEndCanvas);
};

}  // namespace fl
