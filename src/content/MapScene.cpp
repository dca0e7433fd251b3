#include "content/MapScene.h"

#include <string>

#include "cameras/CameraRigMap.h"
#include "cameras/ColorCorrectionManager.h"
#include "cameras/MapCameraTarget.h"
#include "content/GameScene.h"
#include "content/MapArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/MapButton.h"
#include "frontend/MapLevelButton.h"
#include "frontend/MapLine.h"
#include "frontend/SceneManager.h"
#include "world/CliffTile.h"
#include "world/GameLayers.h"
#include "world/MapSpawner.h"
#include "world/MountainController.h"
#include "world/RandomSprite.h"

namespace fl {

namespace {

// The run button's badge and its number, in world units of the map.
constexpr float BUTTON_UNITS = 24.0f;
constexpr int NUMBER_SIZE = 10;
// The race's cliff tiles are a tenth of the map's cliff cells; a tile's picture hangs from its left edge,
// the map places tiles by their centres.
constexpr float CLIFF_TILE_SCALE = 10.0f;
constexpr float HALF_RACE_TILE = 0.165f;
// The backdrop's layers, back to front in z (larger is farther); the sky's own z is the controller's.
constexpr float LAYER1_Z = 2.0f;
constexpr float LAYER2_Z = 3.0f;
constexpr float LAYER3_Z = 4.0f;
constexpr float LAYER4_Z = 5.0f;
// The summit's picture reaches 40 units below the top of the map, its snow meeting the map's.
constexpr float SUMMIT_BASE_Y = -40.0f;
// The sky hangs this far above its transform, which the controller slides with the view.
constexpr float SKY_RAISE = 240.0f;
constexpr float BACKDROP_SCALE = 2.0f;
constexpr float SKY_SCALE = 10.0f;
// The mountain's name over the summit, above the first run where the view opens at the top of the map, in
// map units; its height on the summit's layer.
constexpr glm::vec2 NAME_SIZE{120.0f, 20.0f};
constexpr float NAME_ABOVE_SUMMIT_BASE = 117.0f;
// The crater on the challenge summit, and where the smoke leaves it.
constexpr glm::vec3 VOLCANO_LIP_AT{1.0f, 63.0f, LAYER1_Z - 0.05f};
constexpr glm::vec3 VOLCANO_SMOKE_AT{1.0f, 64.0f, LAYER1_Z - 0.1f};
// Reference resolution of the map's screen notice.
constexpr glm::vec2 REFERENCE{1080.0f, 1920.0f};
constexpr int NOTICE_FONT = 56;
constexpr glm::vec4 NOTICE_BAND{0.08f, 0.10f, 0.16f, 0.88f};

SceneObject& ScreenEdge(Scene& scene, const char* name, Transform& rig) {
  SceneObject& bar = scene.CreateObject(name, &rig);
  bar.layer = GameLayers::ScreenEdge();
  bar.AddComponent<BoxCollider2D>().isTrigger = true;
  return bar;
}

SpriteRenderer& Picture(Scene& scene, const char* name, Transform& parent, const SpriteRef& sprite,
                        glm::vec3 at, float scale) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale({scale, scale, 1.0f});
  return o.AddComponent<SpriteRenderer>(sprite);
}

SceneObject& RunButtonTemplate(Scene& scene, const ArtLibrary& art) {
  SceneObject& b = scene.CreateTemplate("Map Run Button");
  auto& rect = b.AddComponent<RectTransform>();
  rect.sizeDelta = {BUTTON_UNITS, BUTTON_UNITS};
  b.AddComponent<ui::Image>(art.Get(MapArt::BUTTON));
  MapButton& button = b.AddComponent<MapButton>();
  // The button's tint says how far the player has got; a locked run is not dimmed twice.
  button.colors.disabledColor = glm::vec4(1.0f);
  auto& number = scene.CreateObject("Number", &b.transform()).AddComponent<RectTransform>();
  number.Stretch();
  // The badge's shadow sits low: the number rides on its face.
  number.anchoredPosition = {0.0f, 0.6f};
  Text& label = number.gameObject().AddComponent<Text>("1", NUMBER_SIZE);
  label.fontStyle = FontStyle::Bold;
  label.alignment = HorizontalAlign::Center;
  label.verticalAlignment = VerticalAlign::Middle;
  label.wrap = false;
  label.color = MapScene::NUMBER_INK;
  label.raycastTarget = false;

  MapLevelButton& level = b.AddComponent<MapLevelButton>();
  level.normalSprite = art.Get(MapArt::BUTTON);
  level.hardSprite = art.Get(MapArt::BUTTON_HARD);
  level.skullSprite = art.Get(MapArt::BUTTON_SKULL);
  level.activeColour = MapScene::ACTIVE;
  level.completeColour = MapScene::COMPLETE;
  level.inactiveColour = MapScene::INACTIVE;
  level.hardActiveColour = MapScene::HARD_ACTIVE;
  level.hardCompleteColour = MapScene::HARD_COMPLETE;
  level.hardInactiveColour = MapScene::HARD_INACTIVE;
  level.perfectColour = MapScene::PERFECT;
  level.challengeOpenColour = MapScene::CHALLENGE_OPEN;
  level.challengeEasyColour = MapScene::CHALLENGE_EASY;
  level.challengeHardColour = MapScene::CHALLENGE_HARD;
  level.challengeInactiveColour = MapScene::CHALLENGE_INACTIVE;
  return b;
}

SceneObject& LineTemplate(Scene& scene, const ArtLibrary& art) {
  SceneObject& l = scene.CreateTemplate("Map Line");
  l.AddComponent<SpriteRenderer>(art.Get(MapArt::LINE));
  MapLine& line = l.AddComponent<MapLine>();
  line.activeColour = MapScene::LINE_ACTIVE;
  line.inactiveColour = MapScene::LINE_INACTIVE;
  line.challengeActiveColour = MapScene::LINE_CHALLENGE_ACTIVE;
  line.challengeInactiveColour = MapScene::LINE_CHALLENGE_INACTIVE;
  return l;
}

SceneObject& TreeTemplate(Scene& scene, const ArtLibrary& art) {
  SceneObject& t = scene.CreateTemplate("Map Tree");
  t.AddComponent<SpriteRenderer>(art.Get(MapArt::TreeName(1, false)));
  RandomSprite& sprite = t.AddComponent<RandomSprite>();
  for (int i = 1; i <= MapArt::TREE_PICTURES; ++i) {
    sprite.spriteArray.push_back(art.Get(MapArt::TreeName(i, false)));
    sprite.challengeSpriteArray.push_back(art.Get(MapArt::TreeName(i, true)));
  }
  return t;
}

SceneObject& CliffTileTemplate(Scene& scene, const CliffTile* raceTile) {
  SceneObject& t = scene.CreateTemplate("Map Cliff Tile");
  t.transform().SetLocalScale({CLIFF_TILE_SCALE, CLIFF_TILE_SCALE, 1.0f});
  SceneObject& picture = scene.CreateObject("Picture", &t.transform());
  picture.transform().SetLocalPosition({-HALF_RACE_TILE, 0.0f, 0.0f});
  auto& renderer = picture.AddComponent<SpriteRenderer>();
  CliffTile& tile = t.AddComponent<CliffTile>();
  tile.spriteRenderer = &renderer;
  if (raceTile != nullptr) {
    // The very pictures the race's bands are made of.
    tile.cliffSprites = raceTile->cliffSprites;
    tile.darkCliffSprites = raceTile->darkCliffSprites;
    renderer.sprite = raceTile->cliffSprites[CliffTile::TILE_CODES - 1];
  }
  return t;
}

// The name of the mountain shown, on a canvas of its own in the map's world: it stands over the summit on
// every mountain (the endless mountain hides the run buttons' layer, not the backdrop) and scales with it.
void BuildName(Scene& scene, const ArtLibrary& art, Camera& camera, MountainController& m) {
  Canvas& canvas = Canvas::Create(scene, "Mountain Name", RenderMode::WorldSpace);
  canvas.transform().SetParent(m.mountainLayer1, false);
  canvas.worldCamera = &camera;
  canvas.rectTransform()->sizeDelta = {0.0f, 0.0f};
  auto& logo = scene.CreateObject("Logo Text", &canvas.transform()).AddComponent<RectTransform>();
  logo.sizeDelta = NAME_SIZE;
  logo.anchoredPosition = {0.0f, NAME_ABOVE_SUMMIT_BASE};
  m.nameText = art.Get(MapArt::NameArt("story"));
  m.challengeText = art.Get(MapArt::NameArt("challenge"));
  m.endlessText = art.Get(MapArt::NameArt("endless"));
  m.logoTextImage = &logo.gameObject().AddComponent<ui::Image>(m.nameText);
  m.logoTextImage->raycastTarget = false;
}

void BuildBackdrop(Scene& scene, const ArtLibrary& art, Transform& root, MountainController& m) {
  SceneObject& backdrop = scene.CreateObject("Mountain Backdrop", &root);
  Transform& b = backdrop.transform();
  auto layer = [&](const char* name, float y, float z) -> Transform& {
    SceneObject& o = scene.CreateObject(name, &b);
    o.transform().SetLocalPosition({0.0f, y, z});
    return o.transform();
  };
  m.mountainLayer1 = &layer("Mountain Layer 1", SUMMIT_BASE_Y, LAYER1_Z);
  m.mountainLayer2 = &layer("Mountain Layer 2", 0.0f, LAYER2_Z);
  m.mountainLayer3 = &layer("Mountain Layer 3", 0.0f, LAYER3_Z);
  m.mountainLayer4 = &layer("Mountain Layer 4", MountainController::LAYER4_RAISE, LAYER4_Z);
  m.sky = &layer("Sky", MountainController::SKY_DROP, MountainController::SKY_NEAR_Z);

  m.zenLayer1 = art.Get(MapArt::PeakName("story", 1));
  m.challengeLayer1 = art.Get(MapArt::PeakName("challenge", 1));
  m.endlessLayer1 = art.Get(MapArt::PeakName("endless", 1));
  m.zenLayer2 = art.Get(MapArt::PeakName("story", 2));
  m.challengeLayer2 = art.Get(MapArt::PeakName("challenge", 2));
  m.endlessLayer2 = art.Get(MapArt::PeakName("endless", 2));
  m.zenLayer3 = art.Get(MapArt::PeakName("story", 3));
  m.challengeLayer3 = art.Get(MapArt::PeakName("challenge", 3));
  m.endlessLayer3 = art.Get(MapArt::PeakName("endless", 3));
  m.zenSky = art.Get(MapArt::SkyName("story"));
  m.challengeSky = art.Get(MapArt::SkyName("challenge"));
  m.endlessSky = art.Get(MapArt::SkyName("endless"));

  m.mountainLayer1Image = &Picture(scene, "Summit", *m.mountainLayer1, m.zenLayer1, {}, BACKDROP_SCALE);
  m.mountainLayer2Image = &Picture(scene, "Near Ranges", *m.mountainLayer2, m.zenLayer2, {}, BACKDROP_SCALE);
  m.mountainLayer3Image = &Picture(scene, "Far Ranges", *m.mountainLayer3, m.zenLayer3, {}, BACKDROP_SCALE);
  Picture(scene, "Farthest Ranges", *m.mountainLayer4, art.Get(MapArt::PEAK_FAR), {}, BACKDROP_SCALE);
  m.skyImage = &Picture(scene, "Sky Picture", *m.sky, m.zenSky, {0.0f, SKY_RAISE, 0.0f}, SKY_SCALE);

  // Clouds drift in front of the sky, over the story mountain only.
  const glm::vec3 clouds[] = {{-120.0f, 300.0f, -0.5f}, {95.0f, 328.0f, -0.5f}, {10.0f, 372.0f, -0.5f}};
  const float cloudScale[] = {2.2f, 1.7f, 1.3f};
  for (int i = 0; i < 3; ++i) {
    m.clouds.push_back(&Picture(scene, "Cloud", *m.sky, art.Get(MapArt::CLOUD), clouds[i], cloudScale[i]));
  }

  // The challenge mountain's crater: its far lip, and the smoke rising out of it.
  SpriteRenderer& lip =
      Picture(scene, "Volcano Back Lip", b, art.Get(MapArt::VOLCANO_LIP), VOLCANO_LIP_AT, 1.0f);
  m.volcanoBackLip = &lip.gameObject();
  SceneObject& smoke = scene.CreateObject("Volcano Smoke", &b);
  smoke.transform().SetLocalPosition(VOLCANO_SMOKE_AT);
  ParticleSystem& emitter = smoke.AddComponent<ParticleSystem>();
  emitter.material()->SetTexture(Material::MAIN_TEX, art.Get(MapArt::SMOKE));
  emitter.playOnAwake = false;
  emitter.emissionRate = 10.0f;
  emitter.startLifetime = {4.0f, 6.0f};
  emitter.startSpeed = {5.0f, 9.0f};
  emitter.startSize = {5.0f, 8.0f};
  emitter.endSizeFactor = 4.0f;
  emitter.spreadAngle = 12.0f;
  emitter.shapeRadius = 3.0f;
  emitter.damping = 0.2f;
  emitter.gravity = {2.5f, 0.0f};
  emitter.startColor = {0.36f, 0.32f, 0.34f, 0.9f};
  emitter.endColor = {0.70f, 0.66f, 0.68f, 0.0f};
  emitter.maxParticles = 60;
  emitter.seed = 7;
  m.volcanoEmitter = &emitter;
}

void BuildNotice(Scene& scene, SceneObject& root, MapScene& map) {
  Canvas& canvas = Canvas::Create(scene, "Map Notice");
  canvas.transform().SetParent(&root.transform(), false);
  canvas.referenceResolution = REFERENCE;
  canvas.matchWidthOrHeight = 0.5f;
  auto& band = scene.CreateObject("Map Problem Band", &canvas.transform()).AddComponent<RectTransform>();
  band.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  band.sizeDelta = {0.0f, 420.0f};
  band.gameObject().AddComponent<ui::Image>(nullptr, NOTICE_BAND);
  auto& text = scene.CreateObject("Map Problem Text", &band.transform()).AddComponent<RectTransform>();
  text.sizeDelta = {960.0f, 380.0f};
  Text& label = text.gameObject().AddComponent<Text>(std::string(MapSpawner::TEXT_DATA_PROBLEM), NOTICE_FONT);
  label.fontStyle = FontStyle::Bold;
  label.alignment = HorizontalAlign::Center;
  label.verticalAlignment = VerticalAlign::Middle;
  label.color = glm::vec4(1.0f);
  label.raycastTarget = false;
  map.notice = &band.gameObject();
  map.noticeText = &label;
}

}  // namespace

