/*
 * Maps layer names to indices and bit masks through one table shared by the whole program. An
 * empty string in the table marks an unnamed index. Lookup is an exact, case-sensitive scan, which
 * both mask building and the uniqueness check in Define rely on.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace fl {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
  // index 3 at the start.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::WarningF("Layers: there is no layer named \"{}\"; it is left out of the mask.", name);
      continue;
    }
    // With the starting names, "Default" and "Water" give 1 | 16 = 17.
    mask |= Bit(layer);
  }
  return mask;
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    Log::ErrorF("Layers: layer {} cannot be named \"{}\": layers are numbered 0 to 31.", layer, name);
    return false;
  }
  if (name.empty()) {
    Log::ErrorF("Layers: layer {} cannot be given an empty name.", layer);
    return false;
  }
  const int existing = NameToLayer(name);
  if (existing >= 0 && existing != layer) {
    Log::ErrorF("Layers: \"{}\" already names layer {}.", name, existing);
    return false;
  }
  Names()[layer] = std::move(name);
  return true;
}

}  // namespace fl
