/*
 * Turns a font family and style into a face to draw with. Get has Load fill the slot for the
 * style; Load asks Find for a file through fontconfig and opens it, and a failure at either step
 * leaves the slot empty. Get then falls back from bold to regular to the pixel font. Each slot is
 * tried once per library and the outcome is kept, good or bad.
 */
#include "engine/text/FontLibrary.h"

#include <algorithm>
#include <cctype>

#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TtfFont.h"

namespace fl {
namespace {

// Both strings are taken by value because they are lowered in place.
bool SameFamily(std::string a, std::string b) {
  auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  };
  lower(a);
  lower(b);
  return a == b;
}

const char* StyleName(FontStyle style) {
  return style == FontStyle::Bold ? "bold" : "regular";
}

}  // namespace

namespace {
// One fontconfig set-up for the whole run, released at exit.
struct ConfigCloser {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
FcConfig* Config() {
  static std::unique_ptr<FcConfig, ConfigCloser> config(FcInitLoadConfigAndFonts());
  return config.get();
}
}  // namespace

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary(std::string family) : family_(std::move(family)) {}

FontLibrary::~FontLibrary() = default;

std::string FontLibrary::Find(const std::string& family, FontStyle style) {
  FcConfig* config = Config();
  if (config == nullptr) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // fontconfig needs both substitutions made on the pattern, in this order, before it is matched.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  if (match != nullptr) {
    FcChar8* gotFamily = nullptr;
    FcChar8* gotFile = nullptr;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // A family without a bold face can be answered with its regular one, so a bold request accepts
    // only demibold or heavier.
    bool weightOk = style != FontStyle::Bold || weight >= FC_WEIGHT_DEMIBOLD;
    // A font lists its family in several languages; any may be the one asked for.
    bool familyOk = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &gotFamily) == FcResultMatch; ++i)
      if (SameFamily(reinterpret_cast<const char*>(gotFamily), family)) familyOk = true;
    // The strings belong to match, so the path is copied out before match is destroyed.
    if (familyOk && weightOk && FcPatternGetString(match, FC_FILE, 0, &gotFile) == FcResultMatch)
      file = reinterpret_cast<const char*>(gotFile);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

void FontLibrary::Load(FontStyle style) {
  Slot& slot = slots_[static_cast<int>(style)];
  if (slot.looked) return;
  // Set before the search, so a failed one is neither repeated nor logged again at the next Get.
  slot.looked = true;
  std::string file = Find(family_, style);
  if (file.empty()) {
    Log::ErrorF("Fonts: no {} \"{}\" font found; install the package {}. Using the built-in pixel font.",
                StyleName(style), family_, PACKAGE);
    return;
  }
  slot.face = TtfFont::Open(file, family_ + (style == FontStyle::Bold ? " Bold" : ""));
  if (!slot.face)
    Log::ErrorF("Fonts: \"{}\" could not be read; reinstall the package {}. Using the built-in pixel font.",
                file, PACKAGE);
}

FontFace& FontLibrary::Get(FontStyle style) {
  Load(style);
  Slot& slot = slots_[static_cast<int>(style)];
  if (slot.face) return *slot.face;
  // Headings fall back to the regular face before the pixel font.
  if (style == FontStyle::Bold) {
    // The regular slot may not have been tried yet when a heading is the first to ask.
    Load(FontStyle::Normal);
    if (slots_[0].face) return *slots_[0].face;
  }
  return builtIn();
}

// Looks at this style's own slot, so it is false for bold even when Get hands out the regular face
// instead.
bool FontLibrary::found(FontStyle style) {
  Load(style);
  return slots_[static_cast<int>(style)].face != nullptr;
}

FontFace& FontLibrary::builtIn() {
  if (!builtIn_) builtIn_ = std::make_unique<BitmapFont>();
  return *builtIn_;
}

}  // namespace fl
