// Mesa's EGL and software driver keep a few small allocations until the
// process ends and are unloaded before the leak check runs, so the check sees
// them as leaks from an unknown module. Keeping the driver loaded lets the
// check name it, and these suppressions cover only the driver's own frames.

#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepDriverLoaded {
  KeepDriverLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "swrast_dri.so", "kms_swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  }
} keepDriverLoaded;
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  // SDL also leaves a buffer of the session bus library that it opens under X.
  return "leak:libEGL_mesa\nleak:swrast_dri\nleak:kms_swrast_dri\nleak:libglapi\nleak:libgallium\nleak:"
         "libdbus-1\n";
}

// Keep the list of suppressions used out of the program's output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
