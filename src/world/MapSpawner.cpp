/*
 * Reads the data of both mountains and shows the current one through fixed sets of buttons, lines,
 * trees and cliff tiles placed around a target button. GenerateMap does this once; LoadButtons has
 * to run before LoadCliffs and LoadTrees, because it chooses the target button whose height
 * centres their windows. Switching mountain runs the same three loaders again over the objects
 * already made. The loaders also write the window bounds and scroll limits into the camera target,
 * and RefreshMap updates what is unlocked without moving the windows.
 */
#include "world/MapSpawner.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "cameras/ColorCorrectionManager.h"
#include "cameras/MapCameraTarget.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "frontend/MapLevelButton.h"
#include "frontend/MapLine.h"
#include "frontend/SceneManager.h"
#include "progress/ProgressManager.h"
#include "world/CliffTile.h"
#include "world/MountainController.h"
#include "world/RandomSprite.h"

namespace fl {

namespace {

// The remembered builder, so the per-step reads of the current mountain search the scene only once.
Handle<MapSpawner> current;

constexpr float RADIANS_TO_DEGREES = 57.29577951308232f;

template <class T>
const T* At(const std::vector<T>& data, int i) {
  // An empty list must leave first, because the clamp's upper bound would be -1, below its lower
  // bound. The returned pointer holds only while the vector is unchanged.
  if (data.empty()) return nullptr;
  return &data[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(data.size()) - 1))];
}

// The first index of a window of `window` entries around entry `centre` of `count`, the window's
// `before` entries above it; a start below 0 becomes 0.
int WindowStart(int centre, int before, int count, int window) {
  // With 100 entries, a window of 16 and 8 before, centre 50 starts at 42, centre 98 is held back
  // to 84 so the window ends on entry 99, and centre 3 gives -5 and so 0. The window fits the list
  // only if count is at least window, which the loaders check first.
  return std::max(0, std::min(centre - before, count - window));
}

}  // namespace

Mountain MapSpawner::Current() {
  MapSpawner* spawner = current.Get();
  // A remembered builder whose object has been destroyed is looked up again in the current scene.
  // Without any builder the answer is the story mountain.
  if (spawner == nullptr || spawner->gameObject().destroyed()) {
    const Scene* scene = Scene::Current();
    spawner = scene != nullptr ? scene->Find<MapSpawner>() : nullptr;
    current = Handle<MapSpawner>(spawner);
  }
  return spawner != nullptr ? spawner->currentMountain : Mountain::story;
}

// --- Reading ---------------------------------------------------------------------------------------------

void MapSpawner::Refuse(const std::string& name, const std::string& fault) {
  Log::ErrorF("Map data \"{}\" {}", name, fault);
  // The log records every fault, but the message is set only if still empty, so several broken
  // files leave one message.
  if (dataProblem.empty()) dataProblem = TEXT_DATA_PROBLEM;
}

bool MapSpawner::LoadData(const std::string& name, std::vector<std::uint8_t>& bytes) {
  // A folder set in dataFolder takes the place of the assets' map folder.
  const std::filesystem::path folder =
      dataFolder.empty() ? Assets::Path(MapData::FOLDER) : std::filesystem::path(dataFolder);
  const std::string path = (folder / name).string();
  std::string fault;
  if (MapData::LoadFile(path, bytes, fault)) return true;
  Refuse(path, fault);
  return false;
}

