// A PNG file read back as 8-bit RGB for the tests of the picture writers.
#pragma once

#include <png.h>

#include <filesystem>

#include "console/recording/CellPainter.h"

namespace vt {

// The picture, or an empty image when the file cannot be read as a PNG.
inline TRgbImage ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TRgbImage out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  out = TRgbImage(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr)) return {};
  return out;
}

}  // namespace vt
