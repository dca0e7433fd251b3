#pragma once
// Base64 with the standard alphabet and '=' padding: the text form in which the saved bool and float
// arrays lie in the preference store.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class Base64 {
 public:
  static std::string Encode(const std::vector<std::uint8_t>& bytes);
  // None when the text is not padded Base64 of the standard alphabet (a length that is not a multiple of
  // four, a foreign character, padding anywhere but at the end).
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace fl
