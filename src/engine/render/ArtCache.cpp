#include "engine/render/ArtCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace fl {

namespace {

// Changes whenever the layout of the file changes.
constexpr char MAGIC[8] = {'F', 'L', 'A', 'R', 'T', 'C', 0, 1};
// No picture of the game is anywhere near this big; a larger side in a file means the file is damaged.
constexpr int32_t MAX_SIDE = 8192;

struct Header {
  char magic[8];
  uint64_t key;
  uint64_t count;
  uint64_t payloadBytes;  // the size table and the pixels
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

uint64_t Rotl(uint64_t v, int r) {
  return (v << r) | (v >> (64 - r));
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace

std::filesystem::path ArtCache::DefaultDirectory() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Relative values are to be ignored, as the XDG rules ask.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "fallline";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".cache" / "fallline";
  return {};
}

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
    state_ = Rotl(state_ ^ ((word ^ bytes) * 0x9e3779b97f4a7c15ull), 29) * 0xbf58476d1ce4e5b9ull;
  }
}

void ArtCache::Hasher::Add(std::string_view text) {
  Add(static_cast<uint64_t>(text.size()));
  Add(text.data(), text.size());
}

void ArtCache::Hasher::Add(uint64_t value) {
  Add(&value, sizeof value);
}

uint64_t ArtCache::Hasher::value() const {
  return Mix(state_ ^ Mix(length_));
}

std::optional<std::vector<Image>> ArtCache::Load(const std::filesystem::path& file, uint64_t key,
                                                 size_t count) {
  FilePtr f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    if (errno != ENOENT)
      Log::WarningF("Could not read the art cache \"{}\": {}", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  auto damaged = [&](std::string_view why) {
    Log::WarningF("The art cache \"{}\" is damaged ({}); drawing the art again", file.string(), why);
    return std::nullopt;
  };
  // The size of the file opened, not of whatever the name points to by now.
  struct stat info {};
  if (fstat(fileno(f.get()), &info) != 0) return damaged(std::strerror(errno));
  const uint64_t fileBytes = static_cast<uint64_t>(info.st_size);
  Header header{};
  if (std::fread(&header, sizeof header, 1, f.get()) != 1) return damaged("no header");
  if (std::memcmp(header.magic, MAGIC, sizeof MAGIC) != 0) return damaged("not an art cache of this game");
  if (header.key != key || header.count != count) {
    Log::MessageF("The art has changed since \"{}\" was written; drawing it again", file.string());
    return std::nullopt;
  }
  if (fileBytes != sizeof header + header.payloadBytes) return damaged("its length is wrong");

  std::vector<Size> sizes(count);
  if (count > 0 && std::fread(sizes.data(), sizeof(Size), count, f.get()) != count)
    return damaged("cut short");
  uint64_t pixelBytes = 0;
  for (const Size& s : sizes) {
    if (s.width <= 0 || s.height <= 0 || s.width > MAX_SIDE || s.height > MAX_SIDE)
      return damaged("an impossible picture size");
    pixelBytes += static_cast<uint64_t>(s.width) * static_cast<uint64_t>(s.height) * 4u;
  }
  if (header.payloadBytes != sizeof(Size) * count + pixelBytes) return damaged("its sizes do not add up");

  Hasher checksum;
  checksum.Add(sizes.data(), sizeof(Size) * count);
  std::vector<Image> images;
  images.reserve(count);
  for (const Size& s : sizes) {
    Image& image = images.emplace_back(s.width, s.height);
    const size_t bytes = image.pixels().size();
    if (std::fread(image.data(), 1, bytes, f.get()) != bytes) return damaged("cut short");
    checksum.Add(image.data(), bytes);
  }
  if (checksum.value() != header.checksum) return damaged("its checksum does not match");
  return images;
}

bool ArtCache::Store(const std::filesystem::path& file, uint64_t key,
                     const std::vector<const Image*>& images) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A name no other writer uses, in the same folder so the rename is a plain replacement.
  static std::atomic<unsigned> serial{0};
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
  Hasher checksum;
  uint64_t pixelBytes = 0;
  for (const Image* image : images) sizes.push_back({image->width(), image->height()});
  checksum.Add(sizes.data(), sizeof(Size) * sizes.size());
  for (const Image* image : images) {
    checksum.Add(image->data(), image->pixels().size());
    pixelBytes += image->pixels().size();
  }
  Header header{};
  std::memcpy(header.magic, MAGIC, sizeof MAGIC);
  header.key = key;
  header.count = images.size();
  header.payloadBytes = sizeof(Size) * sizes.size() + pixelBytes;
  header.checksum = checksum.value();

  {
    FilePtr f(std::fopen(temp.c_str(), "wb"));
    if (!f) return fail(std::strerror(errno));
    bool ok = std::fwrite(&header, sizeof header, 1, f.get()) == 1;
    ok = ok &&
         (sizes.empty() || std::fwrite(sizes.data(), sizeof(Size), sizes.size(), f.get()) == sizes.size());
    for (const Image* image : images) {
      if (!ok) break;
      ok = std::fwrite(image->data(), 1, image->pixels().size(), f.get()) == image->pixels().size();
    }
    if (!ok) return fail(std::strerror(errno));
    if (std::fclose(f.release()) != 0) return fail(std::strerror(errno));
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) return fail(ec.message());
  return true;
}

}  // namespace fl
