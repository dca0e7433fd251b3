/*
 * Numbers each font face and picks a substitute for a character it lacks, trying a plain
 * apostrophe for curly single quotes.
 */
#include "engine/text/FontFace.h"

#include "engine/text/Utf8.h"

namespace fl {
namespace {
uint32_t nextFontId = 1;
}

FontFace::FontFace() : id_(nextFontId++) {}

char32_t FontFace::Displayable(char32_t c) const {
  if (HasGlyph(c)) return c;
  if (c == U'\u2019' || c == U'\u2018') return HasGlyph(U'\'') ? U'\'' : U'?';
  if (HasGlyph(Utf8::REPLACEMENT)) return Utf8::REPLACEMENT;
  return U'?';
}

}  // namespace fl
