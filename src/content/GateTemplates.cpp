#include "content/GateTemplates.h"

#include "content/GameArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPoolExtensions.h"
#include "race/FlagIndicator.h"
#include "race/GateShape.h"
#include "race/Pole.h"
#include "world/ZDepthStatic.h"

namespace fl {

namespace {

// The flags' own colours, which the arrow borrows.
constexpr glm::vec4 RED_FLAG{0.878f, 0.196f, 0.169f, 1.0f};
constexpr glm::vec4 BLUE_FLAG{0.165f, 0.388f, 0.831f, 1.0f};
// Where the middle of a flag's cloth is from the foot of its pole, world units.
constexpr float SHAPE_ACROSS = 0.33f;
constexpr float SHAPE_UP = 1.2f;

Material LineMaterial(const ArtLibrary& art, std::string_view tile) {
  Material m;
  m.SetTexture(Material::MAIN_TEX, art.Get(tile));
  m.SetTextureScale(Material::MAIN_TEX,
                    {GateTemplates::FINISH_LINE_WIDTH / GameArt::FINISH_TILE_UNITS, 1.0f});
  return m;
}

SceneObject& Flag(Scene& scene, const ArtLibrary& art, const char* name, FlagColour colour,
                  std::string_view norm, std::string_view normDown, std::string_view tut,
                  std::string_view tutDown) {
  SceneObject& flag = scene.CreateTemplate(name);
  flag.AddComponent<SpriteRenderer>(art.Get(norm));
  flag.AddComponent<ZDepthStatic>();
  Pole& pole = flag.AddComponent<Pole>();
  pole.colour = colour;
  pole.normSprite = art.Get(norm);
  pole.normDownSprite = art.Get(normDown);
  pole.tutSprite = art.Get(tut);
  pole.tutDownSprite = art.Get(tutDown);
  pole.defaultSprite = pole.normSprite;
  pole.downSprite = pole.normDownSprite;
  // The shape on the cloth, which hangs on the pole's right for a red flag and its left for a blue one;
  // a little nearer than the flag so it draws over it.
  SceneObject& shape = scene.CreateObject("Shape", &flag.transform());
  const float side = colour == FlagColour::blue ? -1.0f : 1.0f;
  shape.transform().SetLocalPosition({side * SHAPE_ACROSS, SHAPE_UP, -0.01f});
  auto& shapeSprite = shape.AddComponent<SpriteRenderer>(art.Get(GameArt::GATE_SHAPE));
  shapeSprite.flipX = colour == FlagColour::blue;
  GateShape& marker = shape.AddComponent<GateShape>();
  marker.pole = &pole;
  marker.renderer = &shapeSprite;
  return flag;
}

}  // namespace

GateTemplates GateTemplates::Build(Scene& scene, const ArtLibrary& art) {
  GateTemplates t;
  t.redPole = &Flag(scene, art, "Red Flag", FlagColour::red, GameArt::GATE_NORM_RED,
                    GameArt::GATE_NORM_RED_DOWN, GameArt::GATE_TUT_RED, GameArt::GATE_TUT_RED_DOWN);
  t.bluePole = &Flag(scene, art, "Blue Flag", FlagColour::blue, GameArt::GATE_NORM_BLUE,
                     GameArt::GATE_NORM_BLUE_DOWN, GameArt::GATE_TUT_BLUE, GameArt::GATE_TUT_BLUE_DOWN);

  // The finish: the arch on the course and the line across the whole slope, chequered on a story or
  // challenge run and green dashes where an endless run adds time.
  SceneObject& finish = scene.CreateTemplate("Finish Line");
  finish.AddComponent<SpriteRenderer>(art.Get(GameArt::FINISH_BANNER));
  finish.AddComponent<ZDepthStatic>();
  SceneObject& line = scene.CreateObject("Line", &finish.transform());
  line.transform().SetLocalPosition({0.0f, 0.0f, 0.05f});
  line.transform().SetLocalScale({FINISH_LINE_WIDTH / GameArt::FINISH_TILE_UNITS, 1.0f, 1.0f});
  auto& lineRenderer = line.AddComponent<SpriteRenderer>(art.Get(GameArt::FINISH_LINE_REGULAR));
  Pole& pole = finish.AddComponent<Pole>();
  pole.colour = FlagColour::finish;
  pole.finishLine = &lineRenderer;
  pole.regualarLineMat = LineMaterial(art, GameArt::FINISH_LINE_REGULAR);
  pole.endlessLineMat = LineMaterial(art, GameArt::FINISH_LINE_ENDLESS);
  lineRenderer.SetMaterial(pole.regualarLineMat);
  for (Pole::SpriteRef* look : {&pole.normSprite, &pole.normDownSprite, &pole.tutSprite, &pole.tutDownSprite,
                                &pole.defaultSprite, &pole.downSprite}) {
    *look = art.Get(GameArt::FINISH_BANNER);
  }
  t.finishPole = &finish;

  ObjectPoolExtensions::CreatePool(*t.redPole, POOL_SIZE);
  ObjectPoolExtensions::CreatePool(*t.bluePole, POOL_SIZE);
  ObjectPoolExtensions::CreatePool(*t.finishPole, 2);
  return t;
}

FlagIndicator& GateTemplates::BuildArrow(Scene& scene, const ArtLibrary& art, Transform* parent) {
  SceneObject& arrow = scene.CreateObject("Next Gate Arrow", parent);
  arrow.transform().SetPosition(FlagIndicator::PARKED);
  auto& sprite = arrow.AddComponent<SpriteRenderer>(art.Get(GameArt::GATE_ARROW));
  // Over the gates and the skier.
  sprite.sortingOrder = 10;
  FlagIndicator& indicator = arrow.AddComponent<FlagIndicator>();
  indicator.spriteRenderer = &sprite;
  // The gate's shape rides on the arrow, upright whichever way the arrow turns.
  SceneObject& shape = scene.CreateObject("Shape", &arrow.transform());
  shape.transform().SetLocalPosition({0.0f, 0.0f, -0.01f});
  auto& shapeSprite = shape.AddComponent<SpriteRenderer>(art.Get(GameArt::GATE_SHAPE));
  shapeSprite.sortingOrder = 11;
  shapeSprite.SetEnabled(false);
  indicator.shapeRenderer = &shapeSprite;
  indicator.redFlagColour = RED_FLAG;
  indicator.blueFlagColour = BLUE_FLAG;
  return indicator;
}

}  // namespace fl
