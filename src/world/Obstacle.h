#pragma once
// Everything on the race slope that is not a gate flag: trees, rocks, cliff bodies, deer, bear traps and
// patches of ice and deep snow. One component carries the behaviour of all of them; the flags set on each
// template say which kind an instance is. A tree is solid and a tree; a patch of ice is only icy.
//
// Obstacles live in pools and are set up again each time they are taken out (OnEnable): patches lie under
// everything, trees draw whether they hold birds, traps open.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace fl {

class BoxCollider2D;
class Collider2D;
class SceneObject;
class Sprite;
class ZDepthStatic;

class Obstacle : public Component {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  // Birds a tree may hold: a draw from BIRD_DRAW_MIN to BIRD_DRAW_MAX gives 2 or 3 birds on those numbers.
  static constexpr int BIRD_DRAW_MIN = 2;
  static constexpr int BIRD_DRAW_MAX = 59;
  // A sprung trap lets go of its spot once the skier is this far away (squared).
  static constexpr float TRAP_REARM_DISTANCE_SQ = 50.0f;
  // The trap pins the skier this far above itself.
  static constexpr float TRAP_HOLD_OFFSET = 1.5f;

  // Authored on each template.
  bool isSolid = false;
  bool isDear = false;
  bool isCliff = false;
  bool isIcy = false;
  bool isDeep = false;
  bool isTree = false;
  bool isTrap = false;
  SpriteRef trapSprite1;  // the open trap
  SpriteRef trapSprite2;  // the sprung trap
  SceneObject* birdTemplate = nullptr;

  // Found when the obstacle is created.
  ZDepthStatic* zDepth = nullptr;
  BoxCollider2D* box = nullptr;  // a tree's trunk, switched on where the course generator places it

  // Set at run time.
  int birdNumber = 0;
  float birdDist = 0.0f;
  bool spawning = false;

  // Starts the release of this tree's birds, when the tree is active and enabled.
  void SendBirds();

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(Collider2D& other) override;
  void OnTriggerExit(Collider2D& other) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  // A copy made fresh for an empty pool is switched on before it is put in its place; its first frame
  // lays it on the snow again where it was put.
  void Start() override;
  void LieOnTheSnow();
  Sequence ReleaseBirds();
  Sequence RearmTrap();
  void SpringTrap();
  void ShowTrapSprite(const SpriteRef& sprite);
};

}  // namespace fl
