#pragma once
// The named physics layers of the project. A scene object's `layer` is an
// index 0–31; each index is one filter bit, so a set of layers is a 32-bit
// mask (bit i = layer i). Ray casts take such a mask, and the collision matrix
// of Physics2D says which layers report contacts with which.
//
// The table starts with the engine's layers: "Default" (0), "TransparentFX"
// (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5). A game names its own
// with Define.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fl {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr uint32_t kAll = 0xffffffffu;

  // The index of a named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or an empty string for an unnamed or invalid index.
  static std::string LayerToName(int layer);
  // The mask of the named layers. An unknown name is logged and left out.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static uint32_t GetMask(Names... names) {
    return GetMask({std::string_view(names)...});
  }
  // The bit of one layer; 0 for an index outside 0–31.
  static uint32_t Bit(int layer) {
    if (layer < 0 || layer >= kCount) return 0;
    return 1u << static_cast<unsigned>(layer);
  }

  // Names a layer (replacing an earlier name). False, with an error logged,
  // when the index is outside 0–31 or the name is empty or already taken by
  // another index.
  static bool Define(int layer, std::string name);
};

}  // namespace fl
