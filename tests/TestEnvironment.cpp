// Linked into every test program.
//
// SDL is told which drivers to use unless the test run (or a fixture) says otherwise, so no
// suite depends on what the machine happens to offer; left to guess, SDL prints errors.
//
// Every test gets folders of its own for the user's cache and data (XDG_CACHE_HOME and XDG_DATA_HOME,
// in a folder named from the process and the test, removed after it), so the art the game caches, the
// GL driver's shader cache and the preferences and log of a game a test starts in a window never land
// in the real home, and no test sees another's. Games the test launches inherit them.
//
// In the sanitizer build the leak check runs after Mesa's EGL and software driver have been
// unloaded and reports the few allocations they keep for the life of the process as leaks from
// an unknown module. Keeping the driver loaded lets the check name it; the suppressions cover
// only the driver and the session-bus library SDL opens for its audio and video back ends.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace {

std::filesystem::path ProcessFolder() {
  return std::filesystem::temp_directory_path() / ("fallline-test-" + std::to_string(getpid()));
}

void UseUserFolders(const std::filesystem::path& folder) {
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
}

// Removes the folders of the suites' own set-ups once every test has run.
class ProcessFolderCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(ProcessFolder(), ec);
  }
};

class OwnUserFolders : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::string name = std::string(test.test_suite_name()) + "." + test.name();
    for (char& c : name)
      if (c == '/' || c == ' ') c = '_';
    folder_ =
        std::filesystem::temp_directory_path() / ("fallline-test-" + std::to_string(getpid()) + "-" + name);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    UseUserFolders(folder_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    UseUserFolders(ProcessFolder());
  }

 private:
  std::filesystem::path folder_;
};

struct TestProcessSetup {
  TestProcessSetup() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "swrast_dri.so", "kms_swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    // Until the first test starts (suite set-ups), folders for the whole process.
    UseUserFolders(ProcessFolder());
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnUserFolders);
    ::testing::AddGlobalTestEnvironment(new ProcessFolderCleanup);
  }
};

const TestProcessSetup testProcessSetup;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:swrast_dri\nleak:kms_swrast_dri\nleak:libglapi\nleak:libgallium\n"
         "leak:libdbus-1\n";
}

// Keep the list of suppressions used out of the test output.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
