/*
 * Saves drawn pictures and a table of numbers in one file and reads them back, so the art need not
 * be drawn again while its key is unchanged. Store writes a header, the picture sizes, the table
 * and the raw pixels, in that order. Map maps such a file, checks it and hands out pointers into
 * the mapping; Load calls Map and copies the pictures out. Both directions feed the payload to
 * Hasher in the same pieces, and must stay in step. An unusable file gives an empty result, so the
 * caller has to be ready to draw.
 */
#include "engine/render/ArtCache.h"

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace fl {

namespace {

// Changes whenever the layout of the file changes.
constexpr char MAGIC[8] = {'F', 'L', 'A', 'R', 'T', 'C', 0, 2};
// No picture of the game is anywhere near this big; a larger side in a file means the file is damaged.
constexpr int32_t MAX_SIDE = 8192;

// Six fields of 8 bytes, 48 in all with no padding, written and read as they lie in memory. A
// change here or in Size changes the file's layout, so MAGIC must change with it.
struct Header {
  char magic[8];
  uint64_t key;
  uint64_t count;         // images
  uint64_t tableCount;    // numbers of the table
  uint64_t payloadBytes;  // the images' sizes, the table and the pixels
  uint64_t checksum;      // of the payload
};

struct Size {
  int32_t width;
  int32_t height;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// r must be 1 to 63: a shift by 64 is undefined.
uint64_t Rotl(uint64_t v, int r) {
  return (v << r) | (v >> (64 - r));
}

// Spreads each input bit over the whole result, so nearly equal states give unlike values.
uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace

// XDG_CACHE_HOME already names a cache folder, so ".cache" is added only under HOME. The path is
// empty when neither variable is usable.
std::filesystem::path ArtCache::DefaultDirectory() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Relative values are to be ignored, as the XDG rules ask.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "fallline";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".cache" / "fallline";
  return {};
}

// How the data is split between calls matters: 12 bytes in one call are a full word and a tail of
// 4, but 4 bytes and then 8 are a tail and then a word, which gives another value.
void ArtCache::Hasher::Add(const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  length_ += bytes;
  // Eight bytes a step: the whole of the game's art is hashed on every launch that reads the cache.
  for (; bytes >= 8; p += 8, bytes -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    state_ = Rotl(state_ ^ (word * 0x9e3779b97f4a7c15ull), 29) * 0xbf58476d1ce4e5b9ull;
  }
  if (bytes > 0) {
    uint64_t word = 0;
    std::memcpy(&word, p, bytes);
    // The tail is padded with zeros, so its length is mixed in to tell three bytes from the same
    // three followed by a zero.
    state_ = Rotl(state_ ^ ((word ^ bytes) * 0x9e3779b97f4a7c15ull), 29) * 0xbf58476d1ce4e5b9ull;
  }
}

void ArtCache::Hasher::Add(std::string_view text) {
  // The length goes first so that "ab", "c" and "a", "bc" hash differently.
  Add(static_cast<uint64_t>(text.size()));
  Add(text.data(), text.size());
}

void ArtCache::Hasher::Add(uint64_t value) {
  Add(&value, sizeof value);
}

uint64_t ArtCache::Hasher::value() const {
  // Works on a copy of the state, so more data can be added after reading a value.
  return Mix(state_ ^ Mix(length_));
}

std::optional<ArtCache::Contents> ArtCache::Load(const std::filesystem::path& file, uint64_t key) {
  // The file is checked once, where it is mapped; its pictures are then copied out of the mapping.
  std::optional<Mapped> mapped = Map(file, key);
  if (!mapped) return std::nullopt;
  Contents contents;
  contents.table = std::move(mapped->table);
  contents.images.reserve(mapped->images.size());
  // `mapped` holds the mapping until the function returns, so the pixel pointers stay valid
  // throughout the copying.
  for (const MappedImage& picture : mapped->images) {
    Image& image = contents.images.emplace_back(picture.width, picture.height);
    std::memcpy(image.data(), picture.pixels, image.pixels().size());
  }
  return contents;
}

std::optional<ArtCache::Mapped> ArtCache::Map(const std::filesystem::path& file, uint64_t key) {
  FilePtr f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    // A file that does not exist yet is an ordinary case and brings no warning.
    if (errno != ENOENT)
      Log::WarningF("Could not read the art cache \"{}\": {}", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  auto damaged = [&](std::string_view why) {
    Log::WarningF("The art cache \"{}\" is damaged ({}); drawing the art again", file.string(), why);
    return std::nullopt;
  };
  struct stat info {};
  if (fstat(fileno(f.get()), &info) != 0) return damaged(std::strerror(errno));
  const uint64_t fileBytes = static_cast<uint64_t>(info.st_size);
  if (fileBytes < sizeof(Header)) return damaged("no header");
  void* base = mmap(nullptr, fileBytes, PROT_READ, MAP_PRIVATE, fileno(f.get()), 0);
  if (base == MAP_FAILED) return damaged(std::strerror(errno));
  // From here every early return unmaps the file through this pointer. The mapping does not need
  // the file to stay open, so f may close on return.
  std::shared_ptr<const void> mapping(
      base, [fileBytes](const void* p) { munmap(const_cast<void*>(p), fileBytes); });
  const auto* bytes = static_cast<const uint8_t*>(base);

  Header header{};
  std::memcpy(&header, bytes, sizeof header);
  if (std::memcmp(header.magic, MAGIC, sizeof MAGIC) != 0) return damaged("not an art cache of this game");
  // Tested before the length and checksum, so an outdated file is reported as changed art and
  // costs no hashing.
  if (header.key != key) {
    Log::MessageF("The art has changed since \"{}\" was written; drawing it again", file.string());
    return std::nullopt;
  }
  if (fileBytes != sizeof header + header.payloadBytes) return damaged("its length is wrong");
  // Dividing avoids the overflow that multiplying a damaged count could cause, and the bound holds
  // before any vector is sized from it. A payload of 800 bytes allows at most 100 sizes or 200
  // table numbers.
  if (header.count > header.payloadBytes / sizeof(Size) || header.tableCount > header.payloadBytes / 4)
    return damaged("its counts do not add up");
  std::vector<Size> sizes(header.count);
  const uint8_t* at = bytes + sizeof header;
  if (!sizes.empty()) std::memcpy(sizes.data(), at, sizeof(Size) * sizes.size());
  at += sizeof(Size) * sizes.size();
  uint64_t pixelBytes = 0;
  for (const Size& sz : sizes) {
    if (sz.width <= 0 || sz.height <= 0 || sz.width > MAX_SIDE || sz.height > MAX_SIDE)
      return damaged("an impossible picture size");
    pixelBytes += static_cast<uint64_t>(sz.width) * static_cast<uint64_t>(sz.height) * 4u;
  }
  // An exact match keeps the reads below inside the mapping. Pictures of 2 x 3 and 1 x 1 with five
  // table numbers need 16 + 20 + 28 = 64 bytes, in a file of 112.
  if (header.payloadBytes != sizeof(Size) * sizes.size() + 4u * header.tableCount + pixelBytes)
    return damaged("its sizes do not add up");

  Mapped mapped;
  mapped.table.resize(header.tableCount);
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!mapped.table.empty()) std::memcpy(mapped.table.data(), at, 4u * mapped.table.size());
  at += 4u * mapped.table.size();
  Hasher checksum;
  checksum.Add(sizes.data(), sizeof(Size) * sizes.size());
  checksum.Add(mapped.table.data(), 4u * mapped.table.size());
  // Picture by picture, as the file was summed when it was written.
  const uint8_t* pixels = at;
  for (const Size& sz : sizes) {
    const size_t picture = static_cast<size_t>(sz.width) * static_cast<size_t>(sz.height) * 4u;
    checksum.Add(at, picture);
    at += picture;
  }
  at = pixels;
  if (checksum.value() != header.checksum) return damaged("its checksum does not match");
  // The check read every page; they go back to the system's file cache until a picture is read again.
  const long page = sysconf(_SC_PAGESIZE);
  if (page > 0) {
    // madvise needs a start on a page boundary, and rounding up spares the page shared with the
    // table. With pages of 4096, pixels 5000 bytes into the file give a start at 8192. Small files
    // may have no such page, hence the test of end.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(pixels) + static_cast<uintptr_t>(page) - 1) &
                            ~(static_cast<uintptr_t>(page) - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(bytes) + fileBytes;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
  }
  mapped.images.reserve(sizes.size());
  for (const Size& sz : sizes) {
    mapped.images.push_back({at, sz.width, sz.height});
    at += static_cast<size_t>(sz.width) * static_cast<size_t>(sz.height) * 4u;
  }
  // The pointers in mapped.images are valid only while this mapping is held.
  mapped.mapping = std::move(mapping);
  return mapped;
}

bool ArtCache::Store(const std::filesystem::path& file, uint64_t key, const std::vector<const Image*>& images,
                     const std::vector<int32_t>& table) {
  std::error_code ec;
  // The error is not looked at here: if the folder is missing, opening the temporary file fails
  // and reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  // A name no other writer uses, in the same folder so the rename is a plain replacement.
  static std::atomic<unsigned> serial{0};
  // The process id separates running copies of the game, and the serial separates calls within one
  // process. Prune knows leftovers by the ".tmp-" after ".cache".
  const std::filesystem::path temp =
      file.parent_path() /
      (file.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  auto fail = [&](std::string_view why) {
    Log::WarningF("Could not write the art cache \"{}\": {}", file.string(), why);
    std::filesystem::remove(temp, ec);
    return false;
  };

  std::vector<Size> sizes;
  sizes.reserve(images.size());
  for (const Image* image : images) sizes.push_back({image->width(), image->height()});
  Hasher checksum;
  checksum.Add(sizes.data(), sizeof(Size) * sizes.size());
  checksum.Add(table.data(), 4u * table.size());
  uint64_t pixelBytes = 0;
  for (const Image* image : images) {
    checksum.Add(image->data(), image->pixels().size());
    // Map takes a picture's bytes as width * height * 4, so pixels().size() has to equal that for
    // the file to load.
    pixelBytes += image->pixels().size();
  }
  Header header{};
  std::memcpy(header.magic, MAGIC, sizeof MAGIC);
  header.key = key;
  header.count = images.size();
  header.tableCount = table.size();
  header.payloadBytes = sizeof(Size) * sizes.size() + 4u * table.size() + pixelBytes;
  header.checksum = checksum.value();

  {
    FilePtr f(std::fopen(temp.c_str(), "wb"));
    if (!f) return fail(std::strerror(errno));
    bool ok = std::fwrite(&header, sizeof header, 1, f.get()) == 1;
    ok = ok &&
         (sizes.empty() || std::fwrite(sizes.data(), sizeof(Size), sizes.size(), f.get()) == sizes.size());
    ok = ok && (table.empty() || std::fwrite(table.data(), 4, table.size(), f.get()) == table.size());
    for (const Image* image : images) {
      if (!ok) break;
      ok = std::fwrite(image->data(), 1, image->pixels().size(), f.get()) == image->pixels().size();
    }
    if (!ok) return fail(std::strerror(errno));
    // Closed by hand because the last buffered bytes are written here, so a full disk may show
    // only now; FileCloser would drop the result.
    if (std::fclose(f.release()) != 0) return fail(std::strerror(errno));
  }
  // The rename swaps the file in one step: a reader opens either the old file or the complete new
  // one, and a mapping of the old one stays valid.
  std::filesystem::rename(temp, file, ec);
  if (ec) return fail(ec.message());
  return true;
}

// `keep` is matched as a path, so it must be spelled through `directory` in the same way as the
// entries are.
void ArtCache::Prune(const std::filesystem::path& directory, std::string_view prefix,
                     const std::filesystem::path& keep, size_t maxFiles) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  std::vector<std::pair<fs::file_time_type, fs::path>> caches;
  for (const fs::directory_entry& e : fs::directory_iterator(directory, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const fs::file_time_type at = e.last_write_time(ec);
    if (ec) continue;
    if (name.find(".cache.tmp-") != std::string::npos) {
      // A younger temporary file may still be in the middle of another process's Store.
      if (now - at > std::chrono::hours(1)) fs::remove(e.path(), ec);
    } else if (name.size() > 6 && name.compare(name.size() - 6, 6, ".cache") == 0 && e.path() != keep) {
      caches.emplace_back(at, e.path());
    }
  }
  std::sort(caches.begin(), caches.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // `keep` takes one of the places. With maxFiles 3 and five other caches, the two newest stay and
  // three go; 0 acts like 1 and removes all the others.
  const size_t others = maxFiles > 0 ? maxFiles - 1 : 0;
  for (size_t i = others; i < caches.size(); ++i) fs::remove(caches[i].second, ec);
}

// Prune ranks files by write time, so a touched cache counts as the newest. A failure is ignored.
void ArtCache::Touch(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
}

std::string ArtCache::ProgramBuildId() {
  // Worked out once, on the first call. The result is empty when the program carries no build id.
  static const std::string id = [] {
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
          // The first object is the program itself.
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& ph = info->dlpi_phdr[i];
            if (ph.p_type != PT_NOTE) continue;
            // p_vaddr is relative to where the program was loaded, so dlpi_addr is added to get
            // the address in memory.
            const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
            const unsigned char* end = p + ph.p_memsz;
            while (p + sizeof(ElfW(Nhdr)) <= end) {
              ElfW(Nhdr) note;
              std::memcpy(&note, p, sizeof note);
              const unsigned char* name = p + sizeof note;
              // Name and description are each padded to a multiple of 4: 5 bytes take up 8, while
              // 20 stay 20.
              const unsigned char* desc = name + ((note.n_namesz + 3u) & ~3u);
              if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                  desc + note.n_descsz <= end) {
                auto& hex = *static_cast<std::string*>(out);
                // Two digits a byte, so a 20-byte id gives 40 characters.
                for (unsigned k = 0; k < note.n_descsz; ++k) hex += fmt::format("{:02x}", desc[k]);
                return 1;
              }
              p = desc + ((note.n_descsz + 3u) & ~3u);
            }
          }
          // A non-zero result stops the walk, so libraries' build ids are not looked at.
          return 1;
        },
        &found);
    return found;
  }();
  return id;
}

}  // namespace fl
