/*
 * Dresses the figure by writing an item's colours and pictures straight into its renderers,
 * skipping those left null, and remembers no item, so the three setters can run in any order.
 */
#include "skier/MenuPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "progress/ItemDefinitions.h"
#include "skier/HatRenderer.h"

namespace fl {

namespace {

void Tint(SpriteRenderer* r, const glm::vec4& colour) {
  if (r != nullptr) r->color = colour;
}

// An item without a picture keeps the sprite already on the ski but still recolours it.
void Paint(SpriteRenderer* ski, const SpriteRef& picture, const glm::vec4& colour) {
  if (ski == nullptr) return;
  if (picture != nullptr) ski->sprite = picture;
  ski->color = colour;
}

}  // namespace

void MenuPlayer::SetHat(const HatDefinition& h) {
  if (hatRenderer != nullptr) hatRenderer->SetHat(h);
}

void MenuPlayer::SetBody(const BodyDefinition& b) {
  if (bodyRenderer != nullptr && b.tex != nullptr) bodyRenderer->SetTexture(Material::MAIN_TEX, b.tex);
  Tint(leftFoot, b.bootColour);
  Tint(rightFoot, b.bootColour);
  Tint(leftArmHand, b.gloveColour);
  Tint(rightArmHand, b.gloveColour);
}

void MenuPlayer::SetGear(const GearDefinition& g) {
  Tint(leftArmPole, g.poleColour);
  Tint(rightArmPole, g.poleColour);
  Paint(leftSkiSprite, g.leftSki, g.leftSkiColour);
  Paint(rightSkiSprite, g.rightSki, g.rightSkiColour);
}

void MenuPlayer::RemapReferences(const CloneMap& map) {
  // The list holds the members' addresses, so Remap is given the members themselves and not
  // copies; a new renderer field has to be added here too.
  for (SpriteRenderer** r : {&bodyRenderer, &leftFoot, &rightFoot, &leftSkiSprite, &rightSkiSprite,
                             &leftArmHand, &rightArmHand, &leftArmPole, &rightArmPole})
    map.Remap(*r);
  map.Remap(hatRenderer);
}

}  // namespace fl
