/*
 * Assembles the chasers, the scripted skier, the wreck, the helicopter and the gunship out of
 * sprites, colliders, particles and behaviour components. AddArt registers pictures under the same
 * names that Build later looks up, so it has to run first. Build places the wreck, skier and
 * helicopter once under the given root, parked away from the slope, and makes the chasers and the
 * gunship as pooled templates. Each builder hands its behaviour component pointers to the parts it
 * drives. The chasers' pictures are changed by sequences tied to named Animator parameters.
 */
#include "content/CharacterTemplates.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/GameArt.h"
#include "content/SkierBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/StepInterpolation.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Animator.h"
#include "foundation/AutoMover.h"
#include "foundation/Ease.h"
#include "foundation/ObjectPoolExtensions.h"
#include "hazards/Bullet.h"
#include "hazards/Chaser.h"
#include "hazards/Corpse.h"
#include "hazards/Explosion.h"
#include "hazards/Helicopter.h"
#include "hazards/Targeter.h"
#include "hazards/Yeti.h"
#include "skier/HatRenderer.h"
#include "story/PlayerAI.h"
#include "world/GameLayers.h"
#include "world/Obstacle.h"
#include "world/ZDepth.h"

// The creatures are drawn from above facing left (they mirror themselves to face right), in the deer's
// style: a soft blue shadow under a flat body with a darker outline. The helicopter and the gunship are
// drawn nose left as well; their shadows carry the rotor's disc so the sweep reads on the snow.