bool MapSpawner::ReadAll() {
  struct Mountain {
    MapData::FileNames names;
    std::vector<glm::vec2>* buttons;
    std::vector<Cliff>* cliffs;
    std::vector<glm::vec2>* trees;
    std::vector<std::uint8_t>* types;
    int* depth;
  };
  // The table pairs each mountain's file names with the members they fill, so the loops below
  // treat both mountains alike.
  const Mountain mountains[] = {
      {MapData::NamesFor(false), &zenButtonPositions, &zenCliffDataArray, &zenTreePositions, &zenTreeTypes,
       &height},
      {MapData::NamesFor(true), &hardButtonPositions, &hardCliffDataArray, &hardTreePosition, &hardTreeTypes,
       &hardHeight},
  };
  // Reading goes on after a fault, so one start logs the problems of all the files it can check
  // instead of stopping at the first.
  bool ok = true;
  std::vector<std::uint8_t> bytes;
  // Buttons first: each mountain's depth, and so its tree grid, follows from its last button.
  for (const Mountain& m : mountains) {
    if (!LoadData(m.names.buttons, bytes)) {
      ok = false;
      continue;
    }
    if (MapData::ReadResult r = MapData::ReadButtons(bytes, *m.buttons); !r.ok()) {
      Refuse(m.names.buttons, r.fault);
      ok = false;
      continue;
    }
    *m.depth = MapData::DepthFor(m.buttons->back().y);
  }
  for (const Mountain& m : mountains) {
    if (!LoadData(m.names.cliffs, bytes)) {
      ok = false;
      continue;
    }
    if (MapData::ReadResult r = MapData::ReadCliffs(bytes, *m.cliffs); !r.ok()) {
      Refuse(m.names.cliffs, r.fault);
      ok = false;
    }
  }
  for (const Mountain& m : mountains) {
    if (m.buttons->empty()) continue;  // its button file was refused already
    if (!LoadData(m.names.trees, bytes)) {
      ok = false;
      continue;
    }
    // The rows come from this mountain's own depth, so a tree file made for a different depth
    // generally fails the length check. gridSize has to agree with MapData::GRID_SIZE, which
    // ReadTrees uses to place the cells.
    const int rows = MapData::RowsFor(*m.depth, gridSize);
    if (MapData::ReadResult r = MapData::ReadTrees(bytes, rows, *m.trees, *m.types); !r.ok()) {
      Refuse(m.names.trees, r.fault);
      ok = false;
    }
  }
  return ok;
}

void MapSpawner::GenerateMap() {
  // The flag is set only after everything is placed, so a call that failed can be repeated, while
  // a call after success does nothing.
  if (built_) return;
  const auto begin = std::chrono::steady_clock::now();
  dataProblem.clear();
  if (!ReadAll()) {
    // Nothing is placed: the map shows the message instead, and nothing reads the broken data.
    zenButtonPositions.clear();
    hardButtonPositions.clear();
    return;
  }
  // The loaders dereference these templates without checking them again. Only the first tree
  // template is tested because it is the only one they instantiate.
  if (worldParent == nullptr || canvas == nullptr || levelButton == nullptr || linePathTemplate == nullptr ||
      treeTemplates.empty() || treeTemplates[0] == nullptr || cliffTileTemplate == nullptr ||
      cameraTarget == nullptr) {
    Log::Error("The map builder is missing its templates or its camera target; the map is not built");
    dataProblem = TEXT_DATA_PROBLEM;
    return;
  }
  LoadButtons(false);
  LoadCliffs(false);
  LoadTrees(false);
  built_ = true;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  Log::MessageF(
      "Map built in {:.1f} ms: story {} runs, {} trees, {} cliff tiles; challenge {} runs, {} trees, {} "
      "cliff tiles",
      ms, zenButtonPositions.size(), zenTreePositions.size(), zenCliffDataArray.size(),
      hardButtonPositions.size(), hardTreePosition.size(), hardCliffDataArray.size());
}

// --- The current mountain's data -------------------------------------------------------------------------

const std::vector<glm::vec2>& MapSpawner::ButtonPositions() const {
  // The endless mountain has no lists of its own: anything but challenge reads the story data,
  // here and in the other getters.
  return currentMountain == Mountain::challenge ? hardButtonPositions : zenButtonPositions;
}
const std::vector<glm::vec2>& MapSpawner::TreePositions() const {
  return currentMountain == Mountain::challenge ? hardTreePosition : zenTreePositions;
}
const std::vector<Cliff>& MapSpawner::CliffData() const {
  return currentMountain == Mountain::challenge ? hardCliffDataArray : zenCliffDataArray;
}

glm::vec2 MapSpawner::GetButtonPositionAtIndex(int i) const {
  // An index outside the list gives its nearest end, so a run number past the last button still
  // yields the last button's position. Only an empty list gives the origin.
  const glm::vec2* p = At(ButtonPositions(), i);
  return p != nullptr ? *p : glm::vec2(0.0f);
}
int MapSpawner::GetButtonPositionsLength() const {
  return static_cast<int>(ButtonPositions().size());
}
glm::vec2 MapSpawner::GetTreePositionAtIndex(int i) const {
  const glm::vec2* p = At(TreePositions(), i);
  return p != nullptr ? *p : glm::vec2(0.0f);
}
std::uint8_t MapSpawner::GetTreeTypeAtIndex(int i) const {
  const std::uint8_t* t = At(currentMountain == Mountain::challenge ? hardTreeTypes : zenTreeTypes, i);
  // Zero is also the tree file's mark for a cell without a tree.
  return t != nullptr ? *t : 0;
}
int MapSpawner::GetTreePositionsLength() const {
  return static_cast<int>(TreePositions().size());
}
Cliff MapSpawner::GetCliffDataAtIndex(int i) const {
  const Cliff* c = At(CliffData(), i);
  return c != nullptr ? *c : Cliff();
}
int MapSpawner::GetCliffDataLength() const {
  return static_cast<int>(CliffData().size());
}

