#pragma once
// A text label: its text laid out in its rectangle, with the rich-text tags
// <size=N> and <color=#RRGGBB[AA]>, "\n" line breaks, wrapping and alignment.
// Labels let touches through by default; the button or panel behind one
// catches them.
//
// The layout is worked out again only when something it depends on changed
// (text, size, font, rectangle, canvas scale), so a clock updated every frame
// costs one layout a frame, a still label none, and a label fading in only
// the drawing (its colour is applied as it is drawn).

#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace fl {

class Text : public Graphic {
 public:
  Text();
  explicit Text(std::string text, int fontSize = 14);

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  HorizontalAlign alignment = HorizontalAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Top;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.0f;
  // Another face than the library's (tests, the pixel font); not owned.
  FontFace* font = nullptr;

  FontFace& face() const;
  // The width the text needs without wrapping, and the height it takes at
  // the label's width.
  float preferredWidth();
  float preferredHeight();
  // Glyph colours in the layout are those of the tags (alpha as the tag
  // gives it) for tagged characters and white for the rest; the label's
  // colour is applied when drawing (ColorOf).
  const TextLayoutResult& layout();
  glm::vec4 ColorOf(const LaidGlyph& glyph) const;

  void Populate(UiDrawContext& context) override;

 private:
  struct Key {
    std::string text;
    int fontSize = 0;
    FontFace* face = nullptr;
    HorizontalAlign alignment{};
    VerticalAlign vertical{};
    bool wrap = false;
    bool richText = false;
    float lineSpacing = 0.0f;
    glm::vec2 size{0.0f};
    float scale = 0.0f;
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey() const;
  void WriteKey(Key& key) const;
  bool Matches(const Key& key, glm::vec2 size, float scale) const;
  glm::vec2 CurrentSize() const;
  float PixelScale() const;

  Key key_;
  bool valid_ = false;
  std::vector<StyledChar> styled_;  // the parsed text, kept for its memory
  TextLayoutResult layout_;
  Key preferredKey_;
  bool preferredValid_ = false;
  float preferredWidth_ = 0.0f;
};

}  // namespace fl