namespace fl {

namespace {

// These names serve twice: as the key in the art library and, with .svg added, as the file to
// load.
constexpr std::string_view YETI_RUN[] = {"yeti_run_1", "yeti_run_2"};
constexpr std::string_view YETI_ROAR = "yeti_roar";
constexpr std::string_view YETI_PRINT = "yeti_print";
constexpr std::string_view BEAR_RUN[] = {"bear_run_1", "bear_run_2"};
constexpr std::string_view BEAR_ROAR = "bear_roar";
constexpr std::string_view BEAR_PRINT = "bear_print";
constexpr std::string_view HELI_BODY = "heli_body";
constexpr std::string_view HELI_ROTOR = "heli_rotor";
constexpr std::string_view HELI_SHADOW = "heli_shadow";
constexpr std::string_view GUNSHIP_BODY = "gunship_body";
constexpr std::string_view GUNSHIP_SHADOW = "gunship_shadow";
constexpr std::string_view CROSSHAIR = "crosshair";
constexpr std::string_view AGENT = "agent";
constexpr std::string_view ROPE = "rope";
constexpr std::string_view BULLET = "bullet";
constexpr std::string_view EXPLOSION = "explosion";
constexpr std::string_view SKID = "deer_skid";

// World heights of the pictures.
constexpr float YETI_UNITS = 2.6f;
constexpr float BEAR_UNITS = 2.0f;
constexpr float YETI_PRINT_UNITS = 0.42f;
constexpr float BEAR_PRINT_UNITS = 0.3f;
constexpr float HELI_UNITS = 3.0f;
// Wider than either hull, and used for both the helicopter and the gunship, which share one rotor
// picture.
constexpr float ROTOR_UNITS = 5.6f;
constexpr float HELI_SHADOW_UNITS = 5.0f;
constexpr float GUNSHIP_UNITS = 3.6f;
constexpr float GUNSHIP_SHADOW_UNITS = 5.4f;
constexpr float CROSSHAIR_UNITS = 1.5f;
constexpr float AGENT_UNITS = 1.0f;
constexpr float ROPE_UNITS = 6.0f;
constexpr float BULLET_UNITS = 0.7f;
constexpr float EXPLOSION_UNITS = 1.3f;

// The solid body the skier runs into: inside the picture, so a near miss stays a miss.
constexpr float YETI_BODY = 0.85f;
constexpr float BEAR_BODY = 0.7f;
// Trees this close to a roaring chaser let their birds go.
constexpr float TREE_FINDER_RADIUS = 6.0f;

// A stride is two pictures; a print pair at each foot down.
constexpr float STRIDE_FRAME_SECONDS = 0.11f;
// Below this speed the chaser stands.
constexpr float STANDING_SPEED = 0.1f;

// Pools: a charge lays a pair of prints a footfall and prints above the view go back, so a few charges'
// worth is enough.
constexpr int PRINT_POOL = 160;
// The yeti, the bear and the pursuer each get a pool of this size of their own.
constexpr int CHASER_POOL = 1;
constexpr int GUNSHIP_POOL = 1;
// Sizes both the tracer pool and the blast pool, so there is a blast for each pooled tracer.
constexpr int BULLET_POOL = 4;
constexpr int TRAIL_POOL = 4;
constexpr int SKID_POOL = 90;

// Depths under each actor (larger is farther): the shadow on the snow, the body in the air far in front.
constexpr float SHADOW_Z = 0.3f;
constexpr float CROSSHAIR_Z = -0.2f;
// Measured from the hull rather than the actor: with the hull at -10 the rotor lies at -10.05,
// just in front of it.
constexpr float ROTOR_Z = -0.05f;
// Shared by the chasers' prints and the wreck's skid marks.
constexpr int PRINT_SORTING = -1;
constexpr float ROTOR_TURN_SECONDS = 0.18f;

constexpr glm::vec4 SNOW_PUFF_COLOUR{0.96f, 0.98f, 1.0f, 0.95f};
// Same colour as the start with no alpha, so a puff fades out without changing hue.
constexpr glm::vec4 SNOW_PUFF_END_COLOUR{0.96f, 0.98f, 1.0f, 0.0f};
constexpr glm::vec4 SPRAY_COLOUR{0.68f, 0.76f, 0.89f, 0.95f};
constexpr glm::vec4 SPRAY_END_COLOUR{0.86f, 0.90f, 0.97f, 0.0f};
constexpr glm::vec4 TRAIL_COLOUR{0.58f, 0.66f, 0.82f, 0.8f};
constexpr glm::vec4 TRAIL_END_COLOUR{0.58f, 0.66f, 0.82f, 0.0f};
constexpr glm::vec4 MUZZLE_COLOUR{1.0f, 0.78f, 0.3f, 1.0f};
constexpr glm::vec4 MUZZLE_END_COLOUR{0.55f, 0.6f, 0.7f, 0.0f};

// Where the wreck and the helicopter wait. The scripted skier has its own parking place,
// PlayerAI::PARKED.
constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

using SpriteRefs = std::vector<SpriteRef>;

// The position is relative to the parent, depth included, so the depths of nested parts add up.
SceneObject& Part(Scene& scene, const char* name, Transform& parent, glm::vec3 local) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.transform().SetLocalPosition(local);
  return o;
}

// Returns the renderer so that a builder can store its address in the behaviour that will drive
// it.
SpriteRenderer& Show(SceneObject& o, const ArtLibrary& art, std::string_view sprite) {
  return o.AddComponent<SpriteRenderer>(art.Get(sprite));
}

// Settings for a burst. With no emission rate and no play on awake, it gives off nothing by itself
// and has to be set off by its owner. Callers may change fields afterwards, as the gunship does
// with the colours.
void Puff(ParticleSystem& puff, const ArtLibrary& art, uint32_t seed, float radius) {
  puff.material()->SetTexture(Material::MAIN_TEX, art.Get(GameArt::SPRAY));
  puff.playOnAwake = false;
  puff.emissionRate = 0.0f;
  puff.startLifetime = {0.35f, 0.75f};
  puff.startSpeed = {1.0f, 3.2f};
  puff.startSize = {0.16f, 0.36f};
  puff.endSizeFactor = 1.8f;
  puff.spreadAngle = 180.0f;
  puff.shapeRadius = radius;
  puff.damping = 3.0f;
  puff.startColor = SNOW_PUFF_COLOUR;
  puff.endColor = SNOW_PUFF_END_COLOUR;
  puff.maxParticles = 240;
  puff.seed = seed;
}

// --- The chaser's clips ------------------------------------------------------------------------------

Handle<SpriteRenderer> RendererOf(Animator& a) {
  // The renderer is looked up on the animator's own object, so the two must sit together. The
  // handle lets a sequence find out later that the renderer has gone.
  return Handle<SpriteRenderer>(a.gameObject().GetComponent<SpriteRenderer>());
}

// A clip of one picture that ends at once. The arguments are taken by value because a coroutine
// keeps its parameters in its own frame, where a reference could outlast what it refers to.
Sequence Pose(Handle<SpriteRenderer> renderer, SpriteRef picture) {
  if (SpriteRenderer* r = renderer.Get()) r->sprite = std::move(picture);
  co_return;
}

// The run: two pictures a stride, a foot down on each; every other footfall leaves its prints, the
// others are only heard.
Sequence Run(Handle<Animator> animator, Handle<SpriteRenderer> renderer,
             std::shared_ptr<const SpriteRefs> frames, bool footfalls) {
  // Runs without an end of its own. Step 0 shows the first picture and fires CreateFootPrint, step
  // 1 shows the second and fires FootstepSoundOnly, step 2 is back at the first; prints therefore
  // come every 0.22 seconds.
  for (int step = 0;; ++step) {
    // Both handles are resolved again on every step, since either object may have gone during the
    // wait; the run then ends quietly.
    SpriteRenderer* r = renderer.Get();
    Animator* a = animator.Get();
    if (r == nullptr || a == nullptr) co_return;
    r->sprite = (*frames)[static_cast<size_t>(step) % frames->size()];
    if (footfalls) a->FireEvent(step % 2 == 0 ? "CreateFootPrint" : "FootstepSoundOnly");
    co_await WaitForSeconds{STRIDE_FRAME_SECONDS};
  }
}

// "Speed" decides between standing and running (through the clips' own "Running"), "Roar" shows the
// roar over either.
void ChaserClips(Animator& animator, const ArtLibrary& art, const std::string_view (&run)[2],
                 std::string_view roar, bool footfalls) {
  SpriteRefs frames;
  for (std::string_view f : run) frames.push_back(art.Get(f));
  // Shared between the handlers and every run they start, so the pictures stay alive as long as
  // any of them needs them. The handlers outlive this call, which is why they capture by value.
  const auto runFrames = std::make_shared<const SpriteRefs>(std::move(frames));
  // There is no separate standing picture: the first of the run serves.
  const SpriteRef stand = art.Get(run[0]);
  const SpriteRef roaring = art.Get(roar);
  animator.OnFloat("Speed", [](Animator& a, float speed) {
    // A speed of exactly 0.1 counts as standing. During a roar the speed leaves Running alone, so
    // a change of pace can't replace the roaring picture.
    if (!a.GetBool("Roar")) a.SetBool("Running", speed > STANDING_SPEED);
  });
  animator.OnBool("Running", [runFrames, stand, footfalls](Animator& a, bool running) {
    if (running) return Run(Handle<Animator>(&a), RendererOf(a), runFrames, footfalls);
    return Pose(RendererOf(a), stand);
  });
  animator.OnBool("Roar", [roaring, stand, runFrames, footfalls](Animator& a, bool on) {
    if (on) return Pose(RendererOf(a), roaring);
    // Speed changes were ignored during the roar, so its end reads the current speed itself
    // instead of relying on Running.
    if (a.GetFloat("Speed") > STANDING_SPEED)
      return Run(Handle<Animator>(&a), RendererOf(a), runFrames, footfalls);
    return Pose(RendererOf(a), stand);
  });
}

SceneObject& BuildChaser(Scene& scene, const ArtLibrary& art, const char* name, bool isYeti) {
  // A reference to the whole array, not a pointer, because ChaserClips takes exactly two pictures.
  // Both arrays must keep that length for this choice to compile.
  const std::string_view(&run)[2] = isYeti ? YETI_RUN : BEAR_RUN;
  SceneObject& print = scene.CreateTemplate(isYeti ? "Yeti Footprint" : "Bear Footprint");
  print.AddComponent<SpriteRenderer>(art.Get(isYeti ? YETI_PRINT : BEAR_PRINT)).sortingOrder = PRINT_SORTING;
  // The print has a pool of its own, separate from the chaser's, as many prints lie on the snow
  // for one chaser.
  ObjectPoolExtensions::CreatePool(print, PRINT_POOL);

  SceneObject& o = scene.CreateTemplate(name);
  o.AddComponent<SpriteRenderer>(art.Get(run[0]));
  auto& body = o.AddComponent<CircleCollider2D>();
  body.radius = isYeti ? YETI_BODY : BEAR_BODY;
  // A trigger reports the contact without pushing the skier away.
  body.isTrigger = true;
  // Running into it is a crash, like any solid obstacle.
  o.AddComponent<Obstacle>().isSolid = true;
  Animator& animator = o.AddComponent<Animator>();
  ChaserClips(animator, art, run, isYeti ? YETI_ROAR : BEAR_ROAR, true);
  Chaser& chaser = o.AddComponent<Chaser>();
  o.AddComponent<ZDepth>();
  chaser.anim = &animator;
  chaser.isYeti = isYeti;
  chaser.footPrintTemplate = &print;
  // On the negative side because the pictures face left. The bear's is drawn in to -0.72 to suit
  // its smaller head.
  chaser.mouthTransform =
      &Part(scene, "Mouth", o.transform(), {-0.9f * (isYeti ? 1.0f : 0.8f), 0.0f, -0.01f}).transform();

  // The wide circle gets its own object, layer and kinematic body, which keeps it apart from the
  // narrow circle that counts as a crash. It starts switched off and the chaser holds the pointer
  // to switch it on.
  SceneObject& finder = Part(scene, "Tree Finder", o.transform(), {0.0f, 0.0f, 0.0f});
  finder.layer = GameLayers::Yeti();
  finder.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
  auto& reach = finder.AddComponent<CircleCollider2D>();
  reach.radius = TREE_FINDER_RADIUS;
  reach.isTrigger = true;
  finder.SetActive(false);
  chaser.treeFinder = &finder;

  SceneObject& puffObject = Part(scene, "Snow Burst", o.transform(), {0.0f, 0.0f, 0.0f});
  auto& puff = puffObject.AddComponent<ParticleSystem>();
  // Yeti and bear differ in seed, so their bursts don't scatter alike, and in the radius the snow
  // starts from.
  Puff(puff, art, isYeti ? 41 : 42, isYeti ? 0.9f : 0.5f);
  chaser.landingParticles = &puff;
  // Pooled last, when all parts and pointers are in place, so that copies of the template carry
  // them. The other templates here keep the same order.
  ObjectPoolExtensions::CreatePool(o, CHASER_POOL);
  return o;
}

// The simple pursuer: the yeti's look and body, heading straight for the skier.
SceneObject& BuildPursuer(Scene& scene, const ArtLibrary& art) {
  // Unlike BuildChaser's creatures it has no Obstacle, footprints, tree finder or snow burst.
  SceneObject& o = scene.CreateTemplate("Pursuing Yeti");
  o.AddComponent<SpriteRenderer>(art.Get(YETI_RUN[0]));
  auto& body = o.AddComponent<CircleCollider2D>();
  body.radius = YETI_BODY;
  body.isTrigger = true;
  Animator& animator = o.AddComponent<Animator>();
  // Footfalls are off: this creature has no print template, so its run changes pictures without
  // firing the footstep events.
  ChaserClips(animator, art, YETI_RUN, YETI_ROAR, false);
  Yeti& yeti = o.AddComponent<Yeti>();
  yeti.anim = &animator;
  o.AddComponent<ZDepth>();
  ObjectPoolExtensions::CreatePool(o, CHASER_POOL);
  return o;
}

// --- The scripted skier --------------------------------------------------------------------------------

void Spray(ParticleSystem& spray, const ArtLibrary& art, uint32_t seed) {
  // Settings for a steady spray, which has an emission rate from the start, unlike Puff. The
  // landing burst reuses them and then turns the rate off.
  spray.material()->SetTexture(Material::MAIN_TEX, art.Get(GameArt::SPRAY));
  spray.emissionRate = SkierBuilder::SPRAY_RATE;
  spray.startLifetime = {0.3f, 0.65f};
  spray.startSpeed = {1.2f, 3.4f};
  spray.startSize = {0.1f, 0.24f};
  spray.endSizeFactor = 1.8f;
  spray.spreadAngle = 35.0f;
  spray.shapeRadius = 0.06f;
  spray.damping = 2.5f;
  spray.startColor = SPRAY_COLOUR;
  spray.endColor = SPRAY_END_COLOUR;
  spray.maxParticles = 200;
  spray.seed = seed;
}

PlayerAI& BuildSkier(Scene& scene, const ArtLibrary& art, Transform& root) {
  SceneObject& o = scene.CreateObject("Scripted Skier", &root);
  // Kept inactive while it is put together, since PlayerAI is added long before the parts it
  // points to exist.
  o.SetActive(false);
  o.transform().SetPosition(PlayerAI::PARKED);
  Transform& r = o.transform();
  PlayerAI& ai = o.AddComponent<PlayerAI>();
  o.AddComponent<ZDepth>();
  o.AddComponent<StepInterpolation>();
  // Acceleration and trail position come from SkierBuilder, as do the spray rate, trail time and
  // the boot and glove colours, so a change there reaches this skier too.
  ai.acceleration = SkierBuilder::ACCELERATION;
  ai.trailPos = SkierBuilder::TRAIL_POSITION;

  SceneObject& shadow = Part(scene, "Shadow", r, {0.0f, 0.0f, 0.2f});
  Show(shadow, art, GameArt::SHADOW);
  ai.shadow = &shadow.transform();

  SceneObject& skis = Part(scene, "Skis", r, {0.0f, 0.0f, 0.15f});
  ai.skis = &skis.transform();
  // One row per side, holding the addresses of PlayerAI's own pointer fields. Writing through them
  // lets one loop build both sides and fill the right fields.
  struct Side {
    const char* name;
    float x;
    Transform** ski;
    SpriteRenderer** sprite;
    SpriteRenderer** foot;
    ParticleSystem** spray;
    Transform** anchor;
    uint32_t seed;
  };
  // The x offsets mirror each other, and the seeds differ so that the two sprays don't move in
  // step.
  const Side sides[] = {
      {"Left", -0.1f, &ai.leftSki, &ai.leftSkiSprite, &ai.leftFoot, &ai.leftSkiParticles,
       &ai.leftSkiParticleAnchor, 21},
      {"Right", 0.1f, &ai.rightSki, &ai.rightSkiSprite, &ai.rightFoot, &ai.rightSkiParticles,
       &ai.rightSkiParticleAnchor, 22},
  };
  for (const Side& side : sides) {
    const std::string name(side.name);
    SceneObject& ski = Part(scene, (name + " Ski").c_str(), skis.transform(), {side.x, 0.0f, 0.0f});
    *side.ski = &ski.transform();
    *side.sprite = &Show(ski, art, GameArt::SKI);
    // Boot and spray are children of the ski and turn with it. The small negative depth puts the
    // boot on top of the ski.
    SceneObject& boot = Part(scene, (name + " Foot").c_str(), ski.transform(), {0.0f, -0.04f, -0.01f});
    *side.foot = &Show(boot, art, SkierBuilder::TINTED_BOOT);
    (*side.foot)->color = SkierBuilder::BOOT_COLOUR;
    // Near the ski's tail and slightly behind it in depth, so the spray comes out from under the
    // ski.
    SceneObject& anchor = Part(scene, (name + " Ski Spray").c_str(), ski.transform(), {0.0f, -0.55f, 0.005f});
    // Half a turn, so the anchor's up axis points out past the tail.
    anchor.transform().SetLocalRotation(EulerZ(180.0f));
    *side.anchor = &anchor.transform();
    auto& particles = anchor.AddComponent<ParticleSystem>();
    Spray(particles, art, side.seed);
    *side.spray = &particles;
  }
  SceneObject& landing = Part(scene, "Landing Burst", r, {0.0f, 0.0f, 0.12f});
  auto& burst = landing.AddComponent<ParticleSystem>();
  // Spray has to come first: the lines after it override its rate, angle, speed and radius to turn
  // the steady spray into a burst.
  Spray(burst, art, 23);
  burst.playOnAwake = false;
  burst.emissionRate = 0.0f;
  burst.spreadAngle = 180.0f;
  burst.startSpeed = {1.5f, 5.0f};
  burst.shapeRadius = 0.35f;
  ai.landingParticles = &burst;

  // Depths stack from the snow up: shadow 0.2, skis 0.15, landing burst 0.12, body 0.05. The head
  // ends up at 0.05 - 0.05 = 0 and the hat at -0.01, in front of them all.
  SceneObject& bodyObject = Part(scene, "Body", r, {0.0f, 0.12f, 0.05f});
  ai.body = &bodyObject.transform();
  // The sprite gives the size of a single cell, while the texture set next is the whole strip. The
  // scale of one over the cell count then narrows the view to one cell's width; without it the
  // full strip would be squeezed into the body.
  SpriteRenderer& strip = bodyObject.AddComponent<SpriteRenderer>(
      GameArt::StripCell(art, GameArt::BODY_STRIP, GameArt::BODY_STRIP_CELLS));
  strip.SetTexture(Material::MAIN_TEX, art.Get(GameArt::BODY_STRIP));
  strip.material()->SetTextureScale(Material::MAIN_TEX, {1.0f / GameArt::BODY_STRIP_CELLS, 1.0f});
  ai.bodyRenderer = &strip;
  // Slightly farther than the strip, at 0.054 against 0.05, so the suit is drawn over the torso.
  Show(Part(scene, "Torso", bodyObject.transform(), {0.0f, 0.0f, 0.004f}), art, GameArt::TORSO);
  SceneObject& head = Part(scene, "Head", bodyObject.transform(), {0.0f, 0.02f, -0.05f});
  Show(head, art, GameArt::HEAD);
  SceneObject& hat = Part(scene, "Hat", head.transform(), {0.0f, 0.0f, -0.01f});
  // HatRenderer sits on the same object as the sprite it controls, and that sprite's material is
  // switched to the hat shader.
  auto& hatRenderer = hat.AddComponent<HatRenderer>();
  hatRenderer.hatRenderer = &Show(hat, art, GameArt::HAT);
  hatRenderer.hatRenderer->material()->SetShader(ShaderKind::Hat);
  hatRenderer.hatRenderer->SetTexture(Material::MAIN_TEX, art.Get(GameArt::HAT));
  ai.hatRenderer = &hatRenderer;

  // The same scheme as Side: addresses of PlayerAI's fields, filled by one loop.
  struct Arm {
    const char* name;
    float x;
    float z;
    Transform** arm;
    Transform** offset;
    SpriteRenderer** hand;
    SpriteRenderer** pole;
  };
  // The depths differ on purpose of layering: with the body at 0.05, the left arm at 0.025 passes
  // in front of it and the right arm at 0.1 behind.
  const Arm arms[] = {
      {"Left", -0.28f, 0.025f, &ai.leftArm, &ai.leftArmOffset, &ai.leftArmHand, &ai.leftArmPole},
      {"Right", 0.28f, 0.1f, &ai.rightArm, &ai.rightArmOffset, &ai.rightArmHand, &ai.rightArmPole},
  };
  for (const Arm& a : arms) {
    const std::string name(a.name);
    SceneObject& arm = Part(scene, (name + " Arm").c_str(), r, {a.x, 0.03f, a.z});
    // An extra transform at zero between the arm and its picture, so that PlayerAI can move the
    // two separately. Hand and pole hang below it and follow both.
    SceneObject& offset = Part(scene, (name + " Arm Offset").c_str(), arm.transform(), {0.0f, 0.0f, 0.0f});
    Show(offset, art, GameArt::ARM);
    SceneObject& hand = Part(scene, (name + " Hand").c_str(), offset.transform(), {0.0f, -0.37f, -0.002f});
    *a.hand = &Show(hand, art, SkierBuilder::TINTED_GLOVE);
    (*a.hand)->color = SkierBuilder::GLOVE_COLOUR;
    // Relative to the hand, this puts the pole just behind the arm: on the left the arm is at
    // 0.025, the hand at 0.023 and the pole at 0.026.
    SceneObject& pole = Part(scene, (name + " Pole").c_str(), hand.transform(), {0.0f, 0.0f, 0.003f});
    *a.pole = &Show(pole, art, GameArt::SKI_POLE);
    *a.arm = &arm.transform();
    *a.offset = &offset.transform();
  }

  // A template of its own and not a child of the skier, so a laid ribbon doesn't move along with
  // the skis.
  SceneObject& trail = scene.CreateTemplate("Scripted Ski Trail");
  auto& ribbon = trail.AddComponent<TrailRenderer>();
  ribbon.material()->SetTexture(Material::MAIN_TEX, art.Get(GameArt::SKI_TRACKS));
  ribbon.time = SkierBuilder::TRAIL_TIME;
  ribbon.startWidth = 0.42f;
  ribbon.endWidth = 0.36f;
  ribbon.startColor = TRAIL_COLOUR;
  ribbon.endColor = TRAIL_END_COLOUR;
  ribbon.minVertexDistance = 0.12f;
  ObjectPoolExtensions::CreatePool(trail, TRAIL_POOL);
  ai.trailTemplate = &trail;
  // Only now, with the trail template set as the last pointer, may the skier become active.
  o.SetActive(true);
  return ai;
}

// --- The wreck -------------------------------------------------------------------------------------------

Corpse& BuildCorpse(Scene& scene, const ArtLibrary& art, Transform& root) {
  // Skid marks are pooled like the chasers' prints and use the same footPrintTemplate field name,
  // here on Corpse.
  SceneObject& skid = scene.CreateTemplate("Wreck Skid Mark");
  skid.AddComponent<SpriteRenderer>(art.Get(SKID)).sortingOrder = PRINT_SORTING;
  ObjectPoolExtensions::CreatePool(skid, SKID_POOL);
  SceneObject& o = scene.CreateObject("Wreck", &root);
  o.transform().SetPosition(PARKED);
  Corpse& corpse = o.AddComponent<Corpse>();
  corpse.footPrintTemplate = &skid;
  // The skis lie on the snow, the poles across them.
  corpse.leftSki = &Show(Part(scene, "Left Ski", o.transform(), {-0.3f, 0.0f, 0.0f}), art, GameArt::SKI);
  corpse.rightSki = &Show(Part(scene, "Right Ski", o.transform(), {0.3f, 0.0f, 0.0f}), art, GameArt::SKI);
  corpse.leftPole =
      &Show(Part(scene, "Left Pole", o.transform(), {-0.6f, 0.0f, -0.01f}), art, GameArt::SKI_POLE);
  corpse.rightPole =
      &Show(Part(scene, "Right Pole", o.transform(), {0.6f, 0.0f, -0.01f}), art, GameArt::SKI_POLE);
  return corpse;
}

// --- The helicopter and the gunship ---------------------------------------------------------------------

void Rotor(Scene& scene, const ArtLibrary& art, Transform& body) {
  // A child of the hull, so it follows wherever the hull is moved.
  SceneObject& rotor = Part(scene, "Rotor", body, {0.35f, 0.0f, ROTOR_Z});
  Show(rotor, art, HELI_ROTOR);
  auto& spin = rotor.AddComponent<AutoMover>();
  spin.moveType = AutoMover::MoveType::Loop;
  spin.duration = ROTOR_TURN_SECONDS;
  // A full turn ends where it began, so the loop repeats without a jump, at about five and a half
  // turns a second.
  spin.toRotation = {0.0f, 0.0f, 360.0f};
}

Helicopter& BuildHelicopter(Scene& scene, const ArtLibrary& art, Transform& root) {
  SceneObject& o = scene.CreateObject("Helicopter", &root);
  o.transform().SetPosition(PARKED);
  Helicopter& heli = o.AddComponent<Helicopter>();
  Show(Part(scene, "Shadow", o.transform(), {0.0f, 0.0f, SHADOW_Z}), art, HELI_SHADOW);
  // Shadow and hull are separate children, so the hull can be moved on its own while the shadow
  // stays on the snow.
  SceneObject& body = Part(scene, "Body", o.transform(), {0.0f, 0.0f, -10.0f});
  Show(body, art, HELI_BODY);
  Rotor(scene, art, body.transform());
  heli.heli = &body;
  return heli;
}

SceneObject& BuildGunship(Scene& scene, const ArtLibrary& art) {
  // Built from the end of the chain backwards: the tracer needs the blast's template, and the
  // gunship needs the tracer's.
  SceneObject& blast = scene.CreateTemplate("Blast");
  Show(blast, art, EXPLOSION);
  auto& explosion = blast.AddComponent<Explosion>();
  explosion.duration = 0.35f;
  explosion.animationCurve = [](float t) { return Ease::CubeIn(t); };
  ObjectPoolExtensions::CreatePool(blast, BULLET_POOL);
  SceneObject& tracer = scene.CreateTemplate("Tracer");
  Show(tracer, art, BULLET);
  auto& bullet = tracer.AddComponent<Bullet>();
  bullet.explosionTemplate = &blast;
  bullet.shootSpeed = 90.0f;
  ObjectPoolExtensions::CreatePool(tracer, BULLET_POOL);

  SceneObject& o = scene.CreateTemplate("Gunship");
  Targeter& gunship = o.AddComponent<Targeter>();
  SceneObject& shadow = Part(scene, "Shadow", o.transform(), {0.0f, 0.0f, SHADOW_Z});
  Show(shadow, art, GUNSHIP_SHADOW);
  gunship.shadow = &shadow.transform();
  SceneObject& crosshair = Part(scene, "Crosshair", o.transform(), {0.0f, 0.0f, CROSSHAIR_Z});
  Show(crosshair, art, CROSSHAIR);
  // Crosshair, rope and agent start hidden, leaving only the hull and its shadow in view; Targeter
  // gets their transforms.
  crosshair.SetActive(false);
  gunship.target = &crosshair.transform();
  SceneObject& body = Part(scene, "Body", o.transform(), {0.0f, 0.0f, -10.0f});
  Show(body, art, GUNSHIP_BODY);
  Rotor(scene, art, body.transform());
  gunship.body = &body.transform();
  SceneObject& rope = Part(scene, "Rope", o.transform(), {0.0f, 0.0f, 0.0f});
  Show(rope, art, ROPE);
  rope.SetActive(false);
  gunship.rope = &rope.transform();
  SceneObject& agent = Part(scene, "Agent", o.transform(), {0.0f, 0.0f, 0.0f});
  Show(agent, art, AGENT);
  agent.SetActive(false);
  gunship.agent = &agent.transform();
  SceneObject& muzzle = Part(scene, "Shot Burst", o.transform(), {0.0f, 0.0f, -0.1f});
  auto& burst = muzzle.AddComponent<ParticleSystem>();
  // The snow burst's settings serve for the shot as well. The colours are replaced after the call,
  // as Puff would otherwise set them back to snow.
  Puff(burst, art, 43, 0.4f);
  burst.startColor = MUZZLE_COLOUR;
  burst.endColor = MUZZLE_END_COLOUR;
  gunship.fireParticles = &burst;
  gunship.bulletTemplate = &tracer;
  ObjectPoolExtensions::CreatePool(o, GUNSHIP_POOL);
  return o;
}

}  // namespace

