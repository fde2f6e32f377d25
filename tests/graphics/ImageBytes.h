// Small synthetic picture files for the graphics tests: TGA and BMP bytes
// built field by field, and PNM reading for comparisons with libjpeg's
// tools. The temporary folder and whole-file reads and writes are the test
// kit's (common/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt::test {

using TBytes = std::vector<std::uint8_t>;

// Named raw pixel values ($AARRGGBB).
inline constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                               kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kYellow = 0xFFFFFF00u;

// 18-byte header, idLength bytes of identification ('i'), then payload.
TBytes MakeTarga(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                 std::uint8_t descriptor, const TBytes& payload, std::uint8_t idLength = 0,
                 std::uint8_t colorMapType = 0);
// Pixels in storage order as 3 or 4 bytes each (blue, green, red(, alpha)).
TBytes TargaPixels(const std::vector<std::uint32_t>& pixels, int bytesPerPixel);

// A BMP with a 40-byte info header. rows: the pixel rows top first, already
// encoded (bytes of one row, without padding); bottom-up unless topDown.
TBytes MakeBmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
               const std::vector<TBytes>& rowsTopFirst, bool topDown,
               const std::vector<std::uint32_t>& palette = {}, std::uint32_t compression = 0);

struct TPnm {
  int Width = 0, Height = 0, Channels = 0;  // 1 for PGM, 3 for PPM
  TBytes Data;                              // row-major samples
};
TPnm ReadPnm(const std::string& path);
void WritePpm(const std::string& path, int width, int height, const TBytes& rgb);

}  // namespace vt::test
