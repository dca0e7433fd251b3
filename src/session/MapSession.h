#pragma once
// The whole game as a player opens it, also run in-process by tests and benchmarks: the engine with its
// physics world and renderer, the game scene, the map root beside it and the screens around them (the
// splash, the steering chooser, the settings, the message box, the map's interface), the map built for the
// screen and shown with the game root switched off. A tap on a run button opens that run on the race (the
// screen flow switches the roots), and the session goes on running it: the results, the way back to the
// map, the other mountains.
//
// With `splash` the game starts as on a phone: the splash first, then the steering chooser on a first
// start, then the map. Without it (the executable's --map) the map is shown at once. With `autopilot` the
// autopilot skis every run the session opens, through the player's input.
//
// `at` centres the map on that run of the mountain and lets the view rest there even below the runs the
// player has reached, so any depth of the mountain can be looked at (and pictured) from the command line.

#include <memory>
#include <string>

namespace fl {

class ArtLibrary;
class Autopilot;
class Engine;
class GameAudio;
class FrontEndScene;
class GameScene;
class GhostRuns;
class MapScene;
class PhysicsWorld;
class Renderer;

struct MapSessionOptions {
  std::string mountain = "story";  // story, challenge or endless
  int at = -1;                     // the run to centre on; -1: where the map opens by itself
  bool headless = true;            // no sound device: the sound is mixed along at the game's clock
  bool splash = false;
  bool autopilot = false;
};

class MapSession {
 public:
  MapSession(const MapSessionOptions& options, Renderer* renderer);
  ~MapSession();
  MapSession(const MapSession&) = delete;
  MapSession& operator=(const MapSession&) = delete;

  // False when the options name no mountain (logged). A map whose data could not be read is still a
  // session: it shows the player why.
  bool ok() const { return ok_; }
  // The map is built (its data was read).
  bool mapBuilt() const;
  // The run the map opened on.
  int openedOn() const { return openedOn_; }

  Engine& engine() { return *engine_; }
  GameScene& game() { return *game_; }
  MapScene& map() { return *map_; }
  FrontEndScene& frontEnd() { return *frontEnd_; }
  GhostRuns* ghosts() { return ghosts_; }

  void Frame(float seconds);

  static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

 private:
  bool ok_ = false;
  int openedOn_ = 0;
  // Made before the engine and its scene, whose sources play on its mixer, and destroyed after them.
  std::unique_ptr<GameAudio> audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<ArtLibrary> gameArt_;
  std::unique_ptr<ArtLibrary> mapArt_;
  std::unique_ptr<GameScene> game_;
  std::unique_ptr<MapScene> map_;
  std::unique_ptr<FrontEndScene> frontEnd_;
  bool autopilotOn_ = false;
  std::unique_ptr<Autopilot> autopilot_;
  bool raceWasOn_ = false;
  bool tryWasOver_ = false;
  GhostRuns* ghosts_ = nullptr;
  // Display time not yet played as frames of the game's clock (a race recorded for its ghost).
  double owed_ = 0.0;

  void OneFrame(float seconds);
};

}  // namespace fl
