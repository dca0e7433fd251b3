/*
 * Draws a widget's rectangle as one quad, with its sprite or plain white, narrowed by the fill
 * amount.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace fl::ui {

glm::vec2 Image::NativeSize() const {
  if (!sprite) return glm::vec2(0.0f);
  glm::ivec4 r = sprite->rect();
  return {static_cast<float>(r.z), static_cast<float>(r.w)};
}

void Image::SetNativeSize() {
  // Without a sprite the size is left alone, not set to NativeSize's zero.
  if (RectTransform* r = rectTransform(); r != nullptr && sprite) r->SetSize(NativeSize());
}

void Image::Populate(UiDrawContext& context) {
  const RectTransform* r = rectTransform();
  if (r == nullptr) return;
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  Rect rect = r->rect();
  // Width and local range shrink together: a fill of 0.25 makes 200 wide into 50, with local x
  // ending at 0.25.
  rect.width *= fill;
  glm::vec4 local{0.0f, 0.0f, fill, 1.0f};
  if (sprite) {
    context.AddQuad(sprite->texture().get(), sprite->layer(), sprite->uvRect(), rect, local,
                    color * stateTint);
  } else {
    context.AddQuad(Texture::White().get(), 0, glm::vec4(0.0f, 1.0f, 1.0f, -1.0f), rect, local,
                    color * stateTint);
  }
}

}  // namespace fl::ui