// The pictures the wreck and skier take from GameArt, and the skid mark, are not added here. The
// tinted boot and glove come from Catalogue::AddArt, which therefore also has to run before Build.
void CharacterTemplates::AddArt(ArtLibrary& art) {
  auto add = [&art](std::string_view name, float height) {
    art.AddSvg(std::string(name), std::string(name) + ".svg", height);
  };
  // The run and roar pictures share one height, so the creature doesn't change size when its clip
  // changes.
  for (std::string_view f : YETI_RUN) add(f, YETI_UNITS);
  add(YETI_ROAR, YETI_UNITS);
  add(YETI_PRINT, YETI_PRINT_UNITS);
  for (std::string_view f : BEAR_RUN) add(f, BEAR_UNITS);
  add(BEAR_ROAR, BEAR_UNITS);
  add(BEAR_PRINT, BEAR_PRINT_UNITS);
  add(HELI_BODY, HELI_UNITS);
  add(HELI_ROTOR, ROTOR_UNITS);
  add(HELI_SHADOW, HELI_SHADOW_UNITS);
  add(GUNSHIP_BODY, GUNSHIP_UNITS);
  add(GUNSHIP_SHADOW, GUNSHIP_SHADOW_UNITS);
  add(CROSSHAIR, CROSSHAIR_UNITS);
  add(AGENT, AGENT_UNITS);
  add(ROPE, ROPE_UNITS);
  add(BULLET, BULLET_UNITS);
  add(EXPLOSION, EXPLOSION_UNITS);
}

// Only the first three builders take the root, since they place real objects in the scene; the
// rest make templates. The result holds plain pointers to what the scene created and must not be
// used after those objects are gone.
CharacterTemplates CharacterTemplates::Build(Scene& scene, const ArtLibrary& art, Transform& root) {
  CharacterTemplates t;
  t.corpse = &BuildCorpse(scene, art, root);
  t.skier = &BuildSkier(scene, art, root);
  t.helicopter = &BuildHelicopter(scene, art, root);
  t.yetiTemplate = &BuildChaser(scene, art, "Yeti", true);
  t.bearTemplate = &BuildChaser(scene, art, "Bear", false);
  t.pursuerTemplate = &BuildPursuer(scene, art);
  t.gunshipTemplate = &BuildGunship(scene, art);
  return t;
}

}  // namespace fl
