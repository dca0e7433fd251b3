#include "demo/DemoScene.h"

#include <cmath>

#include "demo/DemoDirector.h"
#include "demo/PhysicsDemo.h"
#include "demo/SoundDemo.h"
#include "demo/WidgetsDemo.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/CanvasRenderer.h"

namespace fl::demo {

namespace {

SpriteRenderer& Place(Scene& scene, const char* name, SpriteRef sprite, glm::vec3 at) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(at);
  return o.AddComponent<SpriteRenderer>(std::move(sprite));
}

// Scenery sorts by height on the slope: lower stands in front.
glm::vec3 OnSlope(float x, float y) {
  return {x, y, y * 0.1f};
}

}  // namespace

void DemoScene::CurvesAt(float t, ColorCurves& cc) {
  float phase = t / DAY_SECONDS * 6.2831853f;
  float s = std::sin(phase), c = std::cos(phase);
  auto line = [](float v0, float v1) { return AnimationCurve::Linear(0.0f, v0, 1.0f, v1); };
  // Morning warm, noon neutral-cool, evening pink, night blue.
  cc.redChannel = line(0.06f + 0.04f * s, 0.86f + 0.12f * s);
  cc.greenChannel = line(0.04f, 0.86f + 0.08f * c);
  cc.blueChannel = line(0.10f + 0.08f * (1.0f - s), 0.92f + 0.08f * c);
  cc.selective = true;
  cc.selectiveKeyColor = BACKGROUND;
  glm::vec4 warm{1.0f, 0.86f, 0.78f, 1.0f}, cold{0.72f, 0.84f, 1.0f, 1.0f};
  cc.selectiveTargetColor = warm + (cold - warm) * (0.5f + 0.5f * s);
}

