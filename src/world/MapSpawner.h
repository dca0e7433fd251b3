#pragma once
// The mountain map builder. It holds which mountain is current (read by nearly every part of the game),
// reads the six mountain data files once (see MapData.h) and places a window of run buttons, the lines
// between them, trees and cliff tiles around the run the map is centred on; the map camera target
// (MapCameraTarget) then slides those windows as the player scrolls. The windows' instances are made
// once, when the map is built, and reused on every mountain switch.
//
// A data file that cannot be read (missing, cut short, a count that does not match, too few entries,
// out of order) is named in the log with its fault; the map is then not built and `dataProblem` holds
// the message the map shows the player instead.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "foundation/Singleton.h"
#include "world/MapData.h"
#include "world/Mountain.h"

namespace fl {

class CliffTile;
class ColorCorrectionManager;
class MapCameraTarget;
class MapLevelButton;
class MapLine;
class MountainController;
class RandomSprite;
class SceneObject;
class Transform;

class MapSpawner : public Singleton<MapSpawner> {
 public:
  static constexpr const char* TypeName = "MapSpawner";

  static constexpr const char* TEXT_DATA_PROBLEM = "THE MOUNTAIN MAP COULD NOT BE LOADED";
  // The line between two buttons is this wide.
  static constexpr float LINE_WIDTH = 10.0f;
  // Lines sit behind the buttons, cliff tiles behind the lines.
  static constexpr float LINE_Z = 0.5f;
  static constexpr float CLIFF_Z = 1.0f;
  // Trees lower on the map are drawn in front of those above them.
  static constexpr float TREE_DEPTH_PER_UNIT = 0.001f;
  // The endless mountain scrolls only this far below its top.
  static constexpr float ENDLESS_SCROLL = 50.0f;
  // After a run the map follows the played run's button when it lies farther than this from the view.
  static constexpr float REFRESH_DISTANCE = 200.0f;

  // The mountain shown on the map, and so the one whose runs are played.
  Mountain currentMountain = Mountain::story;
  // The story run to centre on when coming back to the story mountain; -1: none.
  int zenTarget = -1;
  // The challenge run the challenge map opens at (a rank reward's "VIEW" aims it at the new runs).
  int challengeTarget = 0;
  // The run the map was last centred on.
  int targetButton = 0;

  int width = MapData::WIDTH;
  float gridSize = MapData::GRID_SIZE;
  float cliffGridSize = MapData::CLIFF_GRID_SIZE;
  int height = 0;
  int hardHeight = 0;

  // The windows, top to bottom: element k shows data index top + k of MapCameraTarget's ranges.
  std::vector<MapLevelButton*> activeButtons;
  std::vector<MapLine*> activeLines;
  std::vector<RandomSprite*> activeTrees;
  std::vector<CliffTile*> activeCliffs;

  // The data of both mountains (story first, challenge second).
  std::vector<glm::vec2> zenButtonPositions;
  std::vector<glm::vec2> hardButtonPositions;
  std::vector<glm::vec2> zenTreePositions;
  std::vector<glm::vec2> hardTreePosition;
  std::vector<std::uint8_t> zenTreeTypes;
  std::vector<std::uint8_t> hardTreeTypes;
  std::vector<Cliff> zenCliffDataArray;
  std::vector<Cliff> hardCliffDataArray;

  // --- Authored ----------------------------------------------------------------------------------------
  // Where the six files are read from; empty: the assets' map folder.
  std::string dataFolder;
  Transform* worldParent = nullptr;
  // The world-space interface layer holding the run buttons, lined up with worldParent.
  Transform* canvas = nullptr;
  SceneObject* levelButton = nullptr;
  SceneObject* linePathTemplate = nullptr;
  // The first is the map tree.
  std::vector<SceneObject*> treeTemplates;
  SceneObject* cliffTileTemplate = nullptr;
  MapCameraTarget* cameraTarget = nullptr;
  // The map camera's grade; none leaves the colours alone.
  ColorCorrectionManager* colorGrade = nullptr;
  // Dresses the backdrop for the mountain after each switch.
  MountainController* mountainController = nullptr;

  // Why the map could not be built; empty when it was.
  std::string dataProblem;
  bool built() const { return built_; }

  // The current mountain, story when the scene has no map builder (a race on its own, in tests).
  static Mountain Current();

  // Reads the data of both mountains and places the first windows; once, when the map is made.
  void GenerateMap();
  void LoadButtons(bool refresh);
  void LoadCliffs(bool refresh);
  void LoadTrees(bool refresh);
  // After progress changed: re-colours the buttons and lines and resets the scroll range; with
  // refreshCameraPos the map follows the run just played when it lies far from the view.
  void RefreshMap(bool refreshCameraPos);
  void SetZenMountain();
  void SetChallangeMountain();
  void SetInfiniteMountain();
  void SwitchMountain();

  // --- The current mountain's data (the story mountain's on the endless one) ---------------------------
  glm::vec2 GetButtonPositionAtIndex(int i) const;
  int GetButtonPositionsLength() const;
  glm::vec2 GetTreePositionAtIndex(int i) const;
  std::uint8_t GetTreeTypeAtIndex(int i) const;
  int GetTreePositionsLength() const;
  Cliff GetCliffDataAtIndex(int i) const;
  int GetCliffDataLength() const;
  const std::vector<glm::vec2>& ButtonPositions() const;
  const std::vector<glm::vec2>& TreePositions() const;
  const std::vector<Cliff>& CliffData() const;

  static int FindClosest(const std::vector<glm::vec2>& data, float target) {
    return MapData::FindClosest(data, target);
  }
  static int FindClosestCliff(const std::vector<Cliff>& data, float target) {
    return MapData::FindClosestCliff(data, target);
  }

  // The highest run reached on the current mountain: lines and buttons beyond it are locked.
  int HighestRun() const;

  // --- Placing one entry (the builder's windows and the streaming share these) ------------------------
  void PlaceTree(RandomSprite& tree, int i) const;
  void PlaceCliff(CliffTile& tile, int i) const;
  void PlaceButton(MapLevelButton& button, int i) const;
  // The line from upper button a to lower button b; lit unless b's run is beyond the highest reached.
  void PlaceLine(MapLine& line, int a, int b) const;

  void RemapReferences(const CloneMap& map) override;

 private:
  // Reads one file into `bytes`; false (logged) when it is missing.
  bool LoadData(const std::string& name, std::vector<std::uint8_t>& bytes);
  bool ReadAll();
  void Refuse(const std::string& name, const std::string& fault);
  // The scroll range for the current mountain with `highest` as the highest run reached.
  void SetCameraLimits(int highest);

  bool built_ = false;
};

}  // namespace fl
