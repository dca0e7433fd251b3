// Fall Line. Until the window exists this runs the engine headless and says what it did.
#include <CLI/CLI.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  CLI::App app{"Fall Line - downhill skiing against the clock"};
  int frames = 300;
  bool headless = true;
  std::string dataDir;
  app.add_flag("--headless", headless, "Run without a window, with SDL's dummy drivers");
  app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", dataDir, "Folder for the saved preferences and the log");
  CLI11_PARSE(app, argc, argv);

  fl::Engine engine;
  engine.RunFrames(frames);
  fl::Log::MessageF("Ran {} frames headless ({:.2f} s of game time).", frames, fl::Time::time());
  return 0;
}