int MapSpawner::HighestRun() const {
  const ProgressManager* progress = ProgressManager::Instance();
  if (progress == nullptr) return 0;
  // Endless falls on the story side here too, so its lines and buttons follow story progress.
  return currentMountain == Mountain::challenge ? progress->GetChallengeHighest()
                                                : progress->currentHighestLevel;
}

// --- Placing ---------------------------------------------------------------------------------------------

void MapSpawner::PlaceTree(RandomSprite& tree, int i) const {
  const glm::vec2 p = GetTreePositionAtIndex(i);
  tree.transform().SetLocalPosition({p.x, p.y, p.y * TREE_DEPTH_PER_UNIT});
}

void MapSpawner::PlaceCliff(CliffTile& tile, int i) const {
  const Cliff c = GetCliffDataAtIndex(i);
  tile.transform().SetLocalPosition({c.xVal, c.yVal, CLIFF_Z});
  // Passing false does not lighten a stored dark tile: code 100 is 88 or more, so it shows the
  // dark picture for code 12.
  tile.InitFromLoad(c.spriteNum, false);
}

void MapSpawner::PlaceButton(MapLevelButton& button, int i) const {
  const glm::vec2 p = GetButtonPositionAtIndex(i);
  if (auto* rect = button.gameObject().GetComponent<RectTransform>()) {
    // Laid out at once, so the button stands at its run before the canvas's next layout.
    rect->anchoredPosition = p;
    rect->UpdateLayout();
  } else {
    button.transform().SetLocalPosition({p.x, p.y, 0.0f});
  }
  // An entry's index in the button list doubles as its level number.
  button.SetLevelNum(i);
}

void MapSpawner::PlaceLine(MapLine& line, int a, int b) const {
  const glm::vec2 A = GetButtonPositionAtIndex(a);
  const glm::vec2 B = GetButtonPositionAtIndex(b);
  const glm::vec2 mid = (A + B) * 0.5f;
  Transform& t = line.transform();
  t.SetLocalPosition({mid.x, mid.y, LINE_Z});
  // The line is stretched along its local y to the distance between the two buttons and centred on
  // their midpoint.
  t.SetLocalScale({LINE_WIDTH, glm::length(B - A), 1.0f});
  // atan2 measures from the x axis while the line runs along y, hence the 90 degrees taken off.
  // For B straight below A the angle is -90 - 90 = -180, which points the line's y axis down at B.
  t.SetLocalEulerAngles({0.0f, 0.0f, std::atan2(B.y - A.y, B.x - A.x) * RADIANS_TO_DEGREES - 90.0f});
  // A line belongs to the run it leads to: with 5 as the highest run, the line from 4 to 5 is
  // active and the one from 5 to 6 is not.
  if (b > HighestRun()) {
    line.SetInactive();
  } else {
    line.SetActive();
  }
}

// --- Windows ---------------------------------------------------------------------------------------------

void MapSpawner::SetCameraLimits(int highest) {
  if (cameraTarget == nullptr) return;
  MapCameraTarget& t = *cameraTarget;
  t.cameraTopLimit = GetButtonPositionAtIndex(0).y + 1.0f;
  // The endless mountain scrolls a fixed distance from the top; the others end one unit below the
  // highest run reached.
  if (currentMountain == Mountain::endless) {
    t.cameraBotLimit = t.cameraTopLimit - ENDLESS_SCROLL;
  } else {
    t.cameraBotLimit = GetButtonPositionAtIndex(highest).y - 1.0f;
  }
  t.actualTop = t.cameraTopLimit;
  t.actualBot = t.cameraBotLimit;
}

