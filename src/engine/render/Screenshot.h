#pragma once
// Writes pictures as PNG files: the --screenshot of the last frame, test output.

#include <string>

#include "engine/render/Image.h"

namespace fl {

class Screenshot {
 public:
  // Logs an error naming the file and returns false when it cannot be written.
  static bool WritePng(const std::string& path, const Image& image);
  // Reads a PNG back as a premultiplied image (empty, with an error logged, on failure).
  static Image ReadPng(const std::string& path);
};

}  // namespace fl
