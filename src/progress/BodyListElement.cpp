/*
 * Fills a wardrobe list element from a suit definition: SetBody cuts one cell of the suit's strip
 * into a new sprite and tints the gloves and boots.
 */
#include "progress/BodyListElement.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "progress/ItemDefinitions.h"

namespace fl {

namespace {

void Tint(ui::Image* image, const glm::vec4& colour) {
  if (image != nullptr) image->color = colour;
}

}  // namespace

void BodyListElement::SetBody(const BodyDefinition* b) {
  body_ = b;
  // With no suit the images keep what they last showed; only body() becomes null.
  if (b == nullptr) return;
  if (bodyImage != nullptr && b->tex != nullptr) {
    const glm::ivec4 strip = b->tex->rect();
    // Whole pixels: a strip 1100 wide gives cells of 100, so cell 3 starts 300 pixels in.
    const int cell = strip.z / STRIP_CELLS;
    bodyImage->sprite = Sprite::Create(b->tex->name() + "_facing", b->tex->texture(),
                                       {strip.x + cell * FACING_DOWN_CELL, strip.y, cell, strip.w},
                                       {0.5f, 0.5f}, b->tex->pixelsPerUnit(), b->tex->layer());
  }
  Tint(leftHand, b->gloveColour);
  Tint(rightHand, b->gloveColour);
  Tint(leftFoot, b->bootColour);
  Tint(rightFoot, b->bootColour);
}

void BodyListElement::RemapReferences(const CloneMap& map) {
  map.Remap(container);
  for (ui::Image** i : {&bodyImage, &leftFoot, &rightFoot, &leftHand, &rightHand}) map.Remap(*i);
}

}  // namespace fl