void MapSpawner::LoadButtons(bool refresh) {
  const int count = GetButtonPositionsLength();
  // With fewer entries than the window holds, the objects at its end would all be clamped onto the
  // last button.
  if (count < MapData::BUTTON_WINDOW || cameraTarget == nullptr) return;
  // Endless keeps the 0 and opens at the top; challenge opens at its own stored target.
  int target = currentMountain == Mountain::challenge ? challengeTarget : 0;
  if (currentMountain == Mountain::story) {
    const SceneManager* scenes = SceneManager::Instance();
    // While setMenuPos is set, the level the scene manager holds wins over the remembered place. A
    // negative target stands for no choice and becomes the highest run.
    target = scenes != nullptr && scenes->setMenuPos ? scenes->currLevel : zenTarget;
    if (target < 0) target = HighestRun();
  }
  targetButton = std::clamp(target, 0, count - 1);
  if (colorGrade != nullptr) colorGrade->SetMapColorValues(targetButton);

  MapCameraTarget& t = *cameraTarget;
  // For target 20 of 100 the window starts at 12 and holds buttons 12 to 27; for target 3 it
  // starts at 0.
  const int start = WindowStart(targetButton, MapData::BUTTON_WINDOW / 2, count, MapData::BUTTON_WINDOW);
  t.currButtonTop = start;
  t.currButtonBot = start + MapData::BUTTON_WINDOW - 1;
  const glm::vec3 at = t.transform().position();
  // The camera target jumps straight to the button's height and keeps its x and z. LoadCliffs and
  // LoadTrees do not read this position; they work from targetButton.
  t.transform().SetPosition({at.x, GetButtonPositionAtIndex(targetButton).y, at.z});
  SetCameraLimits(HighestRun());

  // Clearing the lists drops the pointers but does not destroy the objects, so passing false
  // belongs to the first build only.
  if (!refresh) {
    activeButtons.clear();
    activeLines.clear();
    Scene& scene = gameObject().scene();
    for (int k = 0; k < MapData::BUTTON_WINDOW; ++k)
      activeButtons.push_back(scene.Instantiate(*levelButton, canvas).GetComponent<MapLevelButton>());
    for (int k = 0; k < MapData::LINE_WINDOW; ++k)
      activeLines.push_back(scene.Instantiate(*linePathTemplate, worldParent).GetComponent<MapLine>());
  }
  for (int k = 0; k < static_cast<int>(activeButtons.size()); ++k)
    if (activeButtons[k] != nullptr) PlaceButton(*activeButtons[k], start + k);
  // Line k joins entries start + k and start + k + 1, so the 15 lines exactly span the gaps
  // between 16 buttons.
  for (int k = 0; k < static_cast<int>(activeLines.size()); ++k)
    if (activeLines[k] != nullptr) PlaceLine(*activeLines[k], start + k, start + k + 1);

  height = zenButtonPositions.empty() ? 0 : MapData::DepthFor(zenButtonPositions.back().y);
  hardHeight = hardButtonPositions.empty() ? 0 : MapData::DepthFor(hardButtonPositions.back().y);
}

void MapSpawner::LoadTrees(bool refresh) {
  const int count = GetTreePositionsLength();
  if (count < MapData::TREE_WINDOW || cameraTarget == nullptr) return;
  const int c = FindClosest(TreePositions(), GetButtonPositionAtIndex(targetButton).y);
  // With 2000 trees, a centre of 1000 gives the window 700 to 1299, and a centre of 200 gives 0 to
  // 599.
  const int start = WindowStart(c, MapData::TREE_WINDOW / 2, count, MapData::TREE_WINDOW);
  cameraTarget->currTreeTop = start;
  cameraTarget->currTreeBot = start + MapData::TREE_WINDOW - 1;
  if (!refresh) {
    activeTrees.clear();
    Scene& scene = gameObject().scene();
    for (int k = 0; k < MapData::TREE_WINDOW; ++k)
      activeTrees.push_back(scene.Instantiate(*treeTemplates[0], worldParent).GetComponent<RandomSprite>());
  }
  for (int k = 0; k < static_cast<int>(activeTrees.size()); ++k) {
    RandomSprite* tree = activeTrees[k];
    if (tree == nullptr) continue;
    PlaceTree(*tree, start + k);
    // Positions and types are parallel lists, so both have to be read with the same index.
    tree->SwitchSprite(GetTreeTypeAtIndex(start + k));
  }
}

