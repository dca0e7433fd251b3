/*
 * Keeps one best and one gold tape per run as small text files, and decides which offered runs
 * replace them. An offer loads the stored ghost, compares it, and writes the new one through a
 * temporary file, after which the folder is trimmed to its size limit. Reading goes the other way:
 * the head line is checked first, the rest is handed to the tape parser, and the result must match
 * the name it was asked for by. File modification times serve as the record of use, so loading a
 * ghost also changes what trimming removes.
 */
#include "session/GhostStore.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace fl {

namespace {

constexpr const char* MAGIC = "fallline-ghost";
constexpr const char* SUFFIX = ".tape";

// The mountain becomes both a part of the file name and one word of the head line, so Offer and
// Parse accept only these two words.
bool KnownMountain(const std::string& m) {
  return m == "story" || m == "challenge";
}

// An empty file comes back as empty text, not as nothing; Parse then refuses it because it has no
// line end.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) return std::nullopt;
  return text.str();
}

}  // namespace

// An empty data folder leaves folder_ empty instead of turning into a relative "ghosts" path, and
// usable() reads that as a store that keeps nothing.
GhostStore::GhostStore(std::filesystem::path dataDir, size_t totalLimit, size_t tapeLimit)
    : folder_(dataDir.empty() ? std::filesystem::path() : dataDir / FOLDER),
      totalLimit_(totalLimit),
      tapeLimit_(tapeLimit) {}

GhostStore GhostStore::ForDataFolder() {
  const std::filesystem::path prefs = Prefs::path();
  return GhostStore(prefs.empty() ? std::filesystem::path() : prefs.parent_path());
}

std::filesystem::path GhostStore::PathOf(const std::string& mountain, int run, Kind kind) const {
  return folder_ / fmt::format("{}-{}.{}{}", mountain, run, KindName(kind), SUFFIX);
}

// The time is rounded to hundredths, so 23.468 is stored as 23.47 and later offers are compared
// with 23.47.
std::string GhostStore::Serialise(const Ghost& ghost) {
  return fmt::format("{} {} {} {} {:.2f}{}\n", MAGIC, ghost.mountain, ghost.run, KindName(ghost.kind),
                     static_cast<double>(ghost.time), ghost.leftHanded ? " left" : "") +
         ghost.tape.Serialise();
}

std::optional<GhostStore::Ghost> GhostStore::Parse(const std::string& text) {
  const size_t eol = text.find('\n');
  if (eol == std::string::npos) return std::nullopt;
  std::istringstream head(text.substr(0, eol));
  std::string magic, kind, hand, more;
  Ghost g;
  // The five words every ghost has, then "left" when it was skied left-handed.
  if (!(head >> magic >> g.mountain >> g.run >> kind >> g.time) || magic != MAGIC ||
      !KnownMountain(g.mountain) || g.run < 0 || (kind != "best" && kind != "gold") ||
      !std::isfinite(g.time) || g.time < 0.0f)
    return std::nullopt;
  // A right-handed ghost has no sixth word: this read fails, hand stays empty, and the failed
  // stream makes the next read fail too, so neither test refuses it.
  if (head >> hand && hand != "left") return std::nullopt;
  if (head >> more) return std::nullopt;
  g.leftHanded = hand == "left";
  g.kind = kind == "best" ? Kind::best : Kind::gold;
  // The tape parser counts lines from the tape's own header, so the line it logs is one less than
  // the line in the ghost file.
  std::optional<InputTape> tape = InputTape::Parse(text.substr(eol + 1));
  if (!tape) return std::nullopt;
  g.tape = std::move(*tape);
  return g;
}