void DemoScene::Build(Scene& scene, Renderer& renderer) {
  ArtLibrary art(ArtLibrary::DefaultArtDirectory());
  art.SetPixelsPerUnit(ArtLibrary::PixelsPerUnitFor(Screen::height(), ORTHOGRAPHIC_SIZE));
  art.AddSvg("tree", "tree.svg", 2.2f, {0.5f, 0.1f});
  art.AddSvg("rock", "rock.svg", 0.8f);
  art.AddSvg("flag_red", "flag_red.svg", 1.4f, {0.3f, 0.05f});
  art.AddSvg("flag_blue", "flag_blue.svg", 1.4f, {0.7f, 0.05f});
  art.AddSvg("flag_white", "flag_white.svg", 1.4f, {0.3f, 0.05f});
  art.AddSvg("skier_strip", "skier_strip.svg", 1.1f);
  art.AddSvg("snow", "snow.svg", 2.0f);
  // Procedural: the plain block, one pixel per 0.1 unit.
  art.AddImage("block", ProceduralTexture::Paint(8, 8, [](int, int) { return BLOCK_COLOUR; }), 10.0f);
  art.Build();
  Log::MessageF("Demo art: {} sprites on {} atlas page(s) at {:.1f} pixels per unit",
                art.atlas().sprites().size(), art.atlas().pageCount(), art.pixelsPerUnit());

  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = ORTHOGRAPHIC_SIZE;
  camera.backgroundColor = BACKGROUND;
  ColorCurves& curves = cameraObject.AddComponent<ColorCurves>();
  CurvesAt(0.0f, curves);
  curves.UpdateParameters();

  // A band of tiled snow along the bottom, scrolling sideways.
  SpriteRenderer& band = Place(scene, "snow band", art.Get("snow"), {0.0f, -6.0f, 5.0f});
  band.transform().SetLocalScale({4.0f, 1.0f, 1.0f});
  band.material()->SetTextureScale("_MainTex", {4.0f, 1.0f});

  Place(scene, "block", art.Get("block"), {BLOCK_POSITION, -5.0f});

  // Trees stand above the skier's loop, clear of the top bar; the physics
  // crossing's fir below the loop has the rocks circling it.
  for (glm::vec2 p : {glm::vec2(-1.4f, 3.6f), glm::vec2(0.6f, 3.9f), glm::vec2(3.0f, 3.1f)}) {
    Place(scene, "tree", art.Get("tree"), OnSlope(p.x, p.y));
  }
  // A gate on the snow band, and beside it a white flag mirrored to point the
  // other way and tinted orange.
  Place(scene, "red flag", art.Get("flag_red"), OnSlope(-3.1f, -5.6f));
  Place(scene, "blue flag", art.Get("flag_blue"), OnSlope(-1.5f, -5.6f));
  SpriteRenderer& marker =
      Place(scene, "marker flag, mirrored and tinted", art.Get("flag_white"), OnSlope(-0.5f, -5.8f));
  marker.flipX = true;
  marker.color = {1.0f, 0.6f, 0.1f, 1.0f};

  auto& director = scene.CreateObject("director").AddComponent<DemoDirector>();
  director.rockCentre = physics_demo::TREE_POSITION + glm::vec2(0.0f, 0.25f);
  for (int i = 0; i < 2; ++i)
    director.rocks.push_back(&Place(scene, "rock", art.Get("rock"), {0, 0, 0}).transform());

  SceneObject& skier = scene.CreateObject("skier");
  SpriteRenderer& body = skier.AddComponent<SpriteRenderer>(art.Get("skier_strip"));
  // The quad shows one pose: an eighth of the strip, slid along by the offset.
  SpriteRef strip = art.Get("skier_strip");
  const glm::ivec4 firstPose{strip->rect().x, strip->rect().y, strip->rect().z / DemoDirector::POSES,
                             strip->rect().w};
  body.sprite = Sprite::Create("skier", strip->texture(), firstPose, {0.5f, 0.5f}, strip->pixelsPerUnit(),
                               strip->layer());
  body.SetTexture("_MainTex", strip);
  body.material()->SetTextureScale("_MainTex", {1.0f / DemoDirector::POSES, 1.0f});
  body.sortingOrder = 1;
  SceneObject& trailObject = scene.CreateObject("trail", &skier.transform());
  trailObject.transform().SetLocalPosition({0.0f, 0.0f, 0.01f});
  TrailRenderer& trail = trailObject.AddComponent<TrailRenderer>();
  trail.time = 1.6f;
  trail.startWidth = 0.32f;
  trail.endWidth = 0.04f;
  trail.startColor = {0.55f, 0.66f, 0.8f, 0.9f};
  trail.endColor = {0.55f, 0.66f, 0.8f, 0.0f};
  trail.minVertexDistance = 0.05f;

  SceneObject& burstObject = scene.CreateObject("snow burst");
  burstObject.transform().SetPosition({-2.3f, -5.1f, -0.5f});
  ParticleSystem& burst = burstObject.AddComponent<ParticleSystem>();
  burst.emissionRate = 0.0f;
  burst.spreadAngle = 180.0f;
  burst.startSpeed = {1.0f, 3.0f};
  burst.startLifetime = {0.6f, 1.1f};
  burst.startSize = {0.18f, 0.4f};
  burst.endSizeFactor = 0.4f;
  burst.gravity = {0.0f, -2.0f};
  burst.damping = 0.8f;
  // Shaded snow: pure white would vanish against the slope.
  burst.startColor = {0.62f, 0.72f, 0.9f, 1.0f};
  burst.endColor = {0.8f, 0.86f, 1.0f, 0.0f};
  burst.seed = 2024;

  director.skier = &skier.transform();
  director.skierBody = &body;
  director.snowBand = &band;
  director.burst = &burst;
  director.curves = &curves;

  // The physics crossing: the same fir as the slope's, and the skier's pose
  // facing right as the mover.
  PhysicsDemoArt physicsArt;
  physicsArt.tree = art.Get("tree");
  bool mirrored = false;
  const int facingRight = DemoDirector::PoseFacing({1.0f, 0.0f}, mirrored);
  physicsArt.skier = Sprite::Create("physics skier", strip->texture(),
                                    firstPose + glm::ivec4(facingRight * firstPose.z, 0, 0, 0), {0.5f, 0.5f},
                                    strip->pixelsPerUnit(), strip->layer());
  BuildPhysicsDemo(scene, physicsArt);
  BuildWidgetsDemo(scene);
  SoundDemo::Build(scene, renderer.headless());

  // The widgets are drawn over the swatches: the renderer has one overlay pass.
  CanvasRenderer::Install(renderer, [](DrawList& list) {
    static const SpriteRef white = Sprite::FromTexture(Texture::White());
    auto swatch = [&](glm::ivec4 s, glm::vec4 colour) {
      float x1 = static_cast<float>(Screen::width() - s.x);
      float x0 = x1 - static_cast<float>(s.z);
      float y1 = static_cast<float>(Screen::height() - s.y);
      float y0 = y1 - static_cast<float>(s.w);
      const glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      list.AddSprite(*white, corners, colour);
    };
    const glm::ivec4 frame(-2, -2, 4, 4);
    swatch(BACKGROUND_SWATCH + frame, {0.3f, 0.3f, 0.35f, 1.0f});
    swatch(BACKGROUND_SWATCH, BACKGROUND);
    swatch(BLOCK_SWATCH + frame, {0.3f, 0.3f, 0.35f, 1.0f});
    swatch(BLOCK_SWATCH, BLOCK_COLOUR);
  });
}

}  // namespace fl::demo
