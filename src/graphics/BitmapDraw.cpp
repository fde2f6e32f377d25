// The compositing draws: every frame of the show is built from these, so
// each per-pixel formula is exact to the bit. The rectangle draws share one
// frame (convert, clip once, one row pointer per row) and differ only in the
// row operation (graphics/BlendRows.h).
#include <algorithm>
#include <cstring>

#include "base/Numeric.h"
#include "graphics/BitmapEx.h"
#include "graphics/BlendRows.h"
#include "graphics/ColorSwap.h"
#include "graphics/ShrinkRows.h"

namespace vt {

namespace {

constexpr std::uint32_t Byte(std::uint32_t v, int k) { return (v >> (8 * k)) & 0xFFu; }

// s + floor((d - s) * w / 256) for one byte; the arithmetic shift of a
// negative product rounds towards minus infinity as the formula asks.
constexpr std::uint32_t Mix(std::int32_t s, std::int32_t d, std::int32_t w) {
  return static_cast<std::uint32_t>(s + (((d - s) * w) >> 8));
}

// The common frame of the rectangle draws: convert, clip once, then
// drawRow(j, rows, s, d, cols) for each row j of the rows left, with the
// row pointers fetched once per row.
template <typename DrawRow>
void RectDraw(TBitmapEx& src, TBitmapEx& dest, TPoint destPt, TRect srcRect, DrawRow&& drawRow) {
  src.Ensure32Bit();
  dest.Ensure32Bit();
  if (!ClipRects(destPt, srcRect, src.Width(), src.Height(), dest.Width(), dest.Height())) return;
  const std::int32_t rows = srcRect.Height();
  const std::int32_t cols = srcRect.Width();
  for (std::int32_t j = 0; j < rows; ++j) {
    const std::uint32_t* s = src.ScanLine32(srcRect.Top + j) + srcRect.Left;
    std::uint32_t* d = dest.ScanLine32(destPt.Y + j) + destPt.X;
    drawRow(j, rows, s, d, cols);
  }
}

// A draw whose multipliers are the same for every row.
auto BlendRows(const blend::TMultipliers& k) {
  return [k](std::int32_t, std::int32_t, const std::uint32_t* s, std::uint32_t* d, std::int32_t cols) {
    blend::BlendRow(s, d, cols, k);
  };
}

// Copies cols pixels from one row format into another; 32 -> 32 keeps all
// four bytes, 24 -> 32 gives alpha 0, 32 -> 24 drops alpha.
template <TPixelFormat From, TPixelFormat To>
void CopyRow(const std::uint8_t* s, std::uint8_t* d, std::int32_t cols) {
  if constexpr (From == To) {
    std::memmove(d, s, static_cast<std::size_t>(cols) * (From == pf32bit ? 4 : 3));
  } else {
    constexpr int kSrcStep = From == pf32bit ? 4 : 3, kDstStep = To == pf32bit ? 4 : 3;
    for (std::int32_t i = 0; i < cols; ++i, s += kSrcStep, d += kDstStep) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      if constexpr (kDstStep == 4) d[3] = 0;
    }
  }
}

template <TPixelFormat From, TPixelFormat To>
void CopyRect(const TBitmapEx& src, TBitmapEx& dest, TPoint at, const TRect& r) {
  constexpr int kSrcStep = From == pf32bit ? 4 : 3, kDstStep = To == pf32bit ? 4 : 3;
  // A copy within one bitmap downwards runs from the bottom row up, so no
  // row is overwritten before it is read (as a block transfer behaves).
  const bool upwards = &src == &dest && at.Y > r.Top;
  for (std::int32_t n = 0; n < r.Height(); ++n) {
    const std::int32_t j = upwards ? r.Height() - 1 - n : n;
    CopyRow<From, To>(src.ScanLine(r.Top + j) + r.Left * kSrcStep, dest.ScanLine(at.Y + j) + at.X * kDstStep,
                      r.Width());
  }
}

}  // namespace

void TBitmapEx::DrawToDC(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern) {
  if (Width_ == 0 || Height_ == 0) return;
  TRect r = GetPatternRect(pattern);
  TPoint at{x, y};
  if (!ClipRects(at, r, Width_, Height_, dest.Width(), dest.Height())) return;
  const bool s32 = Format_ == pf32bit, d32 = dest.PixelFormat() == pf32bit;
  if (s32 && d32) CopyRect<pf32bit, pf32bit>(*this, dest, at, r);
  else if (s32) CopyRect<pf32bit, pf24bit>(*this, dest, at, r);
  else if (d32) CopyRect<pf24bit, pf32bit>(*this, dest, at, r);
  else CopyRect<pf24bit, pf24bit>(*this, dest, at, r);
}

void TBitmapEx::Fill(std::uint32_t value) {
  Ensure32Bit();
  // Four equal bytes (black, white) fill as bytes, the fastest store there is.
  if (value == (value & 0xFFu) * 0x01010101u && !Store_.empty())
    std::memset(Store_.data(), static_cast<int>(value & 0xFFu), Store_.size() * 4);
  else
    std::fill(Store_.begin(), Store_.end(), value);
}

