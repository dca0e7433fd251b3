#include "content/SkierBuilder.h"

#include <string>

#include "content/GameArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "skier/Foot.h"
#include "skier/HatRenderer.h"
#include "skier/Player.h"
#include "world/GameLayers.h"
#include "world/ZDepth.h"

namespace fl {

namespace {

// Depths inside the skier, relative to its root (larger is farther).
constexpr float SHADOW_Z = 0.2f;
constexpr float BLOOD_Z = 0.19f;
constexpr float SKIS_Z = 0.15f;
constexpr float SKID_SPRAY_Z = 0.12f;
constexpr float BODY_Z = 0.05f;
// The arm in front of the body sits at 0.025 and the one behind at 0.1; the skier swaps them as it turns.
constexpr float FRONT_ARM_Z = 0.025f;
constexpr float BACK_ARM_Z = 0.1f;

// Snow thrown up by the skis: a pale blue-grey, so it reads against white snow, fading as it settles.
constexpr glm::vec4 SPRAY_COLOUR{0.68f, 0.76f, 0.89f, 0.95f};
constexpr glm::vec4 SPRAY_END_COLOUR{0.86f, 0.90f, 0.97f, 0.0f};
// The trail the skis cut in the snow.
constexpr glm::vec4 TRAIL_COLOUR{0.58f, 0.66f, 0.82f, 0.8f};
constexpr glm::vec4 TRAIL_END_COLOUR{0.58f, 0.66f, 0.82f, 0.0f};

SceneObject& Part(Scene& scene, const char* name, Transform& parent, glm::vec3 local) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.transform().SetLocalPosition(local);
  return o;
}

SpriteRenderer& Show(SceneObject& o, const ArtLibrary& art, std::string_view sprite) {
  return o.AddComponent<SpriteRenderer>(art.Get(sprite));
}

void SetUpSpray(ParticleSystem& spray, const ArtLibrary& art, uint32_t seed) {
  spray.material()->SetTexture(Material::MAIN_TEX, art.Get(GameArt::SPRAY));
  spray.emissionRate = 0.0f;
  spray.startLifetime = {0.3f, 0.65f};
  spray.startSpeed = {1.2f, 3.4f};
  spray.startSize = {0.1f, 0.24f};
  spray.endSizeFactor = 1.8f;
  spray.spreadAngle = 35.0f;
  spray.shapeRadius = 0.06f;
  spray.damping = 2.5f;
  spray.startColor = SPRAY_COLOUR;
  spray.endColor = SPRAY_END_COLOUR;
  spray.maxParticles = 300;
  spray.seed = seed;
}

// One arm: the shoulder turns, the offset slides the sleeve out when the skier plants a pole, the hand
// turns at the end of the sleeve and holds the pole.
struct Arm {
  Transform* arm;
  Transform* offset;
  Transform* hand;
  Transform* pole;
};

Arm BuildArm(Scene& scene, const ArtLibrary& art, Transform& root, const char* side, float x, float z) {
  std::string prefix(side);
  SceneObject& arm = Part(scene, (prefix + " Arm").c_str(), root, {x, 0.03f, z});
  SceneObject& offset = Part(scene, (prefix + " Arm Offset").c_str(), arm.transform(), {0.0f, 0.0f, 0.0f});
  Show(offset, art, GameArt::ARM);
  SceneObject& hand = Part(scene, (prefix + " Hand").c_str(), offset.transform(), {0.0f, -0.37f, -0.002f});
  Show(hand, art, SkierBuilder::TINTED_GLOVE).color = SkierBuilder::GLOVE_COLOUR;
  SceneObject& pole = Part(scene, (prefix + " Pole").c_str(), hand.transform(), {0.0f, 0.0f, 0.003f});
  Show(pole, art, GameArt::SKI_POLE);
  return {&arm.transform(), &offset.transform(), &hand.transform(), &pole.transform()};
}

}  // namespace

