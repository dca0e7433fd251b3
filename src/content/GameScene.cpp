#include "content/GameScene.h"

#include "audio/GameClips.h"
#include "audio/SoundManager.h"
#include "cameras/CameraRig.h"
#include "cameras/ColorCorrectionManager.h"
#include "content/Catalogue.h"
#include "content/ColourGrades.h"
#include "content/GameArt.h"
#include "content/MapScene.h"
#include "content/ServiceScreens.h"
#include "content/SkierBuilder.h"
#include "content/SlopeArt.h"
#include "content/SlopeLife.h"
#include "content/StoryScene.h"
#include "content/Widgets.h"
#include "course/ProcGen.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCurves.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "foundation/TimeManager.h"
#include "frontend/SceneManager.h"
#include "online/AdManager.h"
#include "online/BoardLink.h"
#include "online/LeaderboardMenu.h"
#include "online/SocialManager.h"
#include "progress/InventoryManager.h"
#include "progress/ProgressManager.h"
#include "progress/RankRewardController.h"
#include "race/GM.h"
#include "race/GameStats.h"
#include "race/LevelLoader.h"
#include "race/Pole.h"
#include "skier/Player.h"
#include "story/CharacterEventManager.h"
#include "story/EndingManager.h"
#include "story/QuillmoorEventManager.h"
#include "world/GameLayers.h"
#include "world/MapSpawner.h"
#include "world/PathMaker.h"
#include "world/ScrollingBackground.h"

