#include "world/CliffController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "foundation/ObjectPool.h"
#include "skier/Player.h"
#include "world/CliffTile.h"
#include "world/GameLayers.h"

namespace fl {

namespace {

// Each round of the walk draws one of these; the low ones step across the slope, 2 turns the walk round.
constexpr int WALK_DRAWS = 9;
// After a vertical step the walk goes straight on for at least this many rounds.
constexpr int STEP_COOLDOWN = 3;
// A failed round costs the band up to this many rounds (at least one).
constexpr int MAX_FAILED_ROUND_COST = 39;
// Where the colliders lie above a tile, in tiles: the lip along the top, the body's upper edge, and the
// base of a face: a face of rank h ends h tiles below the lip.
constexpr float LIP_TILES = 4.0f;
constexpr float BODY_TOP_TILES = 2.0f;
// The body leaves out this many tiles at each end of the band, where the face is too low to crash into.
constexpr int BODY_END_TILES = 3;
// A tree stands on the cliff between the foot of the face and this many tiles above the tile.
constexpr float TREE_TOP_TILES = 6.0f;
constexpr float TREE_SIDE_TILES = 2.0f;
// A fall off the lowest tiles still drops the skier one tile.
constexpr int MIN_FALL_RANK = 2;

// From the band's space to a collider's: the matrices are worked out once for all the points of a band,
// as TransformPoint and InverseTransformPoint would for each.
struct ColliderSpace {
  ColliderSpace(const Transform& controller, const Collider2D& collider)
      : same(&collider.gameObject() == &controller.gameObject()),
        toWorld(controller.localToWorldMatrix()),
        toCollider(same ? glm::mat4(1.0f) : collider.transform().worldToLocalMatrix()) {}
  glm::vec2 operator()(glm::vec2 p) const {
    if (same) return p;
    const glm::vec3 world(toWorld * glm::vec4(p, 0.0f, 1.0f));
    return glm::vec2(glm::vec3(toCollider * glm::vec4(world, 1.0f)));
  }
  bool same;
  glm::mat4 toWorld;
  glm::mat4 toCollider;
};

}  // namespace

void CliffController::Init(int direction) {
  // A band still standing here would be left on the slope for good: give its tiles back first.
  for (auto it = cliffList.rbegin(); it != cliffList.rend(); ++it) ObjectPool::Recycle((*it)->gameObject());
  cliffList.clear();
  ++bandSerial_;
  rows_.clear();
  grid.assign(GRID_COLUMNS, {});
  dir = direction > 0 ? 1 : -1;
  pixelHeight = Random::Range(MIN_PIXEL_HEIGHT, MAX_PIXEL_HEIGHT + 1);
  CreateCliff(dir);
}

void CliffController::CreateCliff(int direction) {
  if (cliffTileTemplate == nullptr) {
    Log::Error("Cliff has no tile template; no band is grown");
    return;
  }
  dir = direction > 0 ? 1 : -1;
  int column = 0;
  int row = FIRST_ROW;
  if (!AddTile(column, row)) return;
  int vertical = 1;
  int cooldown = 0;
  for (int s = 0;; ++s) {
    if (s >= GRID_COLUMNS - 2 && static_cast<int>(cliffList.size()) >= MIN_TILES) break;
    const int d = Random::Range(0, WALK_DRAWS);
    int c = column;
    int r = row;
    if (cooldown <= 2 && d <= 1) {
      r += vertical;
      cooldown = STEP_COOLDOWN;
    } else if (d != 2) {
      c += 1;
      cooldown -= 1;
    } else if (cooldown <= 0) {
      vertical = -vertical;
      r += vertical;
      cooldown = STEP_COOLDOWN;
    }
    // Otherwise the candidate is the current cell, which is taken: the round fails.
    const bool free = r >= 0 && r < GRID_ROWS && c < GRID_COLUMNS && grid[c][r] == nullptr;
    if (free) {
      if (!AddTile(c, r)) return;
      column = c;
      row = r;
    } else {
      s += Random::Range(1, MAX_FAILED_ROUND_COST + 1);
    }
  }
  RaiseFace();
  LowerFarEnd();
  BuildColliders();
  ShadeBand();
}

bool CliffController::AddTile(int column, int row) {
  const glm::vec3 local(static_cast<float>(column * dir) * gridSize, static_cast<float>(row) * gridSize,
                        0.0f);
  SceneObject* object =
      ObjectPool::Spawn(cliffTileTemplate, &transform(), local, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (object == nullptr) return false;
  CliffTile* tile = object->GetComponent<CliffTile>();
  if (tile == nullptr) {
    Log::Error("Cliff tile template carries no CliffTile; the band stops here");
    ObjectPool::Recycle(*object);
    return false;
  }
  grid[column][row] = tile;
  cliffList.push_back(tile);
  ++bandSerial_;
  rows_.push_back(row);
  return true;
}

bool CliffController::RankRises(int rank) {
  // One chance in floor(rank / 1.5) + 1, in whole numbers.
  return Random::Range(0, rank * 2 / 3 + 1) == 0;
}

void CliffController::RaiseFace() {
  int rank = 0;
  for (CliffTile* tile : cliffList) {
    tile->Init(rank, false, false);
    if (RankRises(rank) && rank != pixelHeight) ++rank;
  }
}

void CliffController::LowerFarEnd() {
  int rank = 0;
  for (int k = static_cast<int>(cliffList.size()) - 1; k >= 0 && rank < pixelHeight; --k) {
    CliffTile* tile = cliffList[k];
    if (rank >= tile->size) break;
    tile->Init(rank, false, false);
    if (RankRises(rank)) ++rank;
  }
}

void CliffController::BuildColliders() {
  const int count = static_cast<int>(cliffList.size());
  auto point = [this](int k, float tilesAbove) {
    const glm::vec3 p = cliffList[k]->transform().localPosition();
    return glm::vec2(p.x + gridSize * 0.5f, p.y + gridSize * tilesAbove);
  };
  if (topLip != nullptr) {
    const ColliderSpace toLip(transform(), *topLip);
    std::vector<glm::vec2> lip;
    lip.reserve(count);
    for (int k = 0; k < count; ++k) lip.push_back(toLip(point(k, LIP_TILES)));
    topLip->points = std::move(lip);
  }
  if (obstacleObject != nullptr) {
    // A strip under the face, from two tiles below the lip down to the foot of the face.
    std::vector<glm::vec2> body;
    const int first = BODY_END_TILES;
    const int last = count - 1 - BODY_END_TILES;
    if (last >= first) {
      const ColliderSpace toBody(transform(), *obstacleObject);
      body.reserve(2 * (last - first + 1));
      for (int k = first; k <= last; ++k) body.push_back(toBody(point(k, BODY_TOP_TILES)));
      for (int k = last; k >= first; --k) {
        const float foot = LIP_TILES - static_cast<float>(cliffList[k]->size);
        body.push_back(toBody(point(k, foot)));
      }
    }
    obstacleObject->points = std::move(body);
  }
}

std::vector<bool> CliffController::ShadeLeftToRight(const std::vector<float>& heights) {
  std::vector<bool> dark(heights.size(), true);
  for (size_t i = 1; i < heights.size(); ++i) {
    if (heights[i] < heights[i - 1]) {
      dark[i] = false;
    } else if (heights[i] > heights[i - 1]) {
      dark[i] = true;
    } else {
      dark[i] = dark[i - 1];
    }
  }
  return dark;
}

void CliffController::ShadeBand() {
  const int count = static_cast<int>(cliffList.size());
  // On screen the band runs from the controller to the right when it grows that way, else towards it.
  auto onScreen = [this, count](int n) { return dir > 0 ? n : count - 1 - n; };
  std::vector<float> heights;
  heights.reserve(count);
  for (int n = 0; n < count; ++n) heights.push_back(static_cast<float>(rows_[onScreen(n)]));
  const std::vector<bool> dark = ShadeLeftToRight(heights);
  for (int n = 0; n < count; ++n) cliffList[onScreen(n)]->ChangeColour(dark[n]);
}

int CliffController::NearestTile(float x) const {
  // A tile's world x is the first row of the band's matrix applied to the tile's place in the band: a
  // band stepping down the slope keeps it.
  const glm::mat4& m = transform().localToWorldMatrix();
  const glm::vec4 at(m[0].x, m[1].x, m[2].x, m[3].x);
  if (tileXSerial_ != bandSerial_ || tileX_.size() != cliffList.size() || tileXAt_ != at) {
    tileX_.clear();
    for (size_t k = 0; k < cliffList.size(); ++k)
      tileX_.push_back({cliffList[k]->transform().position().x, static_cast<int>(k)});
    std::sort(tileX_.begin(), tileX_.end(),
              [](const TileX& a, const TileX& b) { return a.x < b.x || (a.x == b.x && a.k < b.k); });
    tileXSerial_ = bandSerial_;
    tileXAt_ = at;
  }
  if (tileX_.empty()) return -1;
  // The nearest lie on either side of where x would go; distances only grow away from it, so every tile
  // as near as the nearest stands next to that place. The first grown of them wins.
  const size_t p = static_cast<size_t>(
      std::lower_bound(tileX_.begin(), tileX_.end(), x, [](const TileX& t, float v) { return t.x < v; }) -
      tileX_.begin());
  float best = p < tileX_.size() ? std::fabs(tileX_[p].x - x) : std::fabs(tileX_[p - 1].x - x);
  if (p > 0) best = std::min(best, std::fabs(tileX_[p - 1].x - x));
  int nearest = static_cast<int>(cliffList.size());
  for (size_t i = p; i < tileX_.size() && std::fabs(tileX_[i].x - x) == best; ++i)
    nearest = std::min(nearest, tileX_[i].k);
  for (size_t i = p; i-- > 0 && std::fabs(tileX_[i].x - x) == best;) nearest = std::min(nearest, tileX_[i].k);
  return nearest;
}

bool CliffController::CheckCollide(glm::vec2 treePos) const {
  const int k = NearestTile(treePos.x);
  if (k < 0) return false;
  const glm::vec3 tile = cliffList[k]->transform().position();
  if (!(std::fabs(tile.x - treePos.x) < gridSize * TREE_SIDE_TILES)) return false;
  const float foot = tile.y + gridSize * static_cast<float>(2 - cliffList[k]->size);
  const float top = tile.y + gridSize * TREE_TOP_TILES;
  return treePos.y > foot && treePos.y < top;
}

void CliffController::OnTriggerEnter(Collider2D& other) {
  // Only the skier goes over the edge; a deer or a yeti touching the lip leaves the skier alone.
  if (other.gameObject().layer != GameLayers::Player()) return;
  const int k = NearestTile(other.transform().position().x);
  if (k < 0) return;
  const int rank = cliffList[k]->size;
  const int drop = rank < MIN_FALL_RANK ? 1 : rank;
  if (Player* player = Player::Instance()) player->HitCliff(gridSize * static_cast<float>(drop));
}

void CliffController::RecycleCliff() {
  for (auto it = cliffList.rbegin(); it != cliffList.rend(); ++it) ObjectPool::Recycle((*it)->gameObject());
  cliffList.clear();
  ++bandSerial_;
  rows_.clear();
  for (auto& column : grid) column.fill(nullptr);
  ObjectPool::Recycle(gameObject());
}

void CliffController::RemapReferences(const CloneMap& map) {
  map.Remap(topLip);
  map.Remap(obstacleObject);
  // A copy grows its own band.
  cliffList.clear();
  ++bandSerial_;
  rows_.clear();
  grid.clear();
}

}  // namespace fl
