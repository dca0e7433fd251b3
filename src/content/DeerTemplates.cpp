#include "content/DeerTemplates.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "foundation/ObjectPoolExtensions.h"
#include "hazards/CorpseDeer.h"
#include "hazards/Deer.h"
#include "world/Obstacle.h"

// The deer are drawn from above, facing left (the deer mirrors itself to run right). The running clip
// lays the hoof prints: one group of four each time the deer gathers its legs under it.

namespace fl {

namespace {

constexpr std::string_view DEER_GRAZE = "deer_graze";
constexpr std::string_view DEER_STARE = "deer_stare";
constexpr std::string_view DEER_RUN[] = {"deer_run_1", "deer_run_2", "deer_run_3"};
constexpr std::string_view DEER_PRINT = "deer_print";
constexpr std::string_view DEER_SKID = "deer_skid";
constexpr std::string_view DEER_CORPSE = "deer_corpse";
constexpr std::string_view SNOW_SPRAY = "spray";

// A deer is about 2.1 units from nose to tail, its body as long as the body it crashes on
// (the pictures are drawn by tools/slopeart/make_deer.py); its hooves leave prints a fifth of a unit long.
constexpr float DEER_UNITS = 1.5f;
constexpr float PRINT_UNITS = 0.22f;
// One piece of the carcass's skid mark before the carcass stretches it (2 × 2.2): long enough that the
// pieces, laid every 1.8 units, run together into one furrow.
constexpr float SKID_UNITS = 0.34f;
constexpr float CORPSE_UNITS = 1.0f;
// The body the skier can hit, a little inside the picture so a near miss stays a miss.
constexpr glm::vec2 DEER_BODY{1.3f, 0.5f};

// Each picture of the gallop shows this long (game time): a stride every 0.21 s is about 1.7 units at
// the deer's running speed, so the groups of prints stand apart.
constexpr float GALLOP_FRAME_SECONDS = 0.07f;
// The stride's prints are laid on the picture with the legs gathered under the body.
constexpr int STRIDE_FRAME = 0;

// A herd of three that ran its full 40 units leaves about 300 prints; the trails add a few each.
constexpr int DEER_POOL = 6;
constexpr int PRINT_POOL = 200;
// The carcass's mark is 45 pairs.
constexpr int SKID_POOL = 90;

// Prints lie under whatever stands at their depth.
constexpr int PRINT_SORTING = -1;

constexpr glm::vec4 SNOW_PUFF_COLOUR{0.96f, 0.98f, 1.0f, 0.95f};
constexpr glm::vec4 SNOW_PUFF_END_COLOUR{0.96f, 0.98f, 1.0f, 0.0f};

constexpr glm::vec3 PARKED{100.0f, 100.0f, 0.0f};

using SpriteRefs = std::vector<SpriteRef>;

// A still picture for as long as the deer holds the pose.
Sequence Pose(Handle<SpriteRenderer> renderer, SpriteRef picture) {
  if (SpriteRenderer* r = renderer.Get()) r->sprite = std::move(picture);
  co_return;
}

// Runs until the deer stops (the next trigger replaces it) or is put away. The frames are shared with
// the clip rather than copied, so a deer bolting in the middle of a race takes no memory.
Sequence Gallop(Handle<Animator> animator, Handle<SpriteRenderer> renderer,
                std::shared_ptr<const SpriteRefs> frames) {
  for (;;) {
    for (size_t i = 0; i < frames->size(); ++i) {
      SpriteRenderer* r = renderer.Get();
      Animator* a = animator.Get();
      if (r == nullptr || a == nullptr) co_return;
      r->sprite = (*frames)[i];
      if (static_cast<int>(i) == STRIDE_FRAME) a->FireEvent("CreateFootPrint");
      co_await WaitForSeconds{GALLOP_FRAME_SECONDS};
    }
  }
}

// The clips reach the picture through the animator they are played on, so every copy of the template
// animates its own deer.
void DeerClips(Animator& animator, const ArtLibrary& art) {
  const SpriteRef graze = art.Get(DEER_GRAZE);
  const SpriteRef stare = art.Get(DEER_STARE);
  SpriteRefs frames;
  for (std::string_view frame : DEER_RUN) frames.push_back(art.Get(frame));
  const auto run = std::make_shared<const SpriteRefs>(std::move(frames));
  auto rendererOf = [](Animator& a) {
    return Handle<SpriteRenderer>(a.gameObject().GetComponent<SpriteRenderer>());
  };
  // Back to grazing, and the pose of a deer that ran its course and stands again.
  animator.OnTrigger("Restart", [graze, rendererOf](Animator& a) { return Pose(rendererOf(a), graze); });
  // Head up, looking at the skier.
  animator.OnTrigger("StartStare", [stare, rendererOf](Animator& a) { return Pose(rendererOf(a), stare); });
  animator.OnTrigger("StartFlee", [run, rendererOf](Animator& a) {
    return Gallop(Handle<Animator>(a), rendererOf(a), run);
  });
}

void SnowPuff(ParticleSystem& puff, const ArtLibrary& art) {
  puff.material()->SetTexture(Material::MAIN_TEX, art.Get(SNOW_SPRAY));
  puff.playOnAwake = false;
  puff.emissionRate = 0.0f;
  puff.startLifetime = {0.35f, 0.7f};
  puff.startSpeed = {0.8f, 2.6f};
  puff.startSize = {0.12f, 0.3f};
  puff.endSizeFactor = 1.8f;
  // Kicked up all around the hooves.
  puff.spreadAngle = 180.0f;
  puff.shapeRadius = 0.35f;
  puff.damping = 3.0f;
  puff.startColor = SNOW_PUFF_COLOUR;
  puff.endColor = SNOW_PUFF_END_COLOUR;
  puff.maxParticles = 200;
  puff.seed = 31;
}

SceneObject& Print(Scene& scene, const ArtLibrary& art, const char* name, std::string_view picture) {
  SceneObject& print = scene.CreateTemplate(name);
  print.AddComponent<SpriteRenderer>(art.Get(picture)).sortingOrder = PRINT_SORTING;
  return print;
}

}  // namespace

void DeerTemplates::AddArt(ArtLibrary& art) {
  auto add = [&art](std::string_view name, float height) {
    art.AddSvg(std::string(name), std::string(name) + ".svg", height);
  };
  add(DEER_GRAZE, DEER_UNITS);
  add(DEER_STARE, DEER_UNITS);
  for (std::string_view frame : DEER_RUN) add(frame, DEER_UNITS);
  add(DEER_PRINT, PRINT_UNITS);
  add(DEER_SKID, SKID_UNITS);
  add(DEER_CORPSE, CORPSE_UNITS);
}

DeerTemplates DeerTemplates::Build(Scene& scene, const ArtLibrary& art, Transform& root) {
  DeerTemplates t;

  SceneObject& hoofPrint = Print(scene, art, "Deer Print", DEER_PRINT);
  ObjectPoolExtensions::CreatePool(hoofPrint, PRINT_POOL);

  SceneObject& deerObject = scene.CreateTemplate("Deer");
  deerObject.AddComponent<SpriteRenderer>(art.Get(DEER_GRAZE));
  auto& body = deerObject.AddComponent<BoxCollider2D>();
  body.size = DEER_BODY;
  body.isTrigger = true;
  // Running into a deer is a crash, with the deer's own sound.
  Obstacle& obstacle = deerObject.AddComponent<Obstacle>();
  obstacle.isSolid = true;
  obstacle.isDear = true;
  Animator& animator = deerObject.AddComponent<Animator>();
  DeerClips(animator, art);
  Deer& deer = deerObject.AddComponent<Deer>();
  deer.anim = &animator;
  deer.footPrintTemplate = &hoofPrint;
  SceneObject& puffObject = scene.CreateObject("Snow Puff", &deerObject.transform());
  auto& puff = puffObject.AddComponent<ParticleSystem>();
  SnowPuff(puff, art);
  deer.landingParticles = &puff;
  ObjectPoolExtensions::CreatePool(deerObject, DEER_POOL);
  t.deer = &deer;

  // The carcass of the story, one in the scene, out of sight until a story event lays it down.
  SceneObject& skid = Print(scene, art, "Deer Skid Mark", DEER_SKID);
  ObjectPoolExtensions::CreatePool(skid, SKID_POOL);
  SceneObject& carcass = scene.CreateObject("Deer Carcass", &root);
  carcass.transform().SetPosition(PARKED);
  carcass.AddComponent<SpriteRenderer>(art.Get(DEER_CORPSE));
  CorpseDeer& corpse = carcass.AddComponent<CorpseDeer>();
  corpse.footPrintTemplate = &skid;
  t.corpse = &corpse;
  return t;
}

}  // namespace fl
