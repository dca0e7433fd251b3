#pragma once
// UTF-8 to code points. Authored text is UTF-8 ("I’ve" has a curly quote);
// bytes that do not form a character become U+FFFD instead of stopping the
// label.

#include <cstddef>
#include <string>
#include <string_view>

namespace fl {

class Utf8 {
 public:
  static constexpr char32_t REPLACEMENT = 0xFFFD;

  // Decodes the character starting at bytes[pos] and moves pos past it; a
  // broken sequence yields REPLACEMENT and skips one byte.
  static char32_t Next(std::string_view bytes, size_t& pos);
  static std::u32string Decode(std::string_view bytes);
  static void Append(std::string& out, char32_t c);
};

}  // namespace fl
