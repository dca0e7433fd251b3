#pragma once
// The faint trail of snow marks down the course ahead of the skier, along the line through the gates,
// drawn under everything else. Each frame marks are laid one unit of height apart down to 15 units below
// the camera and those more than 15 units above it go back to their pool (200 marks, made when the maker
// wakes), so the trail is laid and recycled as the camera moves and nothing is made during a run.
//
// The line runs from gate to gate one unit to the side each flag is passed on (left of a red flag's x,
// right of a blue one's); past the last gate of a story or challenge run it goes straight down from it,
// and on the endless mountain it waits for the next batch of gates. Each mark is shifted by a whole unit,
// 0 or 1 to the left, drawn from the maker's own generator so the trail never disturbs the game's random
// sequence.

#include <cstdint>
#include <vector>

#include "foundation/Singleton.h"

namespace fl {

class SceneObject;
class Transform;

class PathMaker : public Singleton<PathMaker> {
 public:
  static constexpr const char* TypeName = "PathMaker";
  static constexpr int POOL_SIZE = 200;
  // Marks are laid and kept this far either side of the camera.
  static constexpr float REACH = 15.0f;
  // Depth of the marks: behind every object of the slope, in front of the snow.
  static constexpr float MARK_Z = 50.0f;

  Transform* gameRoot = nullptr;            // authored: the marks' parent
  SceneObject* pathTileTemplate = nullptr;  // authored
  // The marks laid, top first.
  std::vector<SceneObject*> tileList;
  // Height of the next mark, and x of the last one.
  float currentYVal = 15.0f;
  float currentXVal = 0.0f;

  // Empties the trail and starts it again 15 units above the run's start point.
  void ResetPath();
  // Lays and recycles the marks for a camera at height cameraY (what each frame does).
  void Step(float cameraY);
  // The line's x at height y (which lies above the last gate).
  float LineX(float y) const;

  void Awake() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  int Jitter();
  uint32_t dice_ = 0x7A11u;
};

// One mark of the trail: it shows one of its pictures, chosen when it first starts (a pooled mark keeps it).
class PathTile : public Component {
 public:
  std::vector<std::shared_ptr<const class Sprite>> spriteArray;
  void Start() override;
};

}  // namespace fl
