/*
 * Loads a probe library with dlopen, has its read-only pages released and checks through
 * /proc/self/smaps that they left memory. Mappings does the measuring, and Sum both touches the
 * table and fingerprints it. The order matters: list the objects, load, read the table, measure,
 * release, measure, and only then read the table again, as reading brings the pages back.
 */
#include "engine/platform/LoadedCode.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fl {
namespace {

struct Mapped {
  long sizeKb = 0;
  long residentKb = 0;
};

// This process's mappings whose file and permissions `which` picks, from /proc/self/smaps.
Mapped Mappings(const std::function<bool(const std::string& file, const std::string& perms)>& which) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool counting = false;
  Mapped m;
  while (std::getline(smaps, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    // A header line opens a mapping and decides whether the Size and Rss lines below it count, up
    // to the next header. Mappings without a file leave the name empty.
    if (first.find('-') != std::string::npos &&
        second.size() == 4) {  // "start-end perms offset dev inode file"
      std::string offset, device, inode, file;
      words >> offset >> device >> inode >> file;
      counting = which(file, second);
    } else if (counting && (first == "Size:" || first == "Rss:")) {
      (first == "Size:" ? m.sizeKb : m.residentKb) += std::stol(second);
    }
  }
  return m;
}

// The order of the entries matters: {1, 2} gives 1 * 31 + 2 = 33 and {2, 1} gives 63. Overflow
// wraps, as the type is unsigned.
uint32_t Sum(const uint32_t* table, unsigned size) {
  uint32_t sum = 0;
  for (unsigned i = 0; i < size; ++i) sum = sum * 31u + table[i];
  return sum;
}

TEST(LoadedCodeTest, ALibraryLoadedSinceHasItsReadOnlyPagesReleasedAndStillWorks) {
  // smaps shows resolved paths, so the probe's path is resolved for that comparison;
  // LoadedCode::Objects is matched against the path as given to dlopen.
  const std::string probe = std::filesystem::canonical(FL_LOADED_CODE_PROBE).string();
  const auto probeReadOnly = [&] {
    return Mappings([&](const std::string& file, const std::string& perms) {
             return file == probe && perms == "r--p";
           })
        .residentKb;
  };
  const std::vector<std::string> before = LoadedCode::Objects();
  EXPECT_FALSE(before.empty()) << "the C library at least is loaded";
  ASSERT_EQ(std::count(before.begin(), before.end(), std::string(FL_LOADED_CODE_PROBE)), 0);

  void* library = dlopen(FL_LOADED_CODE_PROBE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto table = reinterpret_cast<const uint32_t* (*)()>(dlsym(library, "ProbeTable"));
  auto size = reinterpret_cast<unsigned (*)()>(dlsym(library, "ProbeTableSize"));
  auto keep = reinterpret_cast<void (*)(int)>(dlsym(library, "ProbeKeep"));
  auto kept = reinterpret_cast<int (*)()>(dlsym(library, "ProbeKept"));
  ASSERT_TRUE(table && size && keep && kept);
  const long tableKb = static_cast<long>(size() * sizeof(uint32_t) / 1024);
  const uint32_t sum = Sum(table(), size());
  // Changed before the release, so that a dropped writable page would show up as a lost 42.
  keep(42);

  const std::vector<std::string> now = LoadedCode::Objects();
  EXPECT_EQ(std::count(now.begin(), now.end(), std::string(FL_LOADED_CODE_PROBE)), 1);
  const long residentBefore = probeReadOnly();
  ASSERT_GE(residentBefore, tableKb) << "the table was just read";

  EXPECT_GE(LoadedCode::ReleaseLoadedSince(before), static_cast<size_t>(tableKb) * 1024);
  EXPECT_LE(probeReadOnly(), residentBefore - tableKb) << "the table's pages left the process";

  EXPECT_EQ(Sum(table(), size()), sum) << "read again from the file";
  EXPECT_EQ(kept(), 42) << "the library's writable data is its own, untouched";
  keep(7);
  EXPECT_EQ(kept(), 7);
  EXPECT_EQ(LoadedCode::ReleaseLoadedSince(LoadedCode::Objects()), 0u) << "nothing was loaded since";
  dlclose(library);
}

}  // namespace
}  // namespace fl
