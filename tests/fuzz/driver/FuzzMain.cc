// libFuzzer's entry for one fuzz target, chosen when it is built (FL_FUZZ_ENTRY names the function of
// FuzzTargets.h). Built only by the `fuzz` preset, with clang; scripts/fuzz.sh runs the targets.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fl::fuzz::FL_FUZZ_ENTRY(data, size);
}

// The font and driver libraries keep a few allocations for the life of the process, as in the suites
// (tests/TestEnvironment.cpp); they are no finding of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libEGL_mesa\nleak:swrast_dri\nleak:kms_swrast_dri\nleak:libglapi\n"
         "leak:libgallium\nleak:libdbus-1\nleak:libSDL2\n";
}
