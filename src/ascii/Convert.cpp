// Frame conversion: one table read per console cell. The loops run over
// the console's size; cells beyond the bitmap read the colour with all bits
// set (entry 4095), pixels beyond the console are dropped. The table holds
// whole cells (byte 1 zero), so a pixel costs an index, a read and a store
// that keeps the cell's byte 1, which conversion never writes; on
// processors with AVX2 eight pixels go at once through a gather.
#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "ascii/ASCIIMapper.h"
#include "base/Cpu.h"
#include "console/WinConsole.h"
#include "graphics/BitmapEx.h"

namespace vt {

namespace {

// Byte 1 of a cell (the high byte of the character field) is left as it is.
constexpr std::uint32_t kKeptByte = 0x0000FF00u;

inline void StoreCell(TConsoleCell* dst, std::uint32_t cell) {
  std::uint32_t old;
  std::memcpy(&old, static_cast<const void*>(dst), 4);
  cell |= old & kKeptByte;
  std::memcpy(static_cast<void*>(dst), &cell, 4);
}

// Memory order blue, green, red: red is nibble 0 of the index.
inline std::uint32_t IndexOf(std::uint32_t pixel) {
  return ((pixel >> 20) & 0x00F) | ((pixel >> 8) & 0x0F0) | ((pixel << 4) & 0xF00);
}

void ConvertRow24(const std::uint8_t* src, std::int32_t count, const std::uint32_t* cells, TConsoleCell* dst) {
  for (std::int32_t x = 0; x < count; ++x, src += 3) {
    const std::uint32_t index = (src[2] >> 4) | ((src[1] >> 4) << 4) | ((src[0] >> 4) << 8);
    StoreCell(dst + x, cells[index]);
  }
}

void ConvertRow32(const std::uint8_t* src, std::int32_t count, const std::uint32_t* cells, TConsoleCell* dst) {
  for (std::int32_t x = 0; x < count; ++x, src += 4) {
    std::uint32_t pixel;
    std::memcpy(&pixel, src, 4);
    StoreCell(dst + x, cells[IndexOf(pixel)]);
  }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void ConvertRow32Avx2(const std::uint8_t* src, std::int32_t count,
                                                      const std::uint32_t* cells, TConsoleCell* dst) {
  // The high nibbles of blue, green and red, weighed into the index
  // shifted up 4: blue x 16 + green within each pixel's low half, red in
  // its high half, then low half x 16 + high half.
  const __m256i nibbles = _mm256_set1_epi32(0x00F0F0F0);
  const __m256i byteWeights = _mm256_set1_epi32(0x00010110);  // blue 16, green 1, red 1, alpha 0
  const __m256i halfWeights = _mm256_set1_epi32(0x00010010);  // low half 16, high half 1
  const __m256i kept = _mm256_set1_epi32(static_cast<int>(kKeptByte));
  std::int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x)), nibbles);
    const __m256i index = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_maddubs_epi16(p, byteWeights), halfWeights), 4);
    const __m256i c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(cells), index, 4);
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_or_si256(c, _mm256_and_si256(old, kept)));
  }
  if (x < count) ConvertRow32(src + 4 * x, count - x, cells, dst + x);
}
#endif

// The rows of the bitmap that the console shows: row pointers once per
// row, the row loop inside one call.
struct TRows {
  const std::uint8_t* Src;
  std::size_t SrcStride;
  TConsoleCell* Dst;
  std::size_t DstStride;
  std::int32_t Count;  // rows
  std::int32_t Width;  // pixels a row
};

template <void Row(const std::uint8_t*, std::int32_t, const std::uint32_t*, TConsoleCell*)>
void ConvertRows(const TRows& r, const std::uint32_t* cells) {
  for (std::int32_t y = 0; y < r.Count; ++y) Row(r.Src + y * r.SrcStride, r.Width, cells, r.Dst + y * r.DstStride);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void ConvertRows32Avx2(const TRows& r, const std::uint32_t* cells) {
  for (std::int32_t y = 0; y < r.Count; ++y)
    ConvertRow32Avx2(r.Src + y * r.SrcStride, r.Width, cells, r.Dst + y * r.DstStride);
}
#endif

void FillCells(TConsoleCell* dst, std::int32_t count, std::uint32_t cell) {
  for (std::int32_t x = 0; x < count; ++x) StoreCell(dst + x, cell);
}

}  // namespace

void TASCIIMapper::Convert(const TBitmapEx& bitmap, TWinConsole& console) const {
  const std::int32_t width = console.Width();
  const std::int32_t height = console.Height();
  std::span<TConsoleCell> cells = console.Cells();
  if (width <= 0 || height <= 0 || cells.size() < static_cast<std::size_t>(width) * height) return;

  const std::uint32_t outside = Cells_[static_cast<std::size_t>(ColorIndex(0xFFFFFFFFu))];
  const std::int32_t inWidth = std::min(width, bitmap.Width());
  const std::int32_t inHeight = std::min(height, bitmap.Height());
  const bool any = inHeight > 0 && inWidth > 0;
  if (any) {
    const TRows rows{bitmap.ScanLine(0), static_cast<std::size_t>(bitmap.BytesPerLine()), cells.data(),
                     static_cast<std::size_t>(width), inHeight, inWidth};
    if (bitmap.PixelFormat() != pf32bit) {
      ConvertRows<ConvertRow24>(rows, Cells_.data());
    } else {
#if defined(__x86_64__)
      if (HaveAvx2()) {
        ConvertRows32Avx2(rows, Cells_.data());
      } else
#endif
        ConvertRows<ConvertRow32>(rows, Cells_.data());
    }
  }
  // Right of and below the bitmap.
  for (std::int32_t y = 0; y < height; ++y) {
    const std::int32_t from = any && y < inHeight ? inWidth : 0;
    FillCells(cells.data() + static_cast<std::size_t>(y) * width + from, width - from, outside);
  }
}

}  // namespace vt
