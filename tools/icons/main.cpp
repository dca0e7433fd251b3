// Draws the desktop icon (assets/desktop/fallline.svg) at the sizes the desktop's icon theme asks for,
// with the game's own SVG rasteriser, so the install carries sharp pictures at every size:
//   fallline-icons SVG OUTDIR 48 64 128 256 512   ->  OUTDIR/48x48/fallline.png, ...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Screenshot.h"
#include "engine/render/SvgRasterizer.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ICON.svg OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  const std::string svg = argv[1];
  const std::filesystem::path out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "%s is not an icon size\n", argv[i]);
      return 2;
    }
    bool ok = false;
    const fl::Image image = fl::SvgRasterizer::Rasterize(svg, size, size, &ok);
    const std::filesystem::path folder = out / (std::to_string(size) + "x" + std::to_string(size));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ok || !fl::Screenshot::WritePng((folder / "fallline.png").string(), image)) {
      std::fprintf(stderr, "could not draw %s at %d pixels into %s\n", svg.c_str(), size,
                   folder.string().c_str());
      return 1;
    }
  }
  return 0;
}
