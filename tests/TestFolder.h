#pragma once
// A temporary folder of the running test's own, removed with everything in it when the test ends.
//
// Its name holds the process id and the test's name and ends in characters mkdtemp picks while it
// creates the folder, so tests running side by side under `ctest -j`, two builds of one checkout and two
// checkouts testing on one machine at once never share a file:
//
//   $TMPDIR/fallline-<pid>-<Suite.Test>-XXXXXX
//
//   test::TestFolder folder;
//   const std::string tape = folder.File("tape.txt");
//   RunGame("--record " + tape + " --data-dir " + folder.File("data"));
//
// A test that forks keeps the folder in the parent; a child leaves through _exit and removes nothing.

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace fl::test {

class TestFolder {
 public:
  TestFolder() {
    std::string name = "fallline-" + std::to_string(::getpid()) + "-" + TestName() + "-XXXXXX";
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "could not make a temporary folder " << pattern;
      return;
    }
    path_ = pattern;
  }
  ~TestFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A file or folder inside, not created.
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  // "Suite.Test" of the running test (parameterised ones with their instance and value), in characters
  // safe in a file name.
  static std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "suite";
    for (char& c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) c = '_';
    // File names stay well inside every file system's limit.
    if (name.size() > 120) name.resize(120);
    return name;
  }

  std::filesystem::path path_;
};

}  // namespace fl::test
