/*
 * Searches a fixed list of places for the assets folder and returns the first that fits, falling
 * back to the working folder. Nothing is remembered, so each call searches again.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <system_error>

namespace fl {
namespace {

namespace fs = std::filesystem;

bool IsAssetsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

fs::path Assets::Root() {
  // Returned without checking that the folder exists; an empty value counts as unset.
  if (const char* dir = std::getenv("FL_ASSETS_DIR"); dir != nullptr && *dir != '\0') return dir;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path base = exe.parent_path();
    for (int up = 0; up <= 4 && !base.empty(); ++up, base = base.parent_path()) {
      if (IsAssetsDir(base / "assets")) return base / "assets";
      // Installed: <prefix>/bin/fallline beside <prefix>/share/fallline/assets.
      if (IsAssetsDir(base / "share" / "fallline" / "assets")) return base / "share" / "fallline" / "assets";
      // The root is its own parent, so climbing further would only repeat it.
      if (base == base.parent_path()) break;
    }
  }
#ifdef FL_SOURCE_ASSETS_DIR
  if (IsAssetsDir(FL_SOURCE_ASSETS_DIR)) return FL_SOURCE_ASSETS_DIR;
#endif
  return fs::current_path(ec) / "assets";
}

}  // namespace fl
