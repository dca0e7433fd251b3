/*
 * Checks that encoding gives padded standard base64, that decoding gives the same bytes back, and
 * that decoding malformed text returns an empty optional instead of partial bytes.
 */
#include "progress/Base64.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectorsWithTheirPadding) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::Encode(Bytes(c.plain)), c.encoded) << c.plain;
    const auto decoded = Base64::Decode(c.encoded);
    ASSERT_TRUE(decoded.has_value()) << c.encoded;
    EXPECT_EQ(*decoded, Bytes(c.plain)) << c.encoded;
  }
}

TEST(Base64Test, UsesPlusAndSlashForTheLastTwoDigitsAndKeepsEveryByteValue) {
  // The 24 bits split into 111110 111111 111110 111111, that is digits 62, 63, 62 and 63.
  EXPECT_EQ(Base64::Encode({0xfb, 0xff, 0xbf}), "+/+/");
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
  // These lengths leave 2, 0 and 1 bytes after the whole groups of three, so both paddings and
  // none are met; only 256 reaches the value 0, which comes last.
  for (std::size_t length : {std::size_t{254}, std::size_t{255}, std::size_t{256}}) {
    const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << length;
  }
}

TEST(Base64Test, RefusesTextThatIsNotPaddedStandardBase64) {
  for (const char* text :
       {"Zg", "Zg=", "Zm9", "Zm-v", "Zm_v", "Z===", "Zg==Zm8=", "=Zm8", "Zm 9v", "Zm9v\n"}) {
    EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace fl
