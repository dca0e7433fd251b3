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
  WriteKey(k);
  return k;
}

void Text::WriteKey(Key& k) const {
  k.text = text;  // into the string it already has: a clock's key keeps its memory
  k.fontSize = fontSize;
  k.face = &face();
  k.alignment = alignment;
  k.vertical = verticalAlignment;
  k.wrap = wrap;
  k.richText = richText;
  k.lineSpacing = lineSpacing;
  k.size = CurrentSize();
  k.scale = PixelScale();
}

bool Text::Matches(const Key& k, glm::vec2 size, float scale) const {
  // Field by field against the label as it is now, so checking a still label copies nothing.
  return k.text == text && k.fontSize == fontSize && k.face == &face() && k.alignment == alignment &&
         k.vertical == verticalAlignment && k.wrap == wrap && k.richText == richText &&
         k.lineSpacing == lineSpacing && k.size == size && k.scale == scale;
}

glm::vec2 Text::CurrentSize() const {
  if (const RectTransform* r = gameObject().GetComponent<RectTransform>()) return r->rect().size();
  return glm::vec2(0.0f);
}

const TextLayoutResult& Text::layout() {
  if (valid_ && Matches(key_, CurrentSize(), PixelScale())) return layout_;
  WriteKey(key_);
  const Key& k = key_;
  LayoutSettings s;
  s.size = k.size;
  s.horizontal = alignment;
  s.vertical = verticalAlignment;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.baseSize = fontSize;
  s.pixelScale = k.scale;
  // Into the lists the label already has, so a label whose text changes every frame (the clock) lays
  // out without allocating.
  RichText::Parse(text, {fontSize, glm::vec4(1.0f)}, richText, styled_);
  TextLayout::Layout(styled_, *k.face, s, layout_);
  valid_ = true;
  return layout_;
}

float Text::preferredWidth() {
  // The width it needs does not depend on the one it has.
  if (preferredValid_ && Matches(preferredKey_, glm::vec2(0.0f), PixelScale())) return preferredWidth_;
  Key k = CurrentKey();
  k.size = glm::vec2(0.0f);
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
