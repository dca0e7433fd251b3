#pragma once
// Rasterised art kept on disk between launches, so a start does not draw every SVG again: drawing them
// is most of what a start costs, and the pictures only change when the art or the screen's scale does.
//
// A cache file holds a list of images and a table of numbers (where each sprite lies on them) under one
// key, the hash of everything they were drawn from (the SVG files' bytes, the sizes asked for, the
// scale, and for pictures drawn by code the build of the program that drew them). A file whose key
// differs is out of date; one that is cut short, unreadable or fails its checksum is damaged. Either way it
// is ignored, with a log line, and the caller draws the art and stores it again. Files are written to a
// temporary name beside the final one and renamed into place, so a game starting while another writes never
// reads half a file.
//
// Files live in the user's cache folder (`$XDG_CACHE_HOME/fallline`, else `~/.cache/fallline`).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace fl {

class ArtCache {
 public:
  // `$XDG_CACHE_HOME/fallline` when that is an absolute path, else `$HOME/.cache/fallline`; empty when
  // neither is known (then nothing is cached).
  static std::filesystem::path DefaultDirectory();

  // A 64-bit hash of bytes, fed in pieces: the key of a set of art and the checksum of a file.
  class Hasher {
   public:
    void Add(const void* data, size_t bytes);
    void Add(std::string_view text);
    void Add(uint64_t value);
    uint64_t value() const;

   private:
    uint64_t state_ = 0x6a09e667f3bcc908ull;
    uint64_t length_ = 0;
  };

  struct Contents {
    std::vector<Image> images;
    std::vector<int32_t> table;
  };
  // What `file` holds under `key`, in the order it was stored; nothing when the file is missing, out of
  // date or damaged (the last two are logged).
  static std::optional<Contents> Load(const std::filesystem::path& file, uint64_t key);
  // The same read in place: the file is mapped into memory and checked as Load checks it, and the
  // pictures are read where they lie in the mapping, which stays as long as anyone holds `mapping`.
  // Only the pages read are in memory: a large cache of which a run uses a little (the sound clips) costs
  // only what is used. (A cache file is never written in place, only replaced, so what is mapped stays.)
  struct MappedImage {
    const uint8_t* pixels;  // width * height RGBA pixels, row by row
    int width;
    int height;
  };
  struct Mapped {
    std::shared_ptr<const void> mapping;
    std::vector<MappedImage> images;
    std::vector<int32_t> table;
  };
  static std::optional<Mapped> Map(const std::filesystem::path& file, uint64_t key);
  // Writes the images and the table under `key`, replacing the file at once; false (logged) when it
  // cannot be written.
  static bool Store(const std::filesystem::path& file, uint64_t key, const std::vector<const Image*>& images,
                    const std::vector<int32_t>& table);

  // Keeps the art caches of a folder from piling up (one is written for every screen scale played at):
  // of the files named `prefix`*.cache there, `keep` and the most recently used others up to
  // `maxFiles` in all stay; temporary files a crashed writer left over an hour ago go too.
  static void Prune(const std::filesystem::path& directory, std::string_view prefix,
                    const std::filesystem::path& keep, size_t maxFiles);
  // Marks a cache as just used, for Prune.
  static void Touch(const std::filesystem::path& file);

  // The build id the linker gave this program (hex), which changes with every change to its code;
  // empty when it has none.
  static std::string ProgramBuildId();
};

}  // namespace fl