std::optional<GhostStore::Ghost> GhostStore::Load(const std::string& mountain, int run, Kind kind) const {
  if (!usable()) return std::nullopt;
  const std::filesystem::path path = PathOf(mountain, run, kind);
  std::error_code ec;
  // A missing ghost is ordinary and returns without a warning; only a file that exists but fails
  // the checks below is logged.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  const std::optional<std::string> text = ReadFile(path);
  std::optional<Ghost> ghost;
  // The size is checked before parsing. Write holds head and tape together to tapeLimit_, so what
  // it wrote under the same limit passes here.
  if (text && text->size() <= tapeLimit_ + 256) ghost = Parse(*text);
  if (!ghost || ghost->mountain != mountain || ghost->run != run || ghost->kind != kind) {
    Log::WarningF("The ghost \"{}\" cannot be read and is ignored", path.string());
    return std::nullopt;
  }
  // Looked at now: the last to go when the folder is trimmed.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  return ghost;
}

bool GhostStore::Write(const Ghost& ghost) {
  const std::string text = Serialise(ghost);
  const std::filesystem::path path = PathOf(ghost.mountain, ghost.run, ghost.kind);
  if (text.size() > tapeLimit_) {
    Log::WarningF("The ghost of {} run {} is {} bytes, more than the {} a ghost may take: not kept",
                  ghost.mountain, ghost.run, text.size(), tapeLimit_);
    return false;
  }
  // A failure here is not tested on its own: without the folder the temporary file cannot be
  // opened, and the stream check below reports it.
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // A name no other writer uses, beside the file, so the rename is a plain replacement.
  const std::filesystem::path temp = path.string() + fmt::format(".tmp-{}", static_cast<long>(getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first brings buffered write errors, such as a full disk, into the stream's state
    // before it is tested and the old ghost is replaced.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      Log::WarningF("The ghost \"{}\" could not be written", path.string());
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    Log::WarningF("The ghost \"{}\" could not be put in place", path.string());
    return false;
  }
  Trim(path);
  return true;
}

GhostStore::Kept GhostStore::Offer(const std::string& mountain, int run, float time, bool gold,
                                   const InputTape& tape, bool leftHanded) {
  Kept kept;
  if (!usable() || !KnownMountain(mountain) || run < 0 || !std::isfinite(time) || time < 0.0f) return kept;
  Ghost ghost{mountain, run, Kind::best, time, tape, leftHanded};
  const std::optional<Ghost> best = Load(mountain, run, Kind::best);
  // An equal time leaves the older best in place. A damaged best loads as nothing, so whatever
  // valid run comes next replaces it.
  if (!best || time < best->time) kept.best = Write(ghost);
  // The first gold stays even when a later gold run is faster. One run can earn both places and is
  // then written twice, under two names.
  if (gold && !Load(mountain, run, Kind::gold)) {
    ghost.kind = Kind::gold;
    kept.gold = Write(ghost);
  }
  return kept;
}

size_t GhostStore::TotalBytes() const {
  size_t total = 0;
  std::error_code ec;
  if (!usable() || !std::filesystem::is_directory(folder_, ec)) return 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    total += static_cast<size_t>(entry.file_size(ec));
  }
  return total;
}

// Removes files in order of age until the total fits. With a limit of 8 and files of 3 (oldest), 4
// and 2 (keep), the total of 9 drops to 6 after the first removal and the loop stops.
void GhostStore::Trim(const std::filesystem::path& keep) {
  struct File {
    std::filesystem::path path;
    std::filesystem::file_time_type touched;
    size_t bytes;
  };
  std::vector<File> files;
  size_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const size_t bytes = static_cast<size_t>(entry.file_size(ec));
    total += bytes;
    // The kept file counts towards the total but is never a candidate, so it stays even if it
    // alone exceeds the limit. The comparison works on path text, which matches because both paths
    // are built from folder_.
    if (entry.path() != keep) files.push_back({entry.path(), entry.last_write_time(ec), bytes});
  }
  // The least recently skied or shown go first.
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.touched < b.touched; });
  for (const File& f : files) {
    if (total <= totalLimit_) break;
    // Only a removal that succeeded lowers the total; otherwise the loop goes on to the next
    // oldest file.
    if (std::filesystem::remove(f.path, ec)) {
      total -= std::min(total, f.bytes);
      Log::MessageF("The ghost \"{}\" made room for a newer one", f.path.filename().string());
    }
  }
}

}  // namespace fl
