#include "engine/ui/Text.h"

#include "engine/core/SceneObject.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace fl {

Text::Text() {
  raycastTarget = false;
}

Text::Text(std::string t, int size) : Text() {
  text = std::move(t);
  fontSize = size;
}

FontFace& Text::face() const {
  return font != nullptr ? *font : FontLibrary::Instance().Get(fontStyle);
}

float Text::PixelScale() const {
  if (const Canvas* canvas = gameObject().GetComponentInParent<Canvas>()) return canvas->pixelScale();
  return 1.0f;
}

Text::Key Text::CurrentKey() const {
  Key k;
  k.text = text;
  k.fontSize = fontSize;
  k.face = &face();
  k.alignment = alignment;
  k.vertical = verticalAlignment;
  k.wrap = wrap;
  k.richText = richText;
  k.lineSpacing = lineSpacing;
  if (const RectTransform* r = gameObject().GetComponent<RectTransform>()) k.size = r->rect().size();
  k.scale = PixelScale();
  return k;
}

const TextLayoutResult& Text::layout() {
  Key k = CurrentKey();
  if (valid_ && k == key_) return layout_;
  LayoutSettings s;
  s.size = k.size;
  s.horizontal = alignment;
  s.vertical = verticalAlignment;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.baseSize = fontSize;
  s.pixelScale = k.scale;
  layout_ = TextLayout::Layout(RichText::Parse(text, {fontSize, glm::vec4(1.0f)}, richText), *k.face, s);
  key_ = std::move(k);
  valid_ = true;
  return layout_;
}

float Text::preferredWidth() {
  Key k = CurrentKey();
  k.size = glm::vec2(0.0f);  // the width it needs does not depend on the one it has
  if (preferredValid_ && k == preferredKey_) return preferredWidth_;
  preferredWidth_ = TextLayout::PreferredWidth(RichText::Parse(text, {fontSize, glm::vec4(1.0f)}, richText),
                                               *k.face, fontSize, k.scale);
  preferredKey_ = std::move(k);
  preferredValid_ = true;
  return preferredWidth_;
}

glm::vec4 Text::ColorOf(const LaidGlyph& g) const {
  if (!g.tagged) return color;
  return {g.color.x, g.color.y, g.color.z, g.color.w * color.w};
}

float Text::preferredHeight() {
  return layout().height;
}

void Text::Populate(UiDrawContext& context) {
  const RectTransform* r = gameObject().GetComponent<RectTransform>();
  if (r == nullptr || text.empty()) return;
  const TextLayoutResult& l = layout();
  Rect rect = r->rect();
  FontFace& f = face();
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  for (const LaidGlyph& g : l.glyphs) {
    glm::vec4 c = ColorOf(g);
    // The untyped rest of a dialogue line is laid out but never drawn.
    if (c.w <= 0.0f) continue;
    const AtlasGlyph& slot = atlas.Get(f, g.code, g.pixelSize);
    if (slot.empty) continue;
    glm::vec4 box = l.Box(g);
    Rect quad{rect.x + box.x, rect.y + box.y, box.z - box.x, box.w - box.y};
    context.AddQuad(atlas.texture().get(), slot.page, atlas.UvRect(slot), quad, {0.0f, 0.0f, 1.0f, 1.0f},
                    c * stateTint, true);
  }
}

}  // namespace fl
