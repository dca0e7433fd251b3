#include "content/SlopeArt.h"

#include <string>

#include "content/GameArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "hazards/Billboard.h"
#include "hazards/Blimp.h"
#include "world/SnowDetail.h"
#include "world/ZDepth.h"

namespace fl {

namespace {

// The billboard stands on the feet of its posts (the picture's bottom 12 of 192 pixels is their shadow).
constexpr glm::vec2 BILLBOARD_SIZE{SlopeArt::BILLBOARD_WIDTH, SlopeArt::BILLBOARD_WIDTH * 192.0f / 256.0f};
constexpr glm::vec2 BILLBOARD_FEET{0.5f, 12.0f / 192.0f};
constexpr glm::vec2 BLIMP_SIZE{SlopeArt::BLIMP_LENGTH, SlopeArt::BLIMP_LENGTH * 112.0f / 256.0f};
// The shadow is a little smaller than the envelope: the sun is high.
constexpr float BLIMP_SHADOW_SCALE = 0.85f;
constexpr float RAIN_UNITS = 1.0f;

std::string Defaced(std::string_view advert) {
  return std::string(advert) + "_defaced";
}

}  // namespace

void SlopeArt::AddArt(ArtLibrary& art) {
  for (std::string_view advert : BILLBOARDS) {
    art.AddSvg(std::string(advert), "billboard/" + std::string(advert) + ".svg", BILLBOARD_SIZE,
               BILLBOARD_FEET);
    art.AddSvg(Defaced(advert), "billboard/" + Defaced(advert) + ".svg", BILLBOARD_SIZE, BILLBOARD_FEET);
  }
  art.AddSvg(std::string(BLIMP), std::string(BLIMP) + ".svg", BLIMP_SIZE);
  art.AddSvg(std::string(BLIMP_SHADOW), std::string(BLIMP_SHADOW) + ".svg", BLIMP_SIZE * BLIMP_SHADOW_SCALE);
  art.AddSvg(std::string(RAIN), std::string(RAIN) + ".svg", RAIN_UNITS);
  // The groomed tile is the game's own; the others are the same size.
  for (std::string_view look : SNOW_LOOKS)
    if (look != GameArt::SNOW_TILE)
      art.AddSvg(std::string(look), std::string(look) + ".svg", GameArt::SNOW_TILE_UNITS);
}

SlopeArt::Props SlopeArt::Build(Scene& scene, const ArtLibrary& art, Transform& gameRoot, SceneObject& snow) {
  Props props;

  SceneObject& board = scene.CreateObject("Billboard", &gameRoot);
  board.transform().SetPosition(Blimp::PARKED);
  board.AddComponent<SpriteRenderer>(art.Get(Defaced(BILLBOARDS[0])));
  // It stands on the slope: lower things draw in front of it.
  board.AddComponent<ZDepth>();
  Billboard& billboard = board.AddComponent<Billboard>();
  for (std::string_view advert : BILLBOARDS) {
    billboard.billboardSprites.push_back(art.Get(advert));
    billboard.defacedBillboardSprites.push_back(art.Get(Defaced(advert)));
  }
  props.billboard = &billboard;

  SceneObject& blimpObject = scene.CreateObject("Blimp", &gameRoot);
  blimpObject.transform().SetPosition(Blimp::PARKED);
  SceneObject& envelope = scene.CreateObject("Envelope", &blimpObject.transform());
  envelope.AddComponent<SpriteRenderer>(art.Get(BLIMP));
  SceneObject& shade = scene.CreateObject("Blimp Shadow", &blimpObject.transform());
  shade.AddComponent<SpriteRenderer>(art.Get(BLIMP_SHADOW));
  Blimp& blimp = blimpObject.AddComponent<Blimp>();
  blimp.body = &envelope.transform();
  blimp.shadow = &shade.transform();
  props.blimp = &blimp;

  SnowDetail& detail = snow.AddComponent<SnowDetail>();
  detail.snowRenderer = snow.GetComponent<SpriteRenderer>();
  for (size_t i = 0; i < std::size(SNOW_LOOKS); ++i)
    detail.depthLooks.push_back({SNOW_LOOK_FIRST_RUNS[i], art.Get(SNOW_LOOKS[i])});
  // The volcano's ash-blown slopes are packed by its wind; the endless run is fresh powder all the way.
  detail.challengeTile = art.Get(SNOW_LOOKS[2]);
  detail.endlessTile = art.Get(SNOW_LOOKS[1]);
  props.snow = &detail;
  return props;
}

void SlopeArt::DressRain(ParticleSystem& rain, const ArtLibrary& art) {
  rain.material()->SetTexture(Material::MAIN_TEX, art.Get(RAIN));
  // Seen from above, rain comes down all over the view at once: the sheets are born on a disc as big as
  // the screen around the middle of the view, just below the skier.
  rain.transform().SetLocalPosition({0.0f, -2.0f, -0.5f});
  rain.shapeRadius = 13.0f;
  rain.spreadAngle = 6.0f;
  // Faster than a racing skier, so it still falls down the view when the skier is flat out.
  rain.startSpeed = {20.0f, 28.0f};
  rain.startLifetime = {1.2f, 1.6f};
  rain.startSize = {4.0f, 6.0f};
  rain.startColor = {0.50f, 0.58f, 0.74f, 0.8f};
  rain.endColor = {0.50f, 0.58f, 0.74f, 0.35f};
  rain.maxParticles = 200;
}

}  // namespace fl