MapScene MapScene::Build(Scene& scene, const ArtLibrary& art, GameScene& game) {
  MapScene map;
  SceneObject& root = scene.CreateObject("Map");
  // Authored before anything on it wakes.
  root.SetActive(false);
  map.mapRoot = &root;
  Transform& r = root.transform();

  // The target first: each step it scrolls and streams before the rig and the backdrop follow it.
  SceneObject& targetObject = scene.CreateObject("Map Camera Target", &r);
  MapCameraTarget& target = targetObject.AddComponent<MapCameraTarget>();
  map.target = &target;

  SceneObject& rigObject = scene.CreateObject("Map Camera Rig", &r);
  SceneObject& anchor = scene.CreateObject("Map Shake Anchor", &rigObject.transform());
  SceneObject& cameraObject = scene.CreateObject("Map Camera", &anchor.transform());
  cameraObject.transform().SetLocalPosition({0.0f, 0.0f, CAMERA_Z});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = MapArt::ZOOM;
  camera.backgroundColor = SNOW_COLOUR;
  map.camera = &camera;
  CameraRigMap& rig = rigObject.AddComponent<CameraRigMap>();
  rigObject.AddComponent<StepInterpolation>();
  rig.mCamera = &camera;
  rig.target = &targetObject.transform();
  rig.shakeAnchor = &anchor.transform();
  rig.screenEdgeLeft = &ScreenEdge(scene, "Map Screen Edge Left", rigObject.transform());
  rig.screenEdgeRight = &ScreenEdge(scene, "Map Screen Edge Right", rigObject.transform());
  rig.screenEdgeBottom = &ScreenEdge(scene, "Map Screen Edge Bottom", rigObject.transform());
  map.rig = &rig;

  target.mapCamera = &camera;
  // The map's grade is asked of the scene's grading manager.
  ColorCorrectionManager* grade =
      game.managersRoot != nullptr ? game.managersRoot->GetComponent<ColorCorrectionManager>() : nullptr;
  target.colorGrade = grade;

  SceneObject& worldObject = scene.CreateObject("Map World", &r);
  map.world = &worldObject.transform();
  Canvas& buttons = Canvas::Create(scene, "Run Buttons", RenderMode::WorldSpace);
  buttons.transform().SetParent(&r, false);
  buttons.worldCamera = &camera;
  buttons.rectTransform()->sizeDelta = {0.0f, 0.0f};
  map.buttonLayer = &buttons.gameObject();

  SceneObject& mountainObject = scene.CreateObject("Mountain Controller", &r);
  MountainController& mountain = mountainObject.AddComponent<MountainController>();
  mountain.cameraTarget = &targetObject.transform();
  BuildBackdrop(scene, art, r, mountain);
  BuildName(scene, art, camera, mountain);
  map.mountain = &mountain;
  BuildNotice(scene, root, map);

  MapSpawner* spawner =
      game.managersRoot != nullptr ? game.managersRoot->GetComponent<MapSpawner>() : nullptr;
  if (spawner == nullptr) spawner = MapSpawner::Instance();
  map.spawner = spawner;
  target.ms = spawner;
  if (SceneManager* scenes = SceneManager::Instance()) {
    scenes->mapRoot = &root;
    scenes->gameRoot = game.gameRoot;
  }
  if (spawner != nullptr) {
    spawner->worldParent = map.world;
    spawner->canvas = &buttons.transform();
    spawner->levelButton = &RunButtonTemplate(scene, art);
    spawner->linePathTemplate = &LineTemplate(scene, art);
    spawner->treeTemplates = {&TreeTemplate(scene, art)};
    const CliffTile* raceTile =
        game.cliffs.cliffTile != nullptr ? game.cliffs.cliffTile->GetComponent<CliffTile>() : nullptr;
    spawner->cliffTileTemplate = &CliffTileTemplate(scene, raceTile);
    spawner->cameraTarget = &target;
    spawner->colorGrade = grade;
    spawner->mountainController = &mountain;
  }

  root.SetActive(true);
  if (spawner != nullptr) {
    spawner->GenerateMap();
    mountain.SetMountainImages();
  }
  const bool built = spawner != nullptr && spawner->built();
  map.world->gameObject().SetActive(built);
  buttons.gameObject().SetActive(built);
  map.notice->SetActive(!built);
  // The view starts on the run the map opened on.
  rig.ResetLevel();
  return map;
}

}  // namespace fl
