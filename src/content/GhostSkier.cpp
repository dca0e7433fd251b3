/*
 * Puts a tinted skier together from sprite parts and moves it along a stored track, one pose per
 * fixed step while the race is on. SetTrack supplies the poses and the point they are measured
 * from, and FixedUpdate picks the pose by its own step count. The parts are switched in Show
 * alone, which also snaps the interpolation when they come on.
 */
#include "content/GhostSkier.h"

#include "content/GameArt.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepInterpolation.h"
#include "engine/core/Transform.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Helper2D.h"
#include "race/GM.h"
#include "world/ZDepth.h"

namespace fl {

namespace {

// Depths inside the ghost, as inside the skier (larger is farther): skis, body, head.
constexpr float SKIS_Z = 0.15f;
constexpr float BODY_Z = 0.05f;

SpriteRenderer& Picture(Scene& scene, const char* name, Transform& parent, glm::vec3 local,
                        SpriteRef sprite) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.transform().SetLocalPosition(local);
  SpriteRenderer& r = o.AddComponent<SpriteRenderer>(std::move(sprite));
  r.color = GhostSkier::TINT;
  return r;
}

}  // namespace

GhostSkier& GhostSkier::Build(Scene& scene, const ArtLibrary& art, Transform& parent) {
  SceneObject& root = scene.CreateObject("Ghost Skier", &parent);
  root.SetActive(false);
  Transform& r = root.transform();
  GhostSkier& ghost = root.AddComponent<GhostSkier>();
  // Sorted among the gates and trees by its height, and drawn between steps like the skier.
  root.AddComponent<ZDepth>();
  ghost.interpolation = &root.AddComponent<StepInterpolation>();

  SceneObject& skis = scene.CreateObject("Skis", &r);
  skis.transform().SetLocalPosition({0.0f, 0.0f, SKIS_Z});
  ghost.skis = &skis.transform();
  ghost.parts[0] = &Picture(scene, "Left Ski", skis.transform(), {-0.1f, 0.0f, 0.0f}, art.Get(GameArt::SKI));
  ghost.parts[1] = &Picture(scene, "Right Ski", skis.transform(), {0.1f, 0.0f, 0.0f}, art.Get(GameArt::SKI));

  SpriteRenderer& body = Picture(scene, "Body", r, {0.0f, 0.12f, BODY_Z},
                                 GameArt::StripCell(art, GameArt::BODY_STRIP, GameArt::BODY_STRIP_CELLS));
  body.SetTexture(Material::MAIN_TEX, art.Get(GameArt::BODY_STRIP));
  // The scale narrows the texture to one cell of the strip, and the x offset that FixedUpdate
  // takes from the pose's facing chooses the cell.
  body.material()->SetTextureScale(Material::MAIN_TEX, {1.0f / GameArt::BODY_STRIP_CELLS, 1.0f});
  ghost.body = &body;
  ghost.parts[2] = &body;
  // Child depths add to the body's: the torso lies at 0.05 + 0.004 = 0.054, just behind it, and
  // the head at 0.05 - 0.05 = 0, in front.
  ghost.parts[3] = &Picture(scene, "Torso", body.transform(), {0.0f, 0.0f, 0.004f}, art.Get(GameArt::TORSO));
  ghost.parts[4] = &Picture(scene, "Head", body.transform(), {0.0f, 0.02f, -0.05f}, art.Get(GameArt::HEAD));
  ghost.Show(false);
  root.SetActive(true);
  return ghost;
}

void GhostSkier::SetTrack(std::shared_ptr<const GhostTrack> track, glm::vec2 origin) {
  track_ = std::move(track);
  origin_ = origin;
  if (!track_) Show(false);
}

void GhostSkier::Show(bool on) {
  // Without this the Snap below would run in every posed step and undo the smoothing between
  // steps.
  if (on == shown_) return;
  shown_ = on;
  for (SpriteRenderer* part : parts)
    if (part != nullptr) part->SetEnabled(on);
  // It comes on where its track begins (or joins), not gliding there from where it vanished.
  if (on && interpolation != nullptr) interpolation->Snap();
}

void GhostSkier::FixedUpdate() {
  const GM* gm = GM::Instance();
  if (gm == nullptr || !gm->raceStarted) {
    step_ = 0;
    Show(false);
    return;
  }
  // A track of three steps is posed at counts 0, 1 and 2; the fourth racing step hides the ghost.
  const size_t at = step_++;
  if (!track_ || at >= track_->steps.size()) {
    Show(false);
    return;
  }
  const GhostPose& p = track_->steps[at];
  transform().SetPosition({origin_.x + p.position.x, origin_.y + p.position.y, transform().position().z});
  if (skis != nullptr) Helper2D::SetLocalEulerZ(*skis, p.skis);
  if (body != nullptr) body->SetTextureOffset(Material::MAIN_TEX, {p.facing, 0.0f});
  // Comes after the move, so that the snap finds the new position already set.
  Show(true);
}

}  // namespace fl
