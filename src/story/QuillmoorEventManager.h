#pragma once
// The clue hunt: picture clues lying in the snow near the start of some story runs, from an authored
// list of which run shows which picture and where, relative to the run's start. They are put down when a
// story run is set up or reached and all picked up when the race is left for the map; reaching the next
// run leaves the last run's clues where they lie.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "foundation/Singleton.h"

namespace fl {

class SceneObject;
class Transform;

struct ClueDef {
  int level = 0;           // the story run
  glm::vec2 offset{0.0f};  // from the run's start point, world units
  SpriteRef graphic;
};

class QuillmoorEventManager : public Singleton<QuillmoorEventManager> {
 public:
  static constexpr const char* TypeName = "QuillmoorEventManager";
  // Clues that can lie on the slope at once.
  static constexpr int POOL_SIZE = 10;

  SceneObject* clueTemplate = nullptr;  // a QuillmoorClue template (authored)
  std::vector<ClueDef> clues;           // authored
  Transform* clueParent = nullptr;      // where the clues lie: the slope's root (authored)
  // The depth the clues lie at: on the snow, under everything that stands on it (authored).
  float clueDepth = 90.0f;

  void Awake() override;
  // A story run was set up or reached, starting at (startPoint_x, startPoint_y).
  void NextLevel(int level, float startPoint_x, float startPoint_y);
  // The race was left for the map: every clue goes back.
  void ClearClues();

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace fl
