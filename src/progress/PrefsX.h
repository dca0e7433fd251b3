#pragma once
// Booleans and arrays over the preference store, in the forms that lie in the store on the device:
//   bool        the store's integer, 1 for true and 0 for false (only 1 reads as true)
//   bool array  a string, Base64 of: byte 0 = 2 (the bool tag), bytes 1-4 = the element count as a 32-bit
//               signed little-endian number, then the elements packed eight to a byte, element i at bit
//               i mod 8 of byte 5 + i / 8, least significant bit first, unused bits 0
//   float array a string, Base64 of: byte 0 = 0 (the float tag), then each element as a little-endian
//               IEEE-754 single, in order
// An absent array reads as a fresh one of the caller's size filled with the caller's value; a stored one
// comes back with its stored length. A damaged or foreign block logs an error naming the key and reads as
// the fresh array, so a reader never indexes past the end of what it asked for.

#include <string>
#include <string_view>
#include <vector>

namespace fl {

class PrefsX {
 public:
  static constexpr unsigned char FLOAT_TAG = 0;
  static constexpr unsigned char BOOL_TAG = 2;

  static bool GetBool(std::string_view key, bool defaultValue = false);
  static void SetBool(std::string_view key, bool value);

  static std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);
  static void SetBoolArray(std::string_view key, const std::vector<bool>& values);
  static std::vector<float> GetFloatArray(std::string_view key, float defaultValue, int defaultSize);
  static void SetFloatArray(std::string_view key, const std::vector<float>& values);

  // The stored strings themselves.
  static std::string EncodeBoolArray(const std::vector<bool>& values);
  static std::string EncodeFloatArray(const std::vector<float>& values);
};

}  // namespace fl
