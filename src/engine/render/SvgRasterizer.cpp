/*
 * Loads an SVG through librsvg, draws it on a Cairo surface and copies the pixels into an Image.
 * The public methods open a handle from a file or from memory and pass it to Render, which does
 * the drawing and conversion. A failure on the way is logged and yields a placeholder image.
 * Handles are owned by HandlePtr, while the Cairo objects and GErrors are released by hand on each
 * path.
 */
#include "engine/render/SvgRasterizer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <librsvg/rsvg.h>

#include "engine/core/Log.h"

namespace fl {

namespace {

// Upper limit in pixels for either side of a rendered image.
constexpr int MAX_SIDE = 8192;

// An RsvgHandle is a GObject, so it is released by dropping its reference, not with delete.
struct HandleDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;

// Returns null after logging, so callers choose the placeholder themselves. The GError belongs to
// this function and is freed once its message has been logged.
HandlePtr OpenFile(const std::string& path) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (handle == nullptr) {
    Log::ErrorF("Could not load SVG \"{}\": {}", path, error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return nullptr;
  }
  return HandlePtr(handle);
}

// Takes the length from the view, so the text needs no terminating zero.
HandlePtr OpenData(std::string_view svg, std::string_view label) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    Log::ErrorF("Could not load SVG \"{}\": {}", label, error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return nullptr;
  }
  return HandlePtr(handle);
}

// Tries the pixel size first, then the viewBox, and returns (0, 0) when neither has a positive
// width and height. Callers test for that before dividing by it.
glm::vec2 SizeOf(RsvgHandle* handle) {
  gdouble w = 0.0, h = 0.0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0.0 && h > 0.0)
    return {static_cast<float>(w), static_cast<float>(h)};
  // Only percentages or nothing: fall back to the viewBox.
  gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
  RsvgLength lw, lh;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
  if (hasViewBox && viewBox.width > 0.0 && viewBox.height > 0.0)
    return {static_cast<float>(viewBox.width), static_cast<float>(viewBox.height)};
  return {0.0f, 0.0f};
}

// Draws the document stretched to width x height and converts the result. `ok` starts false and
// turns true just before the final return, so the early exits report failure.
Image Render(RsvgHandle* handle, int width, int height, std::string_view label, bool* ok = nullptr) {
  if (ok != nullptr) *ok = false;
  // Each side is clamped on its own: 0 becomes 1 and 9000 becomes 8192.
  width = std::clamp(width, 1, MAX_SIDE);
  height = std::clamp(height, 1, MAX_SIDE);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports failure through the surface's status instead of a null pointer, and the error
  // surface may still be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Log::ErrorF("Could not rasterise SVG \"{}\": no {}x{} surface", label, width, height);
    cairo_surface_destroy(surface);
    return Image::Placeholder();
  }
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  // Stretch to the asked size: the caller chose the proportions.
  glm::vec2 size = SizeOf(handle);
  bool rendered;
  GError* error = nullptr;
  if (size.x > 0.0f && size.y > 0.0f) {
    // The stretch comes from the scale, not the viewport: a 100x50 document asked for at 400x100
    // is scaled by 4 and 2. The viewport then keeps the document's own proportions, so librsvg has
    // no reason to letterbox it. Without a known size the viewport stays the full surface.
    cairo_scale(cr, width / static_cast<double>(size.x), height / static_cast<double>(size.y));
    viewport = {0.0, 0.0, static_cast<double>(size.x), static_cast<double>(size.y)};
  }
  rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  if (!rendered) {
    Log::ErrorF("Could not rasterise SVG \"{}\": {}", label, error ? error->message : "unknown error");
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    return Image::Placeholder();
  }
  // Cairo may still hold pending drawing, so the surface is flushed before its memory is read
  // directly.
  cairo_surface_flush(surface);

  // Cairo's ARGB32 is premultiplied and native-endian (B, G, R, A bytes on
  // this machine's byte order); the renderer wants premultiplied R, G, B, A.
  Image image(width, height);
  const unsigned char* src = cairo_image_surface_get_data(surface);
  // Rows may be padded, so they are stepped by Cairo's stride in bytes and not by width times 4.
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Read as a whole number, the pixel is 0xAARRGGBB: 0x80402010 gives R 0x40, G 0x20, B 0x10,
      // A 0x80.
      uint32_t p = row[x];
      image.Set(x, y,
                {static_cast<uint8_t>((p >> 16) & 0xff), static_cast<uint8_t>((p >> 8) & 0xff),
                 static_cast<uint8_t>(p & 0xff), static_cast<uint8_t>((p >> 24) & 0xff)});
    }
  }
  cairo_surface_destroy(surface);
  if (ok != nullptr) *ok = true;
  return image;
}

}  // namespace

glm::vec2 SvgRasterizer::IntrinsicSize(const std::string& path) {
  HandlePtr handle = OpenFile(path);
  if (!handle) return {0.0f, 0.0f};
  return SizeOf(handle.get());
}

Image SvgRasterizer::Rasterize(const std::string& path, int width, int height, bool* ok) {
  // Cleared here as well as in Render, because a file that does not open returns before Render is
  // reached.
  if (ok != nullptr) *ok = false;
  HandlePtr handle = OpenFile(path);
  // The placeholder's size follows the larger side, held to 16..256: a request for 1000x40 passes
  // 256.
  if (!handle) return Image::Placeholder(std::clamp(std::max(width, height), 16, 256));
  return Render(handle.get(), width, height, path, ok);
}

Image SvgRasterizer::RasterizeToHeight(const std::string& path, int height, bool* ok) {
  if (ok != nullptr) *ok = false;
  HandlePtr handle = OpenFile(path);
  if (!handle) return Image::Placeholder(std::clamp(height, 16, 256));
  glm::vec2 size = SizeOf(handle.get());
  // Stays square when the document has no usable size. Otherwise a 200x100 document at height 50
  // gets width 100, and a very thin one still gets at least 1.
  int width = height;
  if (size.x > 0.0f && size.y > 0.0f)
    width = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * size.x / size.y)));
  return Render(handle.get(), width, height, path, ok);
}

// The label takes the path's place in log messages. There is no `ok` here, so a caller learns of a
// failure from the log or the picture.
Image SvgRasterizer::RasterizeData(std::string_view svg, int width, int height, std::string_view label) {
  HandlePtr handle = OpenData(svg, label);
  if (!handle) return Image::Placeholder(std::clamp(std::max(width, height), 16, 256));
  return Render(handle.get(), width, height, label);
}

// Built from macros in librsvg's headers, so the text is fixed when this code is compiled.
std::string SvgRasterizer::Version() {
  return std::to_string(LIBRSVG_MAJOR_VERSION) + "." + std::to_string(LIBRSVG_MINOR_VERSION) + "." +
         std::to_string(LIBRSVG_MICRO_VERSION);
}

}  // namespace fl
