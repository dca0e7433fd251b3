#pragma once
// The screens of the game services, the adverts and the consent step, as this game draws them on the
// desktop: the achievements and leaderboards screen, the house advert card and the "rate this game" card
// on a canvas of their own above every other (BuildOverlays, with the race's scene), the daily
// leaderboard's in-game version on the daily race's end card, and, with the front end (BuildFrontEnd),
// the consent screen above the splash, the map's daily leaderboard screen, the map's buttons to the
// three screens and the settings' services and privacy rows.

namespace fl {

class ArtLibrary;
class FrontEndScene;
class GameScene;
class MapScene;
class Scene;
class Transform;

class ServiceScreens {
 public:
  // Before the managers wake.
  static void BuildOverlays(Scene& scene, const ArtLibrary& art, GameScene& game);
  // `canvas` is the front end's canvas, `settingsPage` the settings' first page; after the splash is
  // built, so the consent screen lies above it.
  static void BuildFrontEnd(Scene& scene, const ArtLibrary& art, GameScene& game, MapScene& map,
                            FrontEndScene& fe, Transform& canvas, Transform* settingsPage);
};

}  // namespace fl
