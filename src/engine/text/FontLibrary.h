#pragma once
// Where labels get their fonts. The game's text is set in DejaVu Sans, with
// DejaVu Sans Bold for headings, found through fontconfig. fontconfig answers
// every request with some font, so the family it returns is checked; when
// the face is not installed the game logs which package brings it and draws
// with its own pixel font instead, so every screen stays usable.

#include <memory>
#include <string>

#include "engine/text/FontFace.h"

namespace fl {

enum class FontStyle { Normal, Bold };

class FontLibrary {
 public:
  static constexpr const char* FAMILY = "DejaVu Sans";
  static constexpr const char* PACKAGE = "fonts-dejavu-core";

  // The library the labels use, set up on first use.
  static FontLibrary& Instance();
  // Looks up `family` (tests use a family that does not exist).
  explicit FontLibrary(std::string family = FAMILY);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  FontFace& Get(FontStyle style);
  // True when the real font was found (for either style).
  bool found(FontStyle style);
  FontFace& builtIn();

  // The file fontconfig gives for a family and style, or empty when the
  // family it answers with is another one.
  static std::string Find(const std::string& family, FontStyle style);

 private:
  struct Slot {
    std::unique_ptr<FontFace> face;
    bool looked = false;
  };
  void Load(FontStyle style);

  std::string family_;
  Slot slots_[2];
  std::unique_ptr<FontFace> builtIn_;
};

}  // namespace fl
