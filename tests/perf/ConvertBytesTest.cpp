// Convert writes, for every console cell, the table entry of the pixel's
// 12-bit index (positions outside the bitmap read as entry 4095), exactly
// as a plain per-pixel loop over the table does: both pixel formats, row
// lengths that are no multiple of the eight pixels done at once, bitmaps
// smaller and larger than the console, every converter.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "ascii/ASCIIMapper.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "graphics/BitmapEx.h"

namespace vt {
namespace {

TEST(ConvertBytes, EveryCellIsTheTableEntryOfItsPixel) {
  TASCIIMapper mappers[3];
  mappers[0].BuildShadeTable(1, nullptr);
  mappers[1].BuildColorTable(nullptr);
  mappers[2].BuildGrayTable(glAllGrays, nullptr);
  TMemoryHostSettings settings;
  settings.Size = {80, 50};
  TWinConsole console(std::make_unique<TMemoryHost>(settings));
  std::mt19937 rng(3);
  const struct {
    std::int32_t W, H;
    TPixelFormat Format;
  } sizes[] = {{80, 50, pf32bit}, {77, 50, pf32bit}, {100, 60, pf32bit}, {13, 3, pf32bit},
               {80, 50, pf24bit}, {61, 55, pf24bit}};
  for (const auto& size : sizes) {
    TBitmapEx bitmap(size.W, size.H, size.Format);
    const std::int32_t bpp = bitmap.BytesPerPixel();
    for (std::int32_t y = 0; y < size.H; ++y)
      for (std::int32_t x = 0; x < size.W * bpp; ++x) bitmap.ScanLine(y)[x] = static_cast<std::uint8_t>(rng());
    for (const TASCIIMapper& m : mappers) {
      m.Convert(bitmap, console);
      const auto cells = console.Cells();
      for (std::int32_t y = 0; y < 50; ++y) {
        for (std::int32_t x = 0; x < 80; ++x) {
          const bool inside = x < size.W && y < size.H;
          // Memory order blue, green, red; red is the index's low nibble.
          const std::uint8_t* px = inside ? bitmap.ScanLine(y) + x * bpp : nullptr;
          const std::uint16_t e = m.Entry(inside ? (px[2] >> 4) | ((px[1] >> 4) << 4) | ((px[0] >> 4) << 8) : 4095);
          const TConsoleCell c = cells[static_cast<std::size_t>(y) * 80 + x];
          ASSERT_EQ(c.Char, e & 0xFF) << size.W << "x" << size.H << " at " << x << "," << y;
          ASSERT_EQ(c.High, 0);
          ASSERT_EQ(c.Attr, e >> 8) << size.W << "x" << size.H << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A 24-bit picture taken to 32 bits keeps every colour byte and gets
// alpha 0, for pixel counts with and without a remainder of the four
// pixels converted at a time.
TEST(PixelFormatBytes, TwentyFourToThirtyTwoBitsKeepsEveryByte) {
  std::mt19937 rng(9);
  for (const auto& [w, h] : {std::pair{80, 50}, {7, 3}, {1, 1}, {333, 2}, {5, 5}}) {
    TBitmapEx bitmap(w, h, pf24bit);
    std::vector<std::uint8_t> bytes;
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w * 3; ++x) bytes.push_back(bitmap.ScanLine(y)[x] = static_cast<std::uint8_t>(rng()));
    bitmap.SetPixelFormat(pf32bit);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint8_t* b = &bytes[(static_cast<std::size_t>(y) * w + x) * 3];
        ASSERT_EQ(bitmap.Pixels(x, y), b[0] | (b[1] << 8) | (static_cast<std::uint32_t>(b[2]) << 16))
            << w << "x" << h << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace vt
