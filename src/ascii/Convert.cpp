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
  const __m256i low = _mm256_set1_epi32(0x00F), mid = _mm256_set1_epi32(0x0F0), high = _mm256_set1_epi32(0xF00);
  const __m256i kept = _mm256_set1_epi32(static_cast<int>(kKeptByte));
  std::int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * x));
    const __m256i index = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(p, 20), low), _mm256_and_si256(_mm256_srli_epi32(p, 8), mid)),
        _mm256_and_si256(_mm256_slli_epi32(p, 4), high));
    const __m256i c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(cells), index, 4);
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_or_si256(c, _mm256_and_si256(old, kept)));
  }
  ConvertRow32(src + 4 * x, count - x, cells, dst + x);
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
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
  const bool wide = bitmap.PixelFormat() == pf32bit;
  auto row32 = ConvertRow32;
#if defined(__x86_64__)
  if (kHaveAvx2) row32 = ConvertRow32Avx2;
#endif
  for (std::int32_t y = 0; y < height; ++y) {
    TConsoleCell* row = cells.data() + static_cast<std::size_t>(y) * width;
    std::int32_t done = 0;
    if (y < inHeight && inWidth > 0) {
      const std::uint8_t* src = bitmap.ScanLine(y);
      if (wide) {
        row32(src, inWidth, Cells_.data(), row);
      } else {
        ConvertRow24(src, inWidth, Cells_.data(), row);
      }
      done = inWidth;
    }
    FillCells(row + done, width - done, outside);
  }
}

}  // namespace vt
