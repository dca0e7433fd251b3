#pragma once
// `fallline --export FILE` and `fallline --import FILE [--yes]`: the player's save from the command line,
// on the data folder the game itself would use. The import shows what the file holds and asks on the
// terminal before it replaces anything, unless --yes is given; a refused file exits non-zero.

#include <filesystem>
#include <iosfwd>

namespace fl {

// Exit codes: 0 done, 1 not done (declined, or the store could not write), 2 a bad file.
int ExportSave(const std::filesystem::path& file);
int ImportSave(const std::filesystem::path& file, bool yes, std::istream& answers);

}  // namespace fl
