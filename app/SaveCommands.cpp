/*
 * Hands the work to SaveFile and turns its result into a printed message and an exit code. An
 * import reads the file, asks if it must, and only then applies, so a file that cannot be read or
 * a declined question leaves the progress untouched.
 */
#include "SaveCommands.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "engine/core/Prefs.h"
#include "progress/SaveFile.h"

namespace fl {

int ExportSave(const std::filesystem::path& file) {
  const SaveFile::Result r = SaveFile::Export(file);
  std::fprintf(r.ok ? stdout : stderr, "%s\n", r.message.c_str());
  return r.ok ? 0 : 1;
}

int ImportSave(const std::filesystem::path& file, bool yes, std::istream& answers) {
  std::string error;
  const auto contents = SaveFile::Read(file, error);
  if (!contents) {
    std::fprintf(stderr, "Refused %s: %s Your progress is unchanged.\n", file.string().c_str(),
                 error.c_str());
    return 2;
  }
  if (!yes) {
    // With no level stored, the default 0 is shown as run 1.
    const int latest = Prefs::GetInt("currentHighestLevel", 0) + 1;
    const int coins = Prefs::GetInt("currency", 0);
    std::printf("%s\n",
                fmt::format("The save from {} reaches run {} with {} coins. Your progress now reaches run "
                            "{} with {} coins.",
                            contents->written.empty() ? "an unknown date" : contents->written,
                            contents->latestRun, contents->coins, latest, coins)
                    .c_str());
    std::printf("Replace your progress with the save? [y/N] ");
    // The prompt ends without a newline, so it could sit in the buffer while getline waits.
    std::fflush(stdout);
    std::string answer;
    std::getline(answers, answer);
    // At end of input the answer stays empty, which declines.
    if (answer != "y" && answer != "Y" && answer != "yes") {
      std::printf("Nothing changed.\n");
      return 1;
    }
  }
  const SaveFile::Result r = SaveFile::Apply(*contents);
  std::fprintf(r.ok ? stdout : stderr, "%s\n", r.message.c_str());
  return r.ok ? 0 : 1;
}

}  // namespace fl
