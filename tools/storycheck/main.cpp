// storycheck: checks the story files (assets/story, or --dir) and prints every problem, one a line, with
// the file, the event and the line. Exits 0 when the story is fit to play, 1 otherwise.

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "content/StoryCheck.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  CLI::App app("Checks the story files: list sizes, event numbers and speakers, tags, line lengths");
  std::string dir;
  bool noMeasure = false;
  app.add_option("--dir", dir, "The story folder (default: the game's assets/story)");
  app.add_flag("--no-measure", noMeasure, "Skip laying each line out in the dialogue box's font");
  CLI11_PARSE(app, argc, argv);
  fl::Log::SetConsole(false);
  const std::filesystem::path folder = dir.empty() ? fl::Assets::Path("story") : std::filesystem::path(dir);
  const fl::StoryCheck::Report report = fl::StoryCheck::Check(folder, !noMeasure);
  for (const std::string& p : report.problems) std::printf("%s\n", p.c_str());
  std::printf("%s: %d events, %d lines, %zu problem(s)\n", folder.string().c_str(), report.events,
              report.lines, report.problems.size());
  return report.ok() ? 0 : 1;
}
