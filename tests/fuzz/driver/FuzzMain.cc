// libFuzzer's entry for one fuzz target, chosen when it is built (FL_FUZZ_ENTRY names the function of
// FuzzTargets.h). Built only by the `fuzz` preset, with clang; scripts/fuzz.sh runs the targets.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fl::fuzz::FL_FUZZ_ENTRY(data, size);
}
