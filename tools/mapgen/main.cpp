// mapgen: makes a mountain's map data files, the run buttons, the cliff bands and the forests, from a
// seed. Run once per mountain; the files are committed under assets/map with the seed that made them
// (assets/map/seeds.txt). It never writes over a file: remove the old ones to make a mountain again.
//
//   mapgen --mountain story --seed 2024 --out assets/map
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "world/MapData.h"
#include "world/MountainGenerator.h"

int main(int argc, char** argv) {
  CLI::App app{
      "mapgen - lays a mountain's run buttons, cliff bands and forests from a seed and writes the three map "
      "data files (buttons, cliffs, trees). An existing file is never written over."};
  std::string mountain = "story";
  int seed = 0;
  std::string out = ".";
  app.add_option("--mountain", mountain,
                 "story (842 buttons laid, 841 written) or challenge (41 laid, 40 written)")
      ->check(CLI::IsMember({"story", "challenge"}));
  app.add_option("--seed", seed, "The random seed the mountain is made from")->required();
  app.add_option("--out", out, "The folder the three files are written to (default: the working folder)");
  CLI11_PARSE(app, argc, argv);

  const bool challenge = mountain == "challenge";
  const fl::MapData::FileNames names = fl::MapData::NamesFor(challenge);
  const std::filesystem::path dir(out);
  if (!std::filesystem::is_directory(dir)) {
    fl::Log::ErrorF("The folder \"{}\" does not exist", out);
    return 1;
  }
  // Nothing is written unless all three can be, so a mountain is never left half made.
  bool refused = false;
  for (const std::string& name : {names.buttons, names.cliffs, names.trees}) {
    if (std::filesystem::exists(dir / name)) {
      fl::Log::ErrorF("\"{}\" already exists; remove it first to make the mountain again",
                      (dir / name).string());
      refused = true;
    }
  }
  if (refused) return 1;

  fl::MountainGenerator generator(
      challenge ? fl::MountainGenerator::CHALLENGE_LEVEL_COUNT : fl::MountainGenerator::STORY_LEVEL_COUNT,
      seed);
  generator.Generate();
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
      {names.buttons, generator.ButtonBytes()},
      {names.cliffs, generator.CliffBytes()},
      {names.trees, generator.TreeBytes()},
  };
  for (const auto& [name, bytes] : files) {
    std::string error;
    if (!fl::MountainGenerator::WriteNewFile((dir / name).string(), bytes, error)) {
      fl::Log::Error(error);
      return 1;
    }
  }
  fl::Log::MessageF(
      "The {} mountain of seed {}: {} buttons, {} cliff tiles, {} trees, {} rows of trees, in {}", mountain,
      seed, generator.buttons().size() - 1, generator.cliffCount(), generator.treeCount(),
      generator.treeRows(), dir.string());
  return 0;
}
