// The widget drawing tests open a GL context through Mesa, which keeps a few
// allocations of its own until the process ends and unloads before the leak
// check runs. Keeping the driver loaded lets the check name it, and the
// suppressions cover only the driver's own frames.

#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepDriverLoaded {
  KeepDriverLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "swrast_dri.so", "kms_swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  }
} keepDriverLoaded;
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:swrast_dri\nleak:kms_swrast_dri\nleak:libglapi\nleak:libgallium\nleak:"
         "libdbus-1\n";
}
