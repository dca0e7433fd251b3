// Linked into every test program.
//
// SDL is told which drivers to use unless the test run (or a fixture) says otherwise, so no
// suite depends on what the machine happens to offer; left to guess, SDL prints errors.
//
// In the sanitizer build the leak check runs after Mesa's EGL and software driver have been
// unloaded and reports the few allocations they keep for the life of the process as leaks from
// an unknown module. Keeping the driver loaded lets the check name it; the suppressions cover
// only the driver and the session-bus library SDL opens for its audio and video back ends.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace {

struct TestProcessSetup {
  TestProcessSetup() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "swrast_dri.so", "kms_swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  }
};

const TestProcessSetup testProcessSetup;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:swrast_dri\nleak:kms_swrast_dri\nleak:libglapi\nleak:libgallium\n"
         "leak:libdbus-1\n";
}

// Keep the list of suppressions used out of the test output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
