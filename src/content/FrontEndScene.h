#pragma once
// The screens around the race as their authors set them up: the start-up splash, the steering chooser,
// the settings with their paged strip that ends in the credits, the message box, the black fades of the
// endings, and the map's own interface (mountain tabs, counters, shortcuts, the challenge progress, the
// endless mountain's panel, the settings and steering buttons). It wires the screen flow to every root,
// puts the race interface under a canvas group the overlays can hide, and gives the two cameras their
// colour grades.
//
// Build needs the game scene and the map built first. Every screen is laid out on a 1080 x 1920 portrait
// canvas (a 540 x 960 window shows it at half size).

#include <glm/glm.hpp>

#include "content/WardrobeScene.h"

namespace fl {

class ArtLibrary;
class Button;
class GameScene;
class MapScene;
class MapUI;
class Scene;
class SceneObject;
class Transform;
class ScrollRect;
class ScrollRectSnap;
class Text;

class FrontEndScene {
 public:
  // The picture's reference size.
  static constexpr glm::vec2 REFERENCE{1080.0f, 1920.0f};
  static constexpr int SETTINGS_PAGES = 4;
  static constexpr glm::vec4 SPLASH_COLOUR{0.09f, 0.14f, 0.27f, 1.0f};

  // The settings' first page is a column of rows, each in its own slot from the top, so no row is ever
  // laid over another one (the game services' row is added by the services' screens).
  enum class SettingsSlot { sound, lighting, steering, privacy, gameServices, comfort };
  static constexpr glm::vec2 SETTINGS_ROW_SIZE{920.0f, 170.0f};
  static constexpr float SettingsRowY(SettingsSlot slot) {
    return 470.0f - 185.0f * static_cast<float>(static_cast<int>(slot));
  }

  SceneObject* frontEnd = nullptr;
  SceneObject* splash = nullptr;
  SceneObject* controls = nullptr;
  Button* swipeButton = nullptr;
  Button* holdButton = nullptr;
  SceneObject* settings = nullptr;
  ScrollRect* strip = nullptr;
  ScrollRectSnap* snap = nullptr;
  Button* soundButton = nullptr;
  Button* lightingButton = nullptr;
  Button* closeSettings = nullptr;
  SceneObject* privacyButton = nullptr;
  // The settings' first page, with its switch rows.
  Transform* settingsPage = nullptr;
  // The consent screen and its answers, the daily leaderboard screen, and the map's buttons to it and to
  // the achievements and leaderboards screens.
  SceneObject* consent = nullptr;
  Button* consentYes = nullptr;
  Button* consentNo = nullptr;
  SceneObject* leaderboard = nullptr;
  Button* dailyButton = nullptr;
  Button* achievementsButton = nullptr;
  Button* boardsButton = nullptr;
  Button* comfortButton = nullptr;  // opens the comfort, access and saves page
  SceneObject* comfortPanel = nullptr;
  SceneObject* prompt = nullptr;
  Text* promptText = nullptr;
  Button* promptOk = nullptr;
  SceneObject* mapInterface = nullptr;
  MapUI* mapUI = nullptr;
  Button* storyTab = nullptr;
  Button* challengeTab = nullptr;
  Button* endlessTab = nullptr;
  Button* settingsButton = nullptr;
  Button* controlsButton = nullptr;
  Button* endlessNormal = nullptr;
  Button* endlessHard = nullptr;
  // The wardrobe, the rank-up screen and the progress screen.
  WardrobeScene wardrobe;

  // With `splash` the game starts as a player opens it: the splash covers everything until it ends.
  static FrontEndScene Build(Scene& scene, const ArtLibrary& art, GameScene& game, MapScene& map,
                             bool splash);
};

}  // namespace fl
