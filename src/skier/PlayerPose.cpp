/*
 * Poses the skier by writing rotations, positions and texture offsets straight into the parts that
 * Player points to, keeping no state of its own between calls. Stand, Sprawl and Upright set their
 * values outright, while Turn moves the arms, body and skis only a share of the way from where
 * they are now, so it builds on the pose the last call left. The small helpers skip a null part,
 * which lets the poses list parts without checking them. Upright belongs between Sprawl and Stand,
 * because Stand leaves the tilt of each single ski as it finds it.
 */
#include "skier/PlayerPose.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Helper2D.h"
#include "skier/HatRenderer.h"
#include "skier/Heading.h"
#include "skier/Player.h"

namespace fl {
namespace {

// The body strip holds the poses from facing left to facing right; this offset shows it facing
// straight down the slope.
constexpr float BODY_FACING_DOWN = 0.27272728f;
// The strip's offset when facing fully left (heading 90); fully right (270) is 0.
constexpr float BODY_FACING_LEFT = 0.545454f;

void LocalZ(Transform* t, float degrees) {
  if (t != nullptr) Helper2D::SetLocalEulerZ(*t, degrees);
}
void LocalX(Transform* t, float x) {
  if (t != nullptr) Helper2D::SetLocalPosX(*t, x);
}
void LocalY(Transform* t, float y) {
  if (t != nullptr) Helper2D::SetLocalPosY(*t, y);
}
void LocalDepth(Transform* t, float z) {
  if (t != nullptr) Helper2D::SetLocalPosZ(*t, z);
}
void BodyFacing(Player& p, float x) {
  if (p.bodyRenderer != nullptr) p.bodyRenderer->SetTextureOffset(Material::MAIN_TEX, {x, 0.0f});
}
void HatFacing(Player& p, float angle, float amount) {
  if (p.hatRenderer != nullptr) p.hatRenderer->SetDirection(angle, amount);
}

}  // namespace

void PlayerPose::SetSprays(Player& p, float left, float right) {
  // A rate of zero is stored but does not stop the spray, and Play is called only on one that is
  // not already playing, so calling this every step does not restart it.
  for (auto [spray, rate] : {std::pair{p.leftSkiParticles, left}, std::pair{p.rightSkiParticles, right}}) {
    if (spray == nullptr) continue;
    spray->emissionRate = rate;
    if (rate > 0.0f && !spray->isPlaying()) spray->Play();
  }
}

void PlayerPose::Stand(Player& p) {
  LocalZ(p.skis, 270.0f);
  LocalX(p.skis, 0.0f);
  LocalY(p.leftSki, 0.0f);
  LocalY(p.rightSki, 0.0f);
  SetSprays(p, 0.0f, 0.0f);
  LocalZ(p.leftArm, 90.0f);
  LocalDepth(p.leftArm, 0.025f);
  LocalY(p.leftArmOffset, 0.0f);
  LocalZ(p.leftArmHand, 20.0f);
  LocalZ(p.rightArm, 90.0f);
  LocalDepth(p.rightArm, 0.1f);
  LocalY(p.rightArmOffset, 0.0f);
  LocalZ(p.rightArmHand, 0.0f);
  BodyFacing(p, 0.0f);
  HatFacing(p, 270.0f, 1.0f);
}

void PlayerPose::Turn(Player& p, float g, bool leftward, float targetAngle) {
  // Crouch into the turn.
  LocalY(p.body, Helper2D::Map(g, 0.0f, 90.0f, 0.12f, -0.06f));

  // The inner hand drops and its arm reaches in.
  const float handTurn = Helper2D::Map(g, 0.0f, 90.0f, 0.0f, 45.0f);
  const float reach = Helper2D::Map(g, 0.0f, 90.0f, 0.0f, -0.32f);
  if (leftward) {
    LocalZ(p.rightArmHand, -handTurn);
    LocalZ(p.leftArmHand, 0.0f);
    LocalY(p.rightArmOffset, reach);
    LocalY(p.leftArmOffset, 0.0f);
  } else {
    LocalZ(p.rightArmHand, 0.0f);
    LocalZ(p.leftArmHand, handTurn);
    LocalY(p.leftArmOffset, reach);
    LocalY(p.rightArmOffset, 0.0f);
  }

  // The arms swing toward where the skier wants to go; whichever arm is on the near side draws in front.
  const glm::quat armTarget = Heading::FromAngle(targetAngle - 180.0f);
  // Each call covers 30% of the angle still left, so with a steady target about a third of it (0.7
  // cubed, 0.343) remains after three steps.
  for (Transform* arm : {p.leftArm, p.rightArm}) {
    if (arm != nullptr) arm->SetLocalRotation(Heading::Slerp(arm->localRotation(), armTarget, 0.3f));
  }
  if (p.leftArm != nullptr) {
    const float leftZ = p.leftArm->localEulerZ();
    // The smaller depth is the one in front. At exactly 0 or 180 degrees the test fails and the
    // right arm gets it.
    const bool leftInFront = leftZ > 0.0f && leftZ < 180.0f;
    LocalDepth(p.leftArm, leftInFront ? 0.025f : 0.1f);
    LocalDepth(p.rightArm, leftInFront ? 0.1f : 0.025f);
  }

  // The body and the hat turn toward the wanted heading.
  if (p.bodyRenderer != nullptr) {
    const glm::vec2 now = p.bodyRenderer->GetTextureOffset(Material::MAIN_TEX);
    // Heading 90 gives 0.545454 and 270 gives 0; straight down, 180, falls halfway at 0.272727,
    // which agrees with BODY_FACING_DOWN.
    const glm::vec2 facing{Helper2D::Map(targetAngle, 90.0f, 270.0f, BODY_FACING_LEFT, 0.0f), 0.0f};
    p.bodyRenderer->SetTextureOffset(Material::MAIN_TEX, now + (facing - now) * 0.35f);
  }
  HatFacing(p, targetAngle, 0.35f);

  // The skis edge: the outer ski leads and the pair slides out of the turn.
  const float f = Helper2D::Map(g, 0.0f, 90.0f, 0.0f, 0.15f);
  // At g = 90, f is 0.15: turning left puts the right ski at 0.3, the left at 0.225 and the pair
  // 0.15 to the side.
  if (leftward) {
    LocalY(p.rightSki, 2.0f * f);
    LocalY(p.leftSki, 1.5f * f);
    LocalX(p.skis, f);
  } else {
    LocalY(p.rightSki, 1.5f * f);
    LocalY(p.leftSki, 2.0f * f);
    LocalX(p.skis, -f);
  }
  // This is the rotation stored in the skier, not the float parameter of the same name.
  if (p.skis != nullptr)
    p.skis->SetLocalRotation(Heading::Slerp(p.skis->localRotation(), p.targetAngle, 0.2f));
}

// The draws come as y and tilt for each ski, then the two arm offsets, then the four arm parts.
// Each value is drawn before the helper looks for null, so a missing part still uses up its draw
// and the later ones stay the same.
void PlayerPose::Sprawl(Player& p) {
  SetSprays(p, 0.0f, 0.0f);
  if (p.skis != nullptr) p.skis->SetLocalRotation(p.straightDown);
  for (Transform* ski : {p.leftSki, p.rightSki}) {
    const float y = Random::Range(-0.1f, 0.1f);
    const float z = static_cast<float>(Random::Range(15, 45));
    LocalY(ski, y);
    LocalZ(ski, z);
  }
  LocalX(p.skis, 0.1f);
  for (Transform* offset : {p.leftArmOffset, p.rightArmOffset}) LocalY(offset, Random::Range(-0.1f, 0.1f));
  for (Transform* part : {p.leftArm, p.rightArm, p.leftArmHand, p.rightArmHand})
    LocalZ(part, Random::Range(-30.0f, 30.0f));
  LocalDepth(p.leftArm, 0.025f);
  LocalDepth(p.rightArm, 0.025f);
  if (p.body != nullptr) Helper2D::SetLocalScaleY(*p.body, 1.0f);
  LocalZ(p.leftArmPole, 0.0f);
  LocalZ(p.rightArmPole, 0.0f);
  BodyFacing(p, BODY_FACING_DOWN);
  HatFacing(p, 180.0f, 1.0f);
}

void PlayerPose::Upright(Player& p) {
  // Set at once, without the easing Turn uses, so nothing of the sprawl lingers in the skis'
  // heading.
  if (p.skis != nullptr) p.skis->SetLocalRotation(p.targetAngle);
  for (Transform* ski : {p.leftSki, p.rightSki}) {
    LocalY(ski, 0.0f);
    LocalZ(ski, 0.0f);
  }
  LocalX(p.skis, 0.0f);
  LocalY(p.leftArmOffset, 0.0f);
  LocalY(p.rightArmOffset, 0.0f);
  for (Transform* part : {p.leftArm, p.rightArm, p.leftArmHand, p.rightArmHand}) LocalZ(part, 0.0f);
  LocalDepth(p.leftArm, 0.025f);
  LocalDepth(p.rightArm, 0.025f);
  if (p.body != nullptr) Helper2D::SetLocalScaleY(*p.body, 1.0f);
  LocalZ(p.leftArmPole, 0.0f);
  LocalZ(p.rightArmPole, 0.0f);
  BodyFacing(p, BODY_FACING_DOWN);
  HatFacing(p, 180.0f, 1.0f);
}

}  // namespace fl
