// An in-memory picture for the asset tools: top-down rows of raw 32-bit
// pixels $AARRGGBB (blue in the low byte), the layout the show's bitmaps use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct TPicture {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint32_t> Pixels;  // Width * Height, row 0 first

  TPicture() = default;
  // Every pixel starts as `fill`.
  TPicture(std::int32_t width, std::int32_t height, std::uint32_t fill = 0);

  std::uint32_t& At(std::int32_t x, std::int32_t y) { return Pixels[Index(x, y)]; }
  std::uint32_t At(std::int32_t x, std::int32_t y) const { return Pixels[Index(x, y)]; }
  std::span<std::uint32_t> Row(std::int32_t y);
  std::span<const std::uint32_t> Row(std::int32_t y) const;

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
  }
};

// Packs bytes into a raw pixel value.
constexpr std::uint32_t MakePixel(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                  std::uint32_t a = 255) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr std::uint8_t PixelA(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }
constexpr std::uint8_t PixelR(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 16); }
constexpr std::uint8_t PixelG(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t PixelB(std::uint32_t p) { return static_cast<std::uint8_t>(p); }

// Writes bytes to a file in one go, through a temporary file beside it
// (path + ".tmp") renamed into place; raises vt::Exception naming the file
// when it cannot be written.
void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);
// Reads a whole file; raises vt::Exception naming the file when it cannot.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

}  // namespace vt
