// In the sanitizer build the leak check runs after Mesa's EGL and software
// driver have been unloaded, and reports the few allocations they keep for
// the life of the process as leaks from an unknown module. Keeping the driver
// loaded lets the check name it; the suppressions cover only the driver.
// Only the sanitizer build links this file: anywhere else loading the driver
// up front would cost every launch, headless ones too, the driver and the
// compiler it pulls in.

#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepDriverLoaded {
  KeepDriverLoaded() {
    for (const char* lib :
         {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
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