Player& SkierBuilder::Build(Scene& scene, const ArtLibrary& art, Transform* parent, glm::vec3 position) {
  SceneObject& root = scene.CreateObject("Player", parent);
  // The skier's parts are authored before the skier wakes, as they would be in a saved scene.
  root.SetActive(false);
  root.transform().SetPosition(position);
  root.tag = "Player";
  root.layer = GameLayers::Player();
  Transform& r = root.transform();

  // The skier moves itself; the body only makes its collider a mover, so contacts are reported.
  auto& body = root.AddComponent<Rigidbody2D>();
  body.bodyType = RigidbodyType2D::Kinematic;
  auto& collider = root.AddComponent<CircleCollider2D>();
  collider.radius = COLLIDER_RADIUS;
  collider.isTrigger = true;

  Player& player = root.AddComponent<Player>();
  // Sorted by its height among the gates and trees: in front of what it has passed, behind what is lower
  // down. Made after the skier so each step it reads where the skier went.
  root.AddComponent<ZDepth>();
  // The skier moves in physics steps; it is drawn between them so the run never stutters.
  root.AddComponent<StepInterpolation>();
  player.acceleration = ACCELERATION;
  player.skiCollider = &collider;
  player.trailPos = TRAIL_POSITION;

  SceneObject& shadow = Part(scene, "Shadow", r, {0.0f, 0.0f, SHADOW_Z});
  Show(shadow, art, GameArt::SHADOW);
  player.shadow = &shadow.transform();
  player.cameraTarget = &Part(scene, "Camera Target", r, {0.0f, 0.0f, 0.0f}).transform();

  SceneObject& blood = Part(scene, "Blood Pool", r, {0.0f, 0.0f, BLOOD_Z});
  Show(blood, art, GameArt::BLOOD_POOL);
  blood.SetActive(false);
  player.bloodPool = &blood;

  // The skis, a boot on each and a spray thrown from each tail.
  SceneObject& skis = Part(scene, "Skis", r, {0.0f, 0.0f, SKIS_Z});
  player.skis = &skis.transform();
  struct SkiSide {
    const char* name;
    float x;
    Transform** ski;
    SpriteRenderer** sprite;
    SpriteRenderer** foot;
    ParticleSystem** spray;
    uint32_t seed;
  };
  const SkiSide sides[] = {
      {"Left", -0.1f, &player.leftSki, &player.leftSkiSprite, &player.leftFoot, &player.leftSkiParticles, 11},
      {"Right", 0.1f, &player.rightSki, &player.rightSkiSprite, &player.rightFoot, &player.rightSkiParticles,
       12},
  };
  for (const SkiSide& side : sides) {
    std::string name(side.name);
    SceneObject& ski = Part(scene, (name + " Ski").c_str(), skis.transform(), {side.x, 0.0f, 0.0f});
    *side.ski = &ski.transform();
    *side.sprite = &Show(ski, art, GameArt::SKI);
    SceneObject& boot = Part(scene, (name + " Foot").c_str(), ski.transform(), {0.0f, -0.04f, -0.01f});
    *side.foot = &Show(boot, art, TINTED_BOOT);
    (*side.foot)->color = BOOT_COLOUR;
    boot.AddComponent<Foot>();
    // Thrown back from the tail: the spray's up axis points down the ski.
    SceneObject& spray = Part(scene, (name + " Ski Spray").c_str(), ski.transform(), {0.0f, -0.55f, 0.005f});
    spray.transform().SetLocalRotation(EulerZ(180.0f));
    auto& particles = spray.AddComponent<ParticleSystem>();
    SetUpSpray(particles, art, side.seed);
    particles.emissionRate = SPRAY_RATE;
    *side.spray = &particles;
  }

  // The snow thrown ahead of the skis in a skid stop (the skier turns it along its heading).
  SceneObject& skid = Part(scene, "Skid Spray", r, {0.0f, 0.0f, SKID_SPRAY_Z});
  auto& skidSpray = skid.AddComponent<ParticleSystem>();
  SetUpSpray(skidSpray, art, 13);
  skidSpray.playOnAwake = false;
  skidSpray.spreadAngle = 60.0f;
  skidSpray.startSpeed = {2.0f, 4.5f};
  skidSpray.shapeRadius = 0.3f;
  player.skidParticles = &skidSpray;

  SceneObject& landing = Part(scene, "Landing Burst", r, {0.0f, 0.0f, SKID_SPRAY_Z});
  auto& burst = landing.AddComponent<ParticleSystem>();
  SetUpSpray(burst, art, 14);
  burst.playOnAwake = false;
  burst.spreadAngle = 180.0f;
  burst.startSpeed = {1.5f, 5.0f};
  burst.startLifetime = {0.4f, 0.9f};
  burst.shapeRadius = 0.35f;
  player.landingParticles = &burst;

  // Rain of the storm; silent until the storm comes.
  SceneObject& rain = Part(scene, "Storm Rain", r, {0.0f, 6.0f, -0.5f});
  rain.transform().SetLocalRotation(EulerZ(180.0f));
  auto& stormRain = rain.AddComponent<ParticleSystem>();
  stormRain.playOnAwake = false;
  stormRain.emissionRate = 0.0f;
  stormRain.shapeRadius = 9.0f;
  stormRain.spreadAngle = 8.0f;
  stormRain.startSpeed = {14.0f, 18.0f};
  stormRain.startLifetime = {0.6f, 1.0f};
  stormRain.startSize = {0.04f, 0.07f};
  stormRain.startColor = {0.55f, 0.62f, 0.78f, 0.8f};
  stormRain.endColor = {0.55f, 0.62f, 0.78f, 0.0f};
  stormRain.seed = 15;
  player.stormRain = &stormRain;

  // The body: the shoulders' outline under the facing strip, which shows one pose of eleven and slides
  // between them as the skier turns; the head and its hat on top.
  SceneObject& bodyObject = Part(scene, "Body", r, {0.0f, 0.12f, BODY_Z});
  player.body = &bodyObject.transform();
  SpriteRenderer& strip = bodyObject.AddComponent<SpriteRenderer>(
      GameArt::StripCell(art, GameArt::BODY_STRIP, GameArt::BODY_STRIP_CELLS));
  strip.SetTexture(Material::MAIN_TEX, art.Get(GameArt::BODY_STRIP));
  strip.material()->SetTextureScale(Material::MAIN_TEX, {1.0f / GameArt::BODY_STRIP_CELLS, 1.0f});
  player.bodyRenderer = &strip;
  SceneObject& torso = Part(scene, "Torso", bodyObject.transform(), {0.0f, 0.0f, 0.004f});
  Show(torso, art, GameArt::TORSO);
  SceneObject& head = Part(scene, "Head", bodyObject.transform(), {0.0f, 0.02f, -0.05f});
  Show(head, art, GameArt::HEAD);
  SceneObject& hat = Part(scene, "Hat", head.transform(), {0.0f, 0.0f, -0.01f});
  auto& hatRenderer = hat.AddComponent<HatRenderer>();
  hatRenderer.hatRenderer = &Show(hat, art, GameArt::HAT);
  // The hat's shader turns its details with the skier; undressed, it shows the plain hat alone.
  hatRenderer.hatRenderer->material()->SetShader(ShaderKind::Hat);
  hatRenderer.hatRenderer->SetTexture(Material::MAIN_TEX, art.Get(GameArt::HAT));
  player.hatRenderer = &hatRenderer;

  Arm left = BuildArm(scene, art, r, "Left", -0.28f, FRONT_ARM_Z);
  Arm right = BuildArm(scene, art, r, "Right", 0.28f, BACK_ARM_Z);
  player.leftArm = left.arm;
  player.leftArmOffset = left.offset;
  player.leftArmHand = left.hand;
  player.leftArmPole = left.pole;
  player.rightArm = right.arm;
  player.rightArmOffset = right.offset;
  player.rightArmHand = right.hand;
  player.rightArmPole = right.pole;

  // The trail: the two grooves of the skis, fading over its time.
  SceneObject& trail = scene.CreateTemplate("Ski Trail");
  auto& ribbon = trail.AddComponent<TrailRenderer>();
  ribbon.material()->SetTexture(Material::MAIN_TEX, art.Get(GameArt::SKI_TRACKS));
  ribbon.time = TRAIL_TIME;
  ribbon.startWidth = 0.42f;
  ribbon.endWidth = 0.36f;
  ribbon.startColor = TRAIL_COLOUR;
  ribbon.endColor = TRAIL_END_COLOUR;
  ribbon.minVertexDistance = 0.12f;
  player.trailTemplate = &trail;

  root.SetActive(true);
  return player;
}

}  // namespace fl
