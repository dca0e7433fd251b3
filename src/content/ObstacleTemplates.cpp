#include "content/ObstacleTemplates.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/GameArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"
#include "hazards/Bird.h"
#include "world/ContrastLook.h"
#include "world/Obstacle.h"
#include "world/RecycleOnLeaveScreen.h"
#include "world/ZDepthStatic.h"

namespace fl {

namespace {

// One kind of tree: its picture, how tall it stands and where its trunk meets the snow (the tree's place
// on the slope, as a fraction of the picture from its left and from its bottom).
struct TreeArt {
  std::string_view name;
  float height;
  glm::vec2 foot;
};

constexpr float TREE_HEIGHT = 3.3f;
constexpr float FOOT_Y = 7.0f / 96.0f;

// The story and endless mountains' four trees, in the order the course generator pools them.
constexpr TreeArt TREES[] = {
    {"tree_pine", 3.4f, {0.5f, FOOT_Y}},
    {"tree_fir", TREE_HEIGHT, {0.5f, FOOT_Y}},
    {"tree_spruce", 3.1f, {0.5f, FOOT_Y}},
    {"tree_small", 2.1f, {0.5f, 6.0f / 72.0f}},
};
// The story's strange tree: dead, twisted and glowing where a tree should be green.
constexpr TreeArt STRANGE_TREE{"tree_strange", 3.4f, {34.0f / 72.0f, FOOT_Y}};
// The challenge mountain's trees, bent and broken by its wind.
constexpr TreeArt GNARLY_TREES[] = {
    {"gnarly_1", TREE_HEIGHT, {32.0f / 72.0f, FOOT_Y}},
    {"gnarly_2", TREE_HEIGHT, {35.0f / 72.0f, FOOT_Y}},
    {"gnarly_3", TREE_HEIGHT, {34.0f / 72.0f, FOOT_Y}},
    {"gnarly_4", 3.0f, {29.5f / 72.0f, FOOT_Y}},
};

constexpr std::string_view ICE = "ice_patch";
constexpr std::string_view DEEP = "deep_snow";
// The patches' high-contrast pictures: their names with this after them.
constexpr std::string_view CONTRAST = "_contrast";
constexpr std::string_view TRAP_OPEN = "trap_open";
constexpr std::string_view TRAP_SPRUNG = "trap_sprung";
constexpr std::string_view BIRD = "bird_flap";
// The wing-beat's three pictures: raised, spread, pushed down.
constexpr std::string_view BIRD_FRAMES[] = {"bird_flap_up", "bird_flap", "bird_flap_down"};
// The bird's shadow on the snow, well below it as it climbs.
constexpr float BIRD_SHADOW_SCALE = 0.45f;

constexpr glm::vec2 ICE_SIZE{5.0f, 3.5f};
constexpr glm::vec2 DEEP_SIZE{6.0f, 6.0f * 120.0f / 176.0f};
constexpr float TRAP_WIDTH = 1.4f;
constexpr float BIRD_HEIGHT = 0.5f;

// Only the trunk is solid: a skier brushing the branches skis on.
constexpr glm::vec2 TRUNK_SIZE{0.4f, 0.35f};
constexpr glm::vec2 SMALL_TRUNK_SIZE{0.3f, 0.3f};
constexpr float TRUNK_RISE = 0.15f;
// The jaws, a little inside the drawn ring.
constexpr glm::vec2 TRAP_SIZE{1.0f, 0.5f};
// A patch counts a little inside its drawn edge, so a ski on the rim is not yet on it.
constexpr float PATCH_INSET = 0.9f;
constexpr int PATCH_OUTLINE_CORNERS = 12;

// Birds come out three at a time at most and go back to the pool once the skier has left them behind;
// enough ready in the pool for the flocks of the trees in view, so a flush never makes new ones.
constexpr int BIRD_POOL_SIZE = 16;

std::string File(std::string_view name) {
  return std::string(name) + ".svg";
}

// An oval outline of the patch's drawn size.
std::vector<glm::vec2> PatchOutline(glm::vec2 size) {
  std::vector<glm::vec2> points;
  const glm::vec2 radius = size * 0.5f * PATCH_INSET;
  for (int i = 0; i < PATCH_OUTLINE_CORNERS; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(PATCH_OUTLINE_CORNERS);
    points.emplace_back(radius.x * std::cos(a), radius.y * std::sin(a));
  }
  return points;
}

SceneObject& BirdTemplate(Scene& scene, const ArtLibrary& art) {
  SceneObject& bird = scene.CreateTemplate("Bird");
  SpriteRenderer& renderer = bird.AddComponent<SpriteRenderer>(art.Get(BIRD));
  SceneObject& shadow = scene.CreateObject("Shadow", &bird.transform());
  shadow.transform().SetLocalScale({BIRD_SHADOW_SCALE, BIRD_SHADOW_SCALE, 1.0f});
  SpriteRenderer& shade = shadow.AddComponent<SpriteRenderer>(art.Get(GameArt::SHADOW));
  shade.color = {1.0f, 1.0f, 1.0f, 0.5f};
  Bird& b = bird.AddComponent<Bird>();
  for (std::string_view frame : BIRD_FRAMES) b.spriteArray.push_back(art.Get(frame));
  b.spriteRenderer = &renderer;
  b.shadow = &shadow.transform();
  ObjectPool::CreatePool(&bird, BIRD_POOL_SIZE);
  return bird;
}

// A solid tree that can hold birds. A pooled tree's trunk starts switched off: the course generator
// switches it on where it places the tree, after the overlap pass has had its say.
Obstacle& Tree(Scene& scene, const ArtLibrary& art, const TreeArt& kind, SceneObject& bird, bool trunkOn) {
  SceneObject& tree = scene.CreateTemplate(std::string(kind.name));
  tree.AddComponent<SpriteRenderer>(art.Get(kind.name));
  auto& trunk = tree.AddComponent<BoxCollider2D>();
  trunk.isTrigger = true;
  trunk.size = kind.height < TREE_HEIGHT * 0.75f ? SMALL_TRUNK_SIZE : TRUNK_SIZE;
  trunk.offset = {0.0f, TRUNK_RISE};
  trunk.SetEnabled(trunkOn);
  tree.AddComponent<ZDepthStatic>();
  Obstacle& obstacle = tree.AddComponent<Obstacle>();
  obstacle.isSolid = true;
  obstacle.isTree = true;
  obstacle.birdTemplate = &bird;
  return obstacle;
}

Obstacle& Patch(Scene& scene, const ArtLibrary& art, std::string_view name, glm::vec2 size, bool icy) {
  SceneObject& patch = scene.CreateTemplate(std::string(name));
  // No depth by height: a patch lies flat under everything on the slope.
  auto& picture = patch.AddComponent<SpriteRenderer>(art.Get(name));
  ContrastLook& look = patch.AddComponent<ContrastLook>();
  look.renderer = &picture;
  look.usual = art.Get(name);
  look.contrast = art.Get(std::string(name).append(CONTRAST));
  auto& outline = patch.AddComponent<PolygonCollider2D>();
  outline.isTrigger = true;
  outline.points = PatchOutline(size);
  Obstacle& obstacle = patch.AddComponent<Obstacle>();
  obstacle.isIcy = icy;
  obstacle.isDeep = !icy;
  return obstacle;
}

Obstacle& BearTrap(Scene& scene, const ArtLibrary& art) {
  SceneObject& trap = scene.CreateTemplate("Bear Trap");
  trap.AddComponent<SpriteRenderer>(art.Get(TRAP_OPEN));
  auto& jaws = trap.AddComponent<BoxCollider2D>();
  jaws.isTrigger = true;
  jaws.size = TRAP_SIZE;
  // Open, the trap lies on the snow under the skier; only when it springs does it take its depth by
  // height, so its own depth is refreshed by the trap and never at start.
  trap.AddComponent<ZDepthStatic>().SetEnabled(false);
  Obstacle& obstacle = trap.AddComponent<Obstacle>();
  obstacle.isSolid = true;
  obstacle.isTrap = true;
  obstacle.trapSprite1 = art.Get(TRAP_OPEN);
  obstacle.trapSprite2 = art.Get(TRAP_SPRUNG);
  return obstacle;
}

}  // namespace

void ObstacleTemplates::AddArt(ArtLibrary& art) {
  for (const TreeArt& t : TREES) art.AddSvg(std::string(t.name), File(t.name), t.height, t.foot);
  art.AddSvg(std::string(STRANGE_TREE.name), File(STRANGE_TREE.name), STRANGE_TREE.height, STRANGE_TREE.foot);
  for (const TreeArt& t : GNARLY_TREES) art.AddSvg(std::string(t.name), File(t.name), t.height, t.foot);
  art.AddSvg(std::string(ICE), File(ICE), ICE_SIZE);
  art.AddSvg(std::string(DEEP), File(DEEP), DEEP_SIZE);
  for (std::string_view patch : {ICE, DEEP}) {
    const std::string contrast = std::string(patch).append(CONTRAST);
    art.AddSvg(contrast, File(contrast), patch == ICE ? ICE_SIZE : DEEP_SIZE);
  }
  const float trapHeight = TRAP_WIDTH * 64.0f / 96.0f;
  art.AddSvg(std::string(TRAP_OPEN), File(TRAP_OPEN), trapHeight);
  art.AddSvg(std::string(TRAP_SPRUNG), File(TRAP_SPRUNG), trapHeight);
  for (std::string_view frame : BIRD_FRAMES) art.AddSvg(std::string(frame), File(frame), BIRD_HEIGHT);
}

ObstacleTemplates ObstacleTemplates::Build(Scene& scene, const ArtLibrary& art) {
  ObstacleTemplates t;
  SceneObject& bird = BirdTemplate(scene, art);
  for (const TreeArt& kind : TREES) t.trees.push_back(&Tree(scene, art, kind, bird, false));
  // The strange tree is set down as it is, so its trunk is solid from the start; it keeps the depth it is
  // placed at rather than sorting by height.
  Obstacle& strange = Tree(scene, art, STRANGE_TREE, bird, true);
  strange.gameObject().GetComponent<ZDepthStatic>()->SetEnabled(false);
  t.trees.push_back(&strange);
  for (const TreeArt& kind : GNARLY_TREES) t.gnarlyTrees.push_back(&Tree(scene, art, kind, bird, false));
  t.icySnow = &Patch(scene, art, ICE, ICE_SIZE, true);
  t.deepSnow = &Patch(scene, art, DEEP, DEEP_SIZE, false);
  t.bearTrap = &BearTrap(scene, art);

  // Registered now, so every tree and patch that leaves the slope goes back for the next run.
  for (Obstacle* o : t.trees) ObjectPool::CreatePool(&o->gameObject(), 0);
  for (Obstacle* o : t.gnarlyTrees) ObjectPool::CreatePool(&o->gameObject(), 0);
  for (Obstacle* o : {t.icySnow, t.deepSnow, t.bearTrap}) ObjectPool::CreatePool(&o->gameObject(), 0);
  return t;
}

}  // namespace fl
