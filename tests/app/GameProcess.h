#pragma once
// Runs the real `fallline` executable for the app tests and collects what it printed.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fl::test {

// The game built beside this test program: build/<preset>/app/fallline next to build/<preset>/tests/. No
// path is compiled in, so the tests' objects are the same in every checkout and ccache serves them
// from any earlier one. FL_FALLLINE_EXE names another executable.
inline std::string GameExecutable() {
  if (const char* exe = std::getenv("FL_FALLLINE_EXE"); exe != nullptr && *exe != '\0') return exe;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "fallline").string();
}

struct GameRun {
  int status;
  std::string output;  // stdout and stderr
};

// With a window, SDL's offscreen driver: the game draws through GL exactly as in a window, but with no
// window on a shared display. Tests run side by side, and on one X display each new window takes the
// focus from the others, which a racing game rightly answers by pausing. Without one, the dummy driver.
// `env` holds more NAME=VALUE settings for the game's process.
inline GameRun RunGame(const std::string& args, bool window = false, const std::string& env = "") {
  const std::string driver = window ? "offscreen" : "dummy";
  const std::string command = "SDL_VIDEODRIVER=" + driver + " SDL_AUDIODRIVER=dummy " + env + " " +
                              GameExecutable() + " " + args + " 2>&1";
  GameRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace fl::test
