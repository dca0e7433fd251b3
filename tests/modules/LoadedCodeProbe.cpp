// A library for the loaded-code test to load, release and use again: a table that lives in its read-only
// pages and a number that lives in its writable ones.
#include <array>
#include <cstdint>

namespace {

constexpr std::array<uint32_t, 1 << 16> MakeTable() {
  std::array<uint32_t, 1 << 16> table{};
  uint32_t x = 2463534242u;
  for (uint32_t& v : table) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = x;
  }
  return table;
}

constexpr std::array<uint32_t, 1 << 16> TABLE = MakeTable();
int kept = 0;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const uint32_t* ProbeTable() {
  return TABLE.data();
}
__attribute__((visibility("default"))) unsigned ProbeTableSize() {
  return static_cast<unsigned>(TABLE.size());
}
__attribute__((visibility("default"))) uint32_t ProbeSum() {
  uint32_t sum = 0;
  for (uint32_t v : TABLE) sum = sum * 31u + v;
  return sum;
}
__attribute__((visibility("default"))) void ProbeKeep(int value) {
  kept = value;
}
__attribute__((visibility("default"))) int ProbeKept() {
  return kept;
}
}
