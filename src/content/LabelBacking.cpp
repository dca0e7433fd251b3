/*
 * Turns the label's current text layout into one tinted quad each time it is populated, with the
 * sprite's picture or plain white when there is none; no text size is kept between draws.
 */
#include "content/LabelBacking.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawContext.h"

namespace fl {

void LabelBacking::Populate(UiDrawContext& context) {
  const RectTransform* r = rectTransform();
  if (r == nullptr || label == nullptr || label->text.empty() || !label->gameObject().activeInHierarchy())
    return;
  const TextLayoutResult& laid = label->layout();
  const glm::vec3 scale = label->transform().localScale();
  // Padding is added after scaling, so the margin holds while the text pulses: width 200 at scale
  // 1.5 with padding 60 gives 360.
  const glm::vec2 size{laid.width * scale.x + padding.x, laid.height * scale.y + padding.y};
  const Rect own = r->rect();
  const glm::vec2 centre = own.center();
  // Only the centre of the backing's own rectangle matters here; its size is ignored.
  const Rect rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
  const glm::vec4 whole{0.0f, 0.0f, 1.0f, 1.0f};
  if (sprite) {
    context.AddQuad(sprite->texture().get(), sprite->layer(), sprite->uvRect(), rect, whole,
                    color * stateTint);
  } else {
    context.AddQuad(Texture::White().get(), 0, glm::vec4(0.0f, 1.0f, 1.0f, -1.0f), rect, whole,
                    color * stateTint);
  }
}

void LabelBacking::RemapReferences(const CloneMap& map) {
  ui::Image::RemapReferences(map);
  // The base class does not know this pointer, so it is remapped here as well.
  map.Remap(label);
}

}  // namespace fl