void TBitmapEx::SetAlphaChannel(std::uint8_t alpha) {
  Ensure32Bit();
  const std::uint32_t top = std::uint32_t{alpha} << 24;
  for (std::uint32_t& p : Store_) p = (p & 0x00FFFFFFu) | top;
}

void TBitmapEx::BlendRect(TBitmapEx& dest, TPoint destPt, TRect srcRect, std::uint8_t alpha) {
  RectDraw(*this, dest, destPt, srcRect, BlendRows(blend::AlphaMultipliers(alpha)));
}

void TBitmapEx::BlendRectTinted(TBitmapEx& dest, TPoint destPt, TRect srcRect, TColor color) {
  RectDraw(*this, dest, destPt, srcRect, BlendRows(blend::TintMultipliers(SwapRedBlue(color))));
}

void TBitmapEx::BlendRectGradient(TBitmapEx& dest, TPoint destPt, TRect srcRect, TColor color1,
                                  TColor color2) {
  RectDraw(*this, dest, destPt, srcRect,
           [&](std::int32_t j, std::int32_t rows, const std::uint32_t* s, std::uint32_t* d, std::int32_t cols) {
             const std::uint32_t tint = LerpColor(color1, color2, static_cast<double>(j) / rows);
             blend::BlendRow(s, d, cols, blend::TintMultipliers(SwapRedBlue(tint)));
           });
}

void TBitmapEx::AddRect(TBitmapEx& dest, TPoint destPt, TRect srcRect, std::uint8_t alpha) {
  RectDraw(*this, dest, destPt, srcRect,
           [alpha](std::int32_t, std::int32_t, const std::uint32_t* s, std::uint32_t* d, std::int32_t cols) {
             blend::AddRow(s, d, cols, alpha);
           });
}

void TBitmapEx::DrawAlpha(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern,
                          std::uint8_t alpha) {
  if (Width_ == 0 || Height_ == 0) return;
  BlendRect(dest, TPoint{x, y}, GetPatternRect(pattern), alpha);
}

void TBitmapEx::DrawTinted(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern,
                           TColor color) {
  if (Width_ == 0 || Height_ == 0) return;
  BlendRectTinted(dest, TPoint{x, y}, GetPatternRect(pattern), color);
}

void TBitmapEx::DrawGradient(TBitmapEx& dest, std::int32_t x, std::int32_t y,
                             std::int32_t pattern, TColor color1, TColor color2) {
  if (Width_ == 0 || Height_ == 0) return;
  BlendRectGradient(dest, TPoint{x, y}, GetPatternRect(pattern), color1, color2);
}

void TBitmapEx::DrawAdd(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern,
                        std::uint8_t alpha) {
  if (Width_ == 0 || Height_ == 0) return;
  AddRect(dest, TPoint{x, y}, GetPatternRect(pattern), alpha);
}

void TBitmapEx::BlendPixel(std::int32_t x, std::int32_t y, std::uint32_t color) {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
  Ensure32Bit();
  std::uint32_t& p = ScanLine32(y)[x];
  const std::int32_t w = 255 - static_cast<std::int32_t>(Byte(color, 3));
  const std::int32_t kb = static_cast<std::int32_t>(Byte(color, 0));
  // Blue truncates towards zero, green and red round downwards.
  const std::uint32_t b =
      static_cast<std::uint32_t>(kb + (static_cast<std::int32_t>(Byte(p, 0)) - kb) * w / 256);
  const std::uint32_t g = Mix(static_cast<std::int32_t>(Byte(color, 1)),
                              static_cast<std::int32_t>(Byte(p, 1)), w);
  const std::uint32_t r = Mix(static_cast<std::int32_t>(Byte(color, 2)),
                              static_cast<std::int32_t>(Byte(p, 2)), w);
  p = b | (g << 8) | (r << 16);
}

std::uint32_t TBitmapEx::LerpColor(std::uint32_t color1, std::uint32_t color2, double t) {
  std::uint32_t result = 0;
  for (int k = 0; k < 4; ++k) {
    const double a = Byte(color1, k), b = Byte(color2, k);
    // Each rounded byte is added at its position (a value outside 0..255,
    // only possible for t outside [0, 1], carries as a sum would).
    result += static_cast<std::uint32_t>(RoundHalfEven((b - a) * t + a)) << (8 * k);
  }
  return result;
}

void TBitmapEx::ShrinkHalf(TBitmapEx& dest) {
  Ensure32Bit();
  dest.Ensure32Bit();
  if (dest.Width() != Width_ / 2 || dest.Height() != Height_ / 2)
    dest.SetSize(Width_ / 2, Height_ / 2);
  for (std::int32_t y = 0; y < dest.Height(); ++y)
    shrink::ShrinkRow(ScanLine32(2 * y), ScanLine32(2 * y + 1), dest.ScanLine32(y), dest.Width());
}

}  // namespace vt
