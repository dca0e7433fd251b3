/*
 * Converts between the engine's premultiplied images and the straight alpha of PNG files, with the
 * stb libraries encoding and decoding. Both directions work on four 8-bit channels, top row first.
 */
#include "engine/render/Screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace fl {

bool Screenshot::WritePng(const std::string& path, const Image& image) {
  if (image.empty()) {
    Log::ErrorF("Screenshot \"{}\" not written: there is no picture", path);
    return false;
  }
  // PNG holds straight alpha.
  std::vector<uint8_t> straight(image.pixels());
  for (size_t i = 0; i < straight.size(); i += 4) {
    unsigned a = straight[i + 3];
    // Alpha 0 would divide by zero, and at 255 both forms are equal.
    if (a == 0 || a == 255) continue;
    // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
    // cap covers colours larger than their alpha.
    for (size_t c = 0; c < 3; ++c)
      straight[i + c] = static_cast<uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
  }
  if (!stbi_write_png(path.c_str(), image.width(), image.height(), 4, straight.data(), image.width() * 4)) {
    Log::ErrorF("Screenshot \"{}\" could not be written", path);
    return false;
  }
  return true;
}

Image Screenshot::ReadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, which the pixel stride below relies on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (data == nullptr) {
    Log::ErrorF("Could not read PNG \"{}\": {}", path,
                stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return Image();
  }
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p =
          data + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      img.SetStraight(x, y, glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f);
    }
  stbi_image_free(data);
  return img;
}

}  // namespace fl
