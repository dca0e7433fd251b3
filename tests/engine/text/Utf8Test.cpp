#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

TEST(Utf8Test, DecodesAndEncodesEveryLength) {
  const std::u32string chars = {U'A', U'\u00e9', U'\u2019', U'\U0001F3BF'};
  std::string bytes;
  for (char32_t c : chars) Utf8::Append(bytes, c);
  EXPECT_EQ(bytes.size(), 1u + 2u + 3u + 4u);
  EXPECT_EQ(Utf8::Decode(bytes), chars);
}

TEST(Utf8Test, BrokenBytesBecomeOneReplacementEach) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = Utf8::REPLACEMENT;
  const Case cases[] = {
      {"a\x80z", {U'a', R, U'z'}},         // a lone continuation byte
      {"a\xE2\x80", {U'a', R, R}},         // cut off at the end
      {"\xE2(z", {R, U'(', U'z'}},         // a lead byte without its continuation
      {"\xC0\xAF", {R, R}},                // an over-long slash
      {"\xED\xA0\x80", {R, R, R}},         // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // beyond the last code point
      {"\xFF", {R}},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace fl
