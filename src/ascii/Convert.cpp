// Frame conversion: one table read per console cell. The loops run over
// the console's size; cells beyond the bitmap read the colour with all bits
// set (entry 4095), pixels beyond the console are dropped.
#include <algorithm>

#include "ascii/ASCIIMapper.h"
#include "console/WinConsole.h"
#include "graphics/BitmapEx.h"

namespace vt {

namespace {

// Bytes per pixel is fixed per call, so the inner loop has no format test.
template <int kBytesPerPixel>
void ConvertRow(const std::uint8_t* src, std::int32_t count, const std::uint16_t* table, TConsoleCell* dst) {
  for (std::int32_t x = 0; x < count; ++x, src += kBytesPerPixel) {
    // Memory order blue, green, red: red is nibble 0 of the index.
    const std::uint32_t index = (src[2] >> 4) | ((src[1] >> 4) << 4) | ((src[0] >> 4) << 8);
    const std::uint16_t e = table[index];
    dst[x].Char = static_cast<std::uint8_t>(e & 0xFF);
    dst[x].Attr = static_cast<std::uint16_t>(e >> 8);
  }
}

void FillCells(TConsoleCell* dst, std::int32_t count, std::uint16_t e) {
  for (std::int32_t x = 0; x < count; ++x) {
    dst[x].Char = static_cast<std::uint8_t>(e & 0xFF);
    dst[x].Attr = static_cast<std::uint16_t>(e >> 8);
  }
}

}  // namespace

void TASCIIMapper::Convert(const TBitmapEx& bitmap, TWinConsole& console) const {
  const std::int32_t width = console.Width();
  const std::int32_t height = console.Height();
  std::span<TConsoleCell> cells = console.Cells();
  if (width <= 0 || height <= 0 || cells.size() < static_cast<std::size_t>(width) * height) return;

  const std::uint16_t outside = Table_[static_cast<std::size_t>(ColorIndex(0xFFFFFFFFu))];
  const std::int32_t inWidth = std::min(width, bitmap.Width());
  const std::int32_t inHeight = std::min(height, bitmap.Height());
  const bool wide = bitmap.PixelFormat() == pf32bit;
  for (std::int32_t y = 0; y < height; ++y) {
    TConsoleCell* row = cells.data() + static_cast<std::size_t>(y) * width;
    std::int32_t done = 0;
    if (y < inHeight && inWidth > 0) {
      const std::uint8_t* src = bitmap.ScanLine(y);
      if (wide) {
        ConvertRow<4>(src, inWidth, Table_.data(), row);
      } else {
        ConvertRow<3>(src, inWidth, Table_.data(), row);
      }
      done = inWidth;
    }
    FillCells(row + done, width - done, outside);
  }
}

}  // namespace vt
