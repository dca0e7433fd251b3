#pragma once
// Runs the real `fallline` executable for the app tests and collects what it printed.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fl::test {

struct GameRun {
  int status;
  std::string output;  // stdout and stderr
};

// With a window, under xvfb-run the game opens a real X window; elsewhere SDL's offscreen driver
// gives the same pixels without a display. Without one, SDL's dummy driver.
inline GameRun RunGame(const std::string& args, bool window = false) {
  std::string driver = "dummy";
  if (window) {
    const char* display = std::getenv("DISPLAY");
    driver = display != nullptr && *display != '\0' ? "x11" : "offscreen";
  }
  const std::string command =
      "SDL_VIDEODRIVER=" + driver + " SDL_AUDIODRIVER=dummy " + FL_FALLLINE_EXE + " " + args + " 2>&1";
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