void MapSpawner::LoadCliffs(bool refresh) {
  const int count = GetCliffDataLength();
  if (count < MapData::CLIFF_WINDOW || cameraTarget == nullptr) return;
  const int c = FindClosestCliff(CliffData(), GetButtonPositionAtIndex(targetButton).y);
  // With 3000 tiles, a centre of 1000 gives the window 730 to 1269, with the first tile below the
  // target button in the middle.
  const int start = WindowStart(c, MapData::CLIFF_WINDOW / 2, count, MapData::CLIFF_WINDOW);
  cameraTarget->currCliffTop = start;
  cameraTarget->currCliffBot = start + MapData::CLIFF_WINDOW - 1;
  if (!refresh) {
    activeCliffs.clear();
    Scene& scene = gameObject().scene();
    for (int k = 0; k < MapData::CLIFF_WINDOW; ++k)
      activeCliffs.push_back(scene.Instantiate(*cliffTileTemplate, worldParent).GetComponent<CliffTile>());
  }
  for (int k = 0; k < static_cast<int>(activeCliffs.size()); ++k)
    if (activeCliffs[k] != nullptr) PlaceCliff(*activeCliffs[k], start + k);
}

// --- After a run, and switching mountain -----------------------------------------------------------------

void MapSpawner::RefreshMap(bool refreshCameraPos) {
  if (!built_) return;
  const int h = HighestRun();
  if (mountainController != nullptr) mountainController->SetMountainImages();
  for (MapLevelButton* b : activeButtons)
    if (b != nullptr) b->RefreshState();
  for (size_t i = 0; i < activeLines.size() && i + 1 < activeButtons.size(); ++i) {
    if (activeLines[i] == nullptr || activeButtons[i + 1] == nullptr) continue;
    // Line i ends at button i + 1. The level is asked of that button instead of being counted from
    // a window start, so the result follows whatever run the button now carries.
    if (activeButtons[i + 1]->levelNum() > h) {
      activeLines[i]->SetInactive();
    } else {
      activeLines[i]->SetActive();
    }
  }
  SetCameraLimits(h);
  if (!refreshCameraPos || currentMountain == Mountain::endless || cameraTarget == nullptr) return;
  const SceneManager* scenes = SceneManager::Instance();
  if (scenes == nullptr) return;
  const float played = GetButtonPositionAtIndex(scenes->currLevel).y;
  // A played run within REFRESH_DISTANCE of the camera target leaves the view alone; a farther one
  // is handed over as a new target position, not as the direct jump LoadButtons makes.
  if (std::fabs(played - cameraTarget->transform().position().y) > REFRESH_DISTANCE)
    cameraTarget->SetTargetPos(played);
}

void MapSpawner::SetZenMountain() {
  currentMountain = Mountain::story;
  SwitchMountain();
}

void MapSpawner::SetChallangeMountain() {
  // Only the story view is saved. Coming from endless, the story place was already stored on the
  // way in, so it is kept.
  if (currentMountain == Mountain::story && built_ && cameraTarget != nullptr) {
    // Coming back to the story mountain opens it where the player left it.
    zenTarget = FindClosest(zenButtonPositions, cameraTarget->transform().position().y);
    // The flag has to drop, or LoadButtons would prefer the scene manager's level to the place
    // just stored.
    if (SceneManager* scenes = SceneManager::Instance()) scenes->setMenuPos = false;
  }
  currentMountain = Mountain::challenge;
  SwitchMountain();
}

void MapSpawner::SetInfiniteMountain() {
  // Story and endless share one button list, so the camera's height can be looked up in it from
  // either. From challenge the height belongs to another list, and the stored story place is left
  // untouched.
  if (currentMountain != Mountain::challenge && built_ && cameraTarget != nullptr) {
    zenTarget = FindClosest(zenButtonPositions, cameraTarget->transform().position().y);
    if (SceneManager* scenes = SceneManager::Instance()) scenes->setMenuPos = false;
  }
  currentMountain = Mountain::endless;
  SwitchMountain();
}

void MapSpawner::SwitchMountain() {
  // A scene without a map (a race on its own) only changes which mountain is current.
  if (!built_) return;
  // The callers set currentMountain first, because every getter picks its list by it. Passing true
  // places the existing objects anew instead of creating more.
  LoadButtons(true);
  LoadCliffs(true);
  LoadTrees(true);
  if (mountainController != nullptr) mountainController->SetMountainImages();
}

// Only these references are remapped; the template pointers and the lists of placed objects are
// left as they are.
void MapSpawner::RemapReferences(const CloneMap& map) {
  map.Remap(worldParent);
  map.Remap(canvas);
  map.Remap(cameraTarget);
  map.Remap(colorGrade);
  map.Remap(mountainController);
}

}  // namespace fl
