/*
 * Packs booleans and arrays into values the preference store can hold, and unpacks them again. An
 * array setter builds a block of bytes, encodes it as text and stores it as one string. The
 * matching getter decodes the text, checks its length and tag, and only then reads the elements. A
 * block that fails a check is logged and left as it is in the store, and the caller gets the
 * default array.
 */
#include "progress/PrefsX.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "progress/Base64.h"

namespace fl {
namespace {

std::optional<std::vector<std::uint8_t>> StoredBlock(std::string_view key) {
  return Base64::Decode(Prefs::GetString(key));
}

void LogCorrupt(std::string_view key) {
  Log::ErrorF("Corrupt preference file for {}", key);
}

}  // namespace

bool PrefsX::GetBool(std::string_view key, bool defaultValue) {
  if (!Prefs::HasKey(key)) return defaultValue;
  return Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsX::SetBool(std::string_view key, bool value) {
  Prefs::SetInt(key, value ? 1 : 0);
}

std::string PrefsX::EncodeBoolArray(const std::vector<bool>& values) {
  const std::uint32_t count = static_cast<std::uint32_t>(values.size());
  // Five bytes of tag and count, then the element bits rounded up to whole bytes: 10 values need
  // (10 + 7) / 8 = 2 bytes, so the block has 7.
  std::vector<std::uint8_t> block(5 + (values.size() + 7) / 8, 0);
  block[0] = BOOL_TAG;
  for (int b = 0; b < 4; ++b)
    block[1 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(count >> (8 * b));
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Value 9 lands in byte 5 + 9 / 8 = 6, at bit 1. The block starts zeroed, so only true values
    // need writing.
    if (values[i]) block[5 + i / 8] = static_cast<std::uint8_t>(block[5 + i / 8] | (1u << (i % 8)));
  }
  return Base64::Encode(block);
}

std::string PrefsX::EncodeFloatArray(const std::vector<float>& values) {
  std::vector<std::uint8_t> block(1 + 4 * values.size(), 0);
  block[0] = FLOAT_TAG;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(values[i]);
    for (std::size_t b = 0; b < 4; ++b) block[1 + 4 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
  }
  return Base64::Encode(block);
}

std::vector<bool> PrefsX::GetBoolArray(std::string_view key, bool defaultValue, int defaultSize) {
  const std::vector<bool> fresh(static_cast<std::size_t>(std::max(defaultSize, 0)), defaultValue);
  if (!Prefs::HasKey(key)) return fresh;
  const std::optional<std::vector<std::uint8_t>> block = StoredBlock(key);
  // The tag and the count fill five bytes, so a shorter block cannot be read even that far.
  if (!block || block->size() < 5) {
    LogCorrupt(key);
    return fresh;
  }
  if ((*block)[0] != BOOL_TAG) {
    Log::ErrorF("{} is not a boolean array", key);
    return fresh;
  }
  std::uint32_t rawCount = 0;
  for (int b = 0; b < 4; ++b) rawCount |= std::uint32_t{(*block)[1 + static_cast<std::size_t>(b)]} << (8 * b);
  // Read as signed, a count with its top bit set turns negative, and the check below rejects it.
  const auto count = static_cast<std::int32_t>(rawCount);
  // A count the block cannot hold is damage too.
  if (count < 0 || block->size() - 5 < (static_cast<std::size_t>(count) + 7) / 8) {
    LogCorrupt(key);
    return fresh;
  }
  std::vector<bool> values(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = (((*block)[5 + i / 8] >> (i % 8)) & 1u) != 0;
  return values;
}

void PrefsX::SetBoolArray(std::string_view key, const std::vector<bool>& values) {
  Prefs::SetString(key, EncodeBoolArray(values));
}

std::vector<float> PrefsX::GetFloatArray(std::string_view key, float defaultValue, int defaultSize) {
  const std::vector<float> fresh(static_cast<std::size_t>(std::max(defaultSize, 0)), defaultValue);
  if (!Prefs::HasKey(key)) return fresh;
  const std::optional<std::vector<std::uint8_t>> block = StoredBlock(key);
  // Emptiness is tested first because size() - 1 is unsigned and would wrap at zero. The bytes
  // after the tag must divide into fours: 9 bytes hold two floats, 8 are damage.
  if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
    LogCorrupt(key);
    return fresh;
  }
  if ((*block)[0] != FLOAT_TAG) {
    Log::ErrorF("{} is not a Float array", key);
    return fresh;
  }
  std::vector<float> values((block->size() - 1) / 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < 4; ++b) bits |= std::uint32_t{(*block)[1 + 4 * i + b]} << (8 * b);
    values[i] = std::bit_cast<float>(bits);
  }
  return values;
}

void PrefsX::SetFloatArray(std::string_view key, const std::vector<float>& values) {
  Prefs::SetString(key, EncodeFloatArray(values));
}

}  // namespace fl
