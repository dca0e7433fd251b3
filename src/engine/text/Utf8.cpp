/*
 * Converts between UTF-8 bytes and code points, one character at a time. Decode calls Next until
 * the bytes run out, and Next moves the position on by at least one byte whatever it meets, so the
 * loop ends on broken input too.
 */
#include "engine/text/Utf8.h"

namespace fl {

// The caller must pass pos below bytes.size(). For E2 80 99 the lead byte gives 2, the next makes
// 0x80 and the last 0x2019.
char32_t Utf8::Next(std::string_view bytes, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(bytes[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
    min = 0x10000;
  } else {
    ++pos;
    return REPLACEMENT;
  }
  // The last byte needed is at pos + extra; a sequence cut off by the end is refused before
  // reading past it.
  if (pos + static_cast<size_t>(extra) >= bytes.size()) {
    ++pos;
    return REPLACEMENT;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(bytes[pos + static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return REPLACEMENT;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Refuses overlong forms (C0 80 would give 0, below 0x80), surrogates and values past the
  // Unicode range.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return REPLACEMENT;
  }
  pos += static_cast<size_t>(extra) + 1;
  return c;
}

std::u32string Utf8::Decode(std::string_view bytes) {
  std::u32string out;
  // Enough for the worst case of one character per byte.
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) out.push_back(Next(bytes, pos));
  return out;
}

void Utf8::Append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace fl
