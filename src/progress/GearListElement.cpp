/*
 * Fills a list element from a gear definition: the skis take a sprite and a colour, the poles only
 * a colour.
 */
#include "progress/GearListElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "progress/ItemDefinitions.h"

namespace fl {

namespace {

void Paint(ui::Image* image, const SpriteRef& sprite, const glm::vec4& colour) {
  if (image == nullptr) return;
  // A null sprite keeps the image's own picture, which is how SetGear tints the poles without
  // replacing them.
  if (sprite != nullptr) image->sprite = sprite;
  image->color = colour;
}

}  // namespace

void GearListElement::SetGear(const GearDefinition* g) {
  gear_ = g;
  if (g == nullptr) return;
  Paint(leftSki, g->leftSki, g->leftSkiColour);
  Paint(rightSki, g->rightSki, g->rightSkiColour);
  Paint(leftPole, nullptr, g->poleColour);
  Paint(rightPole, nullptr, g->poleColour);
}

void GearListElement::RemapReferences(const CloneMap& map) {
  map.Remap(container);
  for (ui::Image** i : {&leftSki, &rightSki, &leftPole, &rightPole}) map.Remap(*i);
}

}  // namespace fl
