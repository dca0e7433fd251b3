/*
 * Awake fills in the references left unset and measures once; Fit then runs again in every
 * LateUpdate, so a label changed during the frame's updates is picked up without anyone calling
 * it.
 */
#include "frontend/CenteredTextImage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl {

void CenteredTextImage::Awake() {
  if (rectTransform == nullptr) rectTransform = gameObject().GetComponent<RectTransform>();
  if (text == nullptr) text = gameObject().GetComponentInChildren<Text>(true);
  if (image == nullptr) {
    // Only direct children are searched and the first image wins. An image on the object itself,
    // such as a background, is not taken for the icon.
    for (Transform* child : transform().children()) {
      if (auto* found = child->gameObject().GetComponent<ui::Image>()) {
        image = found;
        break;
      }
    }
  }
  Fit();
}

void CenteredTextImage::Fit() {
  if (rectTransform == nullptr || text == nullptr) return;
  float imageWidth = 0.0f;
  if (image != nullptr) {
    if (auto* r = image->gameObject().GetComponent<RectTransform>()) imageWidth = r->size().x;
  }
  const float width = text->preferredWidth() + imageWidth;
  // The width is written only when it differs, so an unchanged label causes no write each frame. A
  // missing icon counts as zero width.
  if (rectTransform->size().x != width) rectTransform->SetWidth(width);
}

void CenteredTextImage::RemapReferences(const CloneMap& map) {
  map.Remap(rectTransform);
  map.Remap(text);
  map.Remap(image);
}

}  // namespace fl