namespace fl {

namespace {

// The camera looks at the slope from in front of everything on it.
constexpr float CAMERA_Z = -10.0f;
// Objects the game root holds at most in an ordinary run: the interface, the managers, the course and
// the prints of its deer.
constexpr size_t GAME_ROOT_CHILDREN = 4096;
// The snow is drawn behind everything the camera can see (slope objects sit at a tenth of their height).
constexpr float BACKGROUND_Z = 60.0f;
// The background quad is bigger than any view of the race, so its edges are never seen.
constexpr float BACKGROUND_UNITS = 48.0f;

SceneObject& ScreenEdge(Scene& scene, const char* name, Transform& rig) {
  SceneObject& bar = scene.CreateObject(name, &rig);
  bar.layer = GameLayers::ScreenEdge();
  bar.AddComponent<BoxCollider2D>().isTrigger = true;
  return bar;
}

CameraRig& BuildCameraRig(Scene& scene, const ArtLibrary& art, Transform& root, Player& player,
                          Camera*& cameraOut) {
  SceneObject& rigObject = scene.CreateObject("Camera Rig", &root);
  SceneObject& anchor = scene.CreateObject("Shake Anchor", &rigObject.transform());
  SceneObject& cameraObject = scene.CreateObject("Main Camera", &anchor.transform());
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetLocalPosition({0.0f, 0.0f, CAMERA_Z});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = GameScene::ZOOM;
  camera.backgroundColor = GameScene::SNOW_COLOUR;
  cameraOut = &camera;

  // The tiled snow, riding with the rig (not with the shake) and slid against it.
  SceneObject& snow = scene.CreateObject("Snow", &rigObject.transform());
  snow.transform().SetLocalPosition({0.0f, 0.0f, BACKGROUND_Z});
  snow.transform().SetLocalScale({BACKGROUND_UNITS, BACKGROUND_UNITS, 1.0f});
  auto& snowRenderer = snow.AddComponent<SpriteRenderer>(GameArt::UnitQuad(art, GameArt::SNOW_TILE));
  snowRenderer.SetTexture(Material::MAIN_TEX, art.Get(GameArt::SNOW_TILE));
  const float tiles = BACKGROUND_UNITS / GameArt::SNOW_TILE_UNITS;
  snowRenderer.material()->SetTextureScale(Material::MAIN_TEX, {tiles, tiles});
  auto& background = snow.AddComponent<ScrollingBackground>();
  // Its picture already stays on the mountain, so it keeps its step pose while the view glides between steps.
  snow.AddComponent<StepInterpolation>().interpolate = false;

  CameraRig& rig = rigObject.AddComponent<CameraRig>();
  rigObject.AddComponent<StepInterpolation>();
  rig.mCamera = &camera;
  rig.target = player.cameraTarget;
  rig.shakeAnchor = &anchor.transform();
  rig.offset = GameScene::CAMERA_OFFSET;
  rig.bg = &background;
  rig.screenEdgeLeft = &ScreenEdge(scene, "Screen Edge Left", rigObject.transform());
  rig.screenEdgeRight = &ScreenEdge(scene, "Screen Edge Right", rigObject.transform());
  rig.screenEdgeBottom = &ScreenEdge(scene, "Screen Edge Bottom", rigObject.transform());
  return rig;
}

}  // namespace

GameScene GameScene::Build(Scene& scene, Renderer* renderer, const ArtLibrary& art,
                           const FirstInScene& first) {
  GameScene g;
  if (renderer != nullptr) CanvasRenderer::Install(*renderer);
  // The screen-edge bars are only there for the arrow's ray: they touch nothing.
  const int screenEdge = GameLayers::ScreenEdge();
  for (int layer = 0; layer < Layers::kCount; ++layer) Physics2D::IgnoreLayerCollision(screenEdge, layer);

  SceneObject& root = scene.CreateObject("Game");
  // Everything is authored before anything wakes, as in a saved scene.
  root.SetActive(false);
  g.gameRoot = &root;
  Transform& r = root.transform();
  // The course is laid under this root and deer leave their prints on it as they bolt: room for a busy
  // course up front, so a print put down in the middle of a race does not grow its list of children.
  r.ReserveChildren(GAME_ROOT_CHILDREN);

  // Whoever drives the game from outside (the headless session's run watcher) comes first in the scene, so
  // each step it looks at the race before the clock moves on.
  if (first) first(scene, r);

  // The managers the race calls into. Several only keep their place for now (the story, progress,
  // online services, the course generator); they are in the scene so that every call finds its manager.
  // They sit on a root of their own beside the game root, so they stay on whichever screen is shown.
  SceneObject& managers = scene.CreateObject("Managers");
  managers.SetActive(false);
  g.managersRoot = &managers;
  managers.AddComponent<TimeManager>();
  managers.AddComponent<GameStats>();
  // The sound manager on an object of its own: it follows the skier, with its sources under it.
  SoundManager& sound = scene.CreateObject("Sound", &managers.transform()).AddComponent<SoundManager>();
  sound.Install(GameClips::Library());
  managers.AddComponent<MapSpawner>();
  SlopeLife::BuildTrail(scene, art, managers.AddComponent<PathMaker>(), r);
  managers.AddComponent<LevelLoader>();
  ProcGen& course = managers.AddComponent<ProcGen>();
  managers.AddComponent<ProgressManager>();
  InventoryManager& inventory = managers.AddComponent<InventoryManager>();
  Catalogue::Fill(inventory, art);
  managers.AddComponent<RankRewardController>();
  managers.AddComponent<SceneManager>();
  CharacterEventManager& events = managers.AddComponent<CharacterEventManager>();
  g.events = &events;
  QuillmoorEventManager& clues = managers.AddComponent<QuillmoorEventManager>();
  EndingManager& endings = managers.AddComponent<EndingManager>();
  managers.AddComponent<SocialManager>();
  managers.AddComponent<AdManager>();
  managers.AddComponent<LeaderboardMenu>();
  managers.AddComponent<BoardLink>();

  // The skier steps before the race and the camera, which read where it went.
  g.player = &SkierBuilder::Build(scene, art, &r, {0.0f, 0.0f, 0.0f});
  sound.playerTransform = &g.player->transform();
  g.gm = &scene.CreateObject("GM", &r).AddComponent<GM>();
  g.rig = &BuildCameraRig(scene, art, r, *g.player, g.camera);
  // The story's billboard and the challenge mountain's blimp, parked until they are wanted, and the snow's
  // look down the mountain.
  const SlopeArt::Props props = SlopeArt::Build(scene, art, r, g.rig->bg->gameObject());
  events.billboard = props.billboard;
  events.blimp = props.blimp;
  if (g.player->stormRain != nullptr) SlopeArt::DressRain(*g.player->stormRain, art);
  // The grade of the slope is an effect on the race camera, driven by the grading manager (with the
  // managers, so the map finds it while the race is put away); the snow is the colour its selective key
  // picks out.
  ColorCorrectionManager& grading = managers.AddComponent<ColorCorrectionManager>();
  ColorCurves& curves = g.camera->gameObject().AddComponent<ColorCurves>();
  curves.selective = true;
  curves.selectiveKeyColor = SNOW_COLOUR;
  grading.cc = &curves;
  ColourGrades::Author(grading, MapScene::SNOW_COLOUR);

  g.gates = GateTemplates::Build(scene, art);
  g.arrow = &GateTemplates::BuildArrow(scene, art, &r);
  g.gm->flagIndicator = g.arrow;

  // What the course generator lays runs from.
  g.obstacles = ObstacleTemplates::Build(scene, art);
  g.cliffs = CliffTemplates::Build(scene, art);
  g.deer = DeerTemplates::Build(scene, art, r);
  course.gameRoot = &r;
  course.redPoleTemplate = g.gates.redPole != nullptr ? g.gates.redPole->GetComponent<Pole>() : nullptr;
  course.bluePoleTemplate = g.gates.bluePole != nullptr ? g.gates.bluePole->GetComponent<Pole>() : nullptr;
  course.finishLineTemplate =
      g.gates.finishPole != nullptr ? g.gates.finishPole->GetComponent<Pole>() : nullptr;
  course.treeTemplates = g.obstacles.trees;
  course.gnarlyTreeTemplates = g.obstacles.gnarlyTrees;
  course.icySnowTemplate = g.obstacles.icySnow;
  course.deepSnowTemplate = g.obstacles.deepSnow;
  course.cliffControllerTemplate = g.cliffs.cliffController;
  course.DeerTemplate = g.deer.deer;
  // The story's characters on the slope: parked or pooled until an event or a hunt brings them out.
  g.characters = CharacterTemplates::Build(scene, art, r);
  endings.bearTemplate = g.characters.bearTemplate;
  endings.yetiTemplate = g.characters.yetiTemplate;
  endings.heliTemplate = g.characters.gunshipTemplate;

  g.ui = RaceInterface::Build(scene, art, root, *g.gm);
  g.player->flashAnimator = g.ui.flashAnimator;
  ServiceScreens::BuildOverlays(scene, art, g);
  // The story's dialogue box over the race, its props, and the story read from its files.
  StoryScene::Build(scene, art, g.ui.canvas->transform(), r, events, clues, inventory);
  StoryScene::LoadEndings(endings);
  StoryScene::BuildGrave(scene, art, r, endings);
  // The ending's fade to black, over everything of the race.
  endings.fadeIn = &widgets::Picture(widgets::Fill(scene, "Ending Black", g.ui.canvas->transform()),
                                     SpriteRef{}, {0.0f, 0.0f, 0.0f, 1.0f});
  endings.fadeOut = &widgets::Picture(widgets::Fill(scene, "Ending Fade", g.ui.canvas->transform()),
                                      SpriteRef{}, {0.0f, 0.0f, 0.0f, 0.0f});
  endings.fadeIn->gameObject().SetActive(false);
  endings.fadeOut->gameObject().SetActive(false);

  managers.SetActive(true);
  root.SetActive(true);
  return g;
}

}  // namespace fl
