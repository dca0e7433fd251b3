// Every input kept for the fuzz targets, fed once more to the same entry function the fuzzer calls: the
// corpus each target has grown (tests/fuzz/<target>/corpus) and every input that once broke a reader
// (tests/fuzz/<target>/found). A target stops the process on a broken promise, and the sanitizers stop it
// on overflow or a bad read, so a test that ends has passed every input. Each target is its own test
// (and so, under CTest, its own process: the course target keeps the game's scene for all its inputs).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzTargets.h"
#include "engine/core/Log.h"

namespace fl::fuzz {
namespace {

std::filesystem::path FuzzFolder() {
  return std::filesystem::path(FL_FUZZ_DIR);
}

std::vector<std::filesystem::path> Inputs(std::string_view target, const char* kind) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = FuzzFolder() / target / kind;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // The same order on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, EveryKeptInputIsReadSafely) {
  const Target& target = GetParam();
  const std::vector<std::filesystem::path> corpus = Inputs(target.name, "corpus");
  const std::vector<std::filesystem::path> found = Inputs(target.name, "found");
  // The corpus is kept in the repository: an empty one means the folder was lost.
  ASSERT_FALSE(corpus.empty()) << FuzzFolder() / target.name / "corpus";
  Log::SetConsole(false);
  for (const std::vector<std::filesystem::path>* files : {&found, &corpus}) {
    for (const std::filesystem::path& file : *files) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(file.string());
      EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
  Log::SetConsole(true);
  RecordProperty("inputs", static_cast<int>(corpus.size() + found.size()));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(TARGETS),
                         [](const ::testing::TestParamInfo<Target>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fl::fuzz
