#pragma once
// The rich text of labels: <size=N>…</size> sets the size in canvas units,
// <color=#RRGGBB>…</color> or <color=#RRGGBBAA>…</color> the colour; tags nest.
// A tag that is not one of these, that is never closed, or a closing tag
// with nothing open is shown as the text it is, so a typo in authored text
// shows on screen instead of swallowing the rest of the line.
//
// The dialogue box types a line by showing its first characters and wrapping
// the rest in a fully transparent colour tag. A colour never changes the size
// or place of a character, so the line is laid out the same at every step.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace fl {

struct TextStyle {
  int size = 14;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool tagged = false;  // the colour comes from a tag
};

struct StyledChar {
  char32_t code = 0;
  int size = 14;
  glm::vec4 color{1.0f};
  // Inside a colour tag: a label drawn in another colour keeps the tag's.
  bool tagged = false;
  bool operator==(const StyledChar&) const = default;
};

class RichText {
 public:
  static constexpr int MIN_SIZE = 1;
  static constexpr int MAX_SIZE = 1000;

  // The characters of `text` with their sizes and colours. A tag's colour
  // replaces the label's red, green and blue; its alpha is multiplied by the
  // label's, so fading a label fades its coloured words too. With richText
  // off every character is shown as it is.
  static std::vector<StyledChar> Parse(std::string_view text, const TextStyle& base, bool richText = true);
  // The same into `out` (cleared first), which keeps its memory, as does the parse's own working space.
  static void Parse(std::string_view text, const TextStyle& base, bool richText,
                    std::vector<StyledChar>& out);

  // The text without the tags that take effect.
  static std::string StripTags(std::string_view text);
};

}  // namespace fl
