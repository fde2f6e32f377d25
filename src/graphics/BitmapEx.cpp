// The base bitmap: size changes that keep pixels, format conversion, row
// access, pattern cells and flips.
#include "graphics/BitmapEx.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "base/Exception.h"
#include "base/StateVisitor.h"
#include "graphics/ColorSwap.h"

namespace vt {

namespace {

// Rows are packed without padding, so only the total is rounded up to whole words: 3 x 1 pixels at
// 24 bits take 9 bytes and get 3 words, leaving 3 spare tail bytes.
std::size_t StoreWords(std::int32_t width, std::int32_t height, TPixelFormat format) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                            (format == pf32bit ? 4u : 3u);
  return (bytes + 3) / 4;
}

void CheckSize(std::int32_t width, std::int32_t height) {
  // Zero sides pass. The product is taken in 64 bits because two sides within the limit can still
  // overflow 32 bits; 4096 x 4096 is just accepted, 4097 x 4096 raises.
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
      std::int64_t{width} * height > kMaxBitmapPixels)
    throw Exception("Bitmap size out of range");
}

}  // namespace

TBitmapEx::TBitmapEx(std::int32_t width, std::int32_t height, TPixelFormat format) {
  // Must precede SetSize, which sizes the store and its rows from Format_.
  Format_ = format;
  SetSize(width, height);
}

void TBitmapEx::SetWidth(std::int32_t width) { SetSize(width, Height_); }
void TBitmapEx::SetHeight(std::int32_t height) { SetSize(Width_, height); }

void TBitmapEx::SetSize(std::int32_t width, std::int32_t height) {
  CheckSize(width, height);
  if (width == Width_ && height == Height_) return;
  Reallocate(width, height, Format_);
}

void TBitmapEx::SetSizeForOverwrite(std::int32_t width, std::int32_t height) {
  CheckSize(width, height);
  // With an unchanged size the old store and its pixels stay, so a caller may find either old or
  // unspecified values.
  if (width == Width_ && height == Height_) return;
  Reallocate(width, height, Format_, TNewArea::naUnfilled);
}

// Builds the new store, copies the overlap of the old pixels from the
// top-left corner and, unless the caller overwrites it all, whitens only
// what the copy did not cover (the right of each kept row, the rows below).
void TBitmapEx::Reallocate(std::int32_t width, std::int32_t height, TPixelFormat format, TNewArea area) {
  // The new store is built aside and the members change only at the end, so a failed allocation
  // leaves the bitmap as it was.
  TPixelStore fresh(StoreWords(width, height, format));
  // This pixel size also steps through the old rows, so format has to equal the current Format_;
  // SetPixelFormat does its own conversion instead.
  const std::size_t bpp = format == pf32bit ? 4 : 3;
  const std::size_t line = static_cast<std::size_t>(width) * bpp;
  const std::size_t copyBytes = static_cast<std::size_t>(std::min(width, Width_)) * bpp;
  // With no bytes to copy per row the loop is skipped, which keeps memcpy away from an empty store
  // and leaves all the whitening to the final fill.
  const std::int32_t rows = copyBytes > 0 ? std::min(height, Height_) : 0;
  auto* dst = reinterpret_cast<std::uint8_t*>(fresh.data());
  const bool white = area == TNewArea::naWhite;
  for (std::int32_t y = 0; y < rows; ++y) {
    std::uint8_t* row = dst + static_cast<std::size_t>(y) * line;
    std::memcpy(row, Bytes() + static_cast<std::size_t>(y) * Width_ * bpp, copyBytes);
    if (white && line > copyBytes) std::memset(row + copyBytes, 0xFF, line - copyBytes);
  }
  // Every byte of white is 0xFF; the tail word of a 24-bit store too.
  if (white && !fresh.empty()) {  // an empty store has no memory to fill
    // Growing 2 x 2 to 3 x 3 at 24 bits: line is 9, the loop whitens 3 bytes in each of 2 rows,
    // done is 18, and the fill covers the other 10 of the 28 bytes, one of them tail.
    const std::size_t done = static_cast<std::size_t>(rows) * line;
    std::memset(dst + done, 0xFF, fresh.size() * 4 - done);
  }
  Store_ = std::move(fresh);
  Width_ = width;
  Height_ = height;
}

void TBitmapEx::SetPixelFormat(TPixelFormat format) {
  if (format == Format_) return;
  const std::size_t count = static_cast<std::size_t>(Width_) * Height_;
  const std::uint8_t* src = Bytes();
  if (format == pf32bit) {
    // Four pixels from three words at a time, alpha 0, into a store that is
    // not filled first (the pictures are large).
    TPixelStore wide(StoreWords(Width_, Height_, format));
    std::uint32_t* out = wide.data();
    std::size_t i = 0;
    // Twelve source bytes hold four pixels that straddle the words: the second takes its blue from
    // the top byte of a and its green and red from the low half of b. The shifts rely on
    // little-endian words.
    for (; i + 4 <= count; i += 4, src += 12, out += 4) {
      std::uint32_t a, b, c;
      std::memcpy(&a, src, 4);
      std::memcpy(&b, src + 4, 4);
      std::memcpy(&c, src + 8, 4);
      out[0] = a & 0xFFFFFFu;
      out[1] = (a >> 24) | ((b & 0xFFFFu) << 8);
      out[2] = (b >> 16) | ((c & 0xFFu) << 16);
      out[3] = c >> 8;
    }
    // The 0 to 3 pixels left over go byte by byte, since a 12-byte step could read beyond the
    // store; with 6 pixels the loop above converts 4 and this one 2.
    for (; i < count; ++i, src += 3) *out++ = src[0] | (src[1] << 8) | (static_cast<std::uint32_t>(src[2]) << 16);
    Store_ = std::move(wide);
    Format_ = format;
    return;
  }
  // Zeroed first so that the tail bytes after the last packed pixel have a defined value; the loop
  // writes only count * 3 bytes.
  TPixelStore fresh(StoreWords(Width_, Height_, format), 0);
  auto* dst = reinterpret_cast<std::uint8_t*>(fresh.data());
  {
    for (std::size_t i = 0; i < count; ++i, src += 4, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  Store_ = std::move(fresh);
  Format_ = format;
}

void TBitmapEx::CheckRow(std::int32_t y) const {
  if (y < 0 || y >= Height_) throw Exception("Scan line index out of range");
}

// The pointer goes into Store_, so it dangles once the store is replaced, as by a resize or a
// change of pixel format.
std::uint8_t* TBitmapEx::ScanLine(std::int32_t y) {
  CheckRow(y);
  return Bytes() + static_cast<std::size_t>(y) * BytesPerLine();
}

const std::uint8_t* TBitmapEx::ScanLine(std::int32_t y) const {
  CheckRow(y);
  return Bytes() + static_cast<std::size_t>(y) * BytesPerLine();
}

std::span<std::uint8_t> TBitmapEx::Row(std::int32_t y) {
  return {ScanLine(y), static_cast<std::size_t>(BytesPerLine())};
}

std::span<const std::uint8_t> TBitmapEx::Row(std::int32_t y) const {
  return {ScanLine(y), static_cast<std::size_t>(BytesPerLine())};
}

std::uint32_t* TBitmapEx::ScanLine32(std::int32_t y) {
  if (Format_ != pf32bit) throw Exception("Bitmap is not 32 bits per pixel");
  CheckRow(y);
  // The offset counts words, not bytes: a 32-bit row is exactly Width_ words long.
  return Store_.data() + static_cast<std::size_t>(y) * Width_;
}

const std::uint32_t* TBitmapEx::ScanLine32(std::int32_t y) const {
  if (Format_ != pf32bit) throw Exception("Bitmap is not 32 bits per pixel");
  CheckRow(y);
  return Store_.data() + static_cast<std::size_t>(y) * Width_;
}

std::span<std::uint32_t> TBitmapEx::Row32(std::int32_t y) {
  return {ScanLine32(y), static_cast<std::size_t>(Width_)};
}

std::span<const std::uint32_t> TBitmapEx::Row32(std::int32_t y) const {
  return {ScanLine32(y), static_cast<std::size_t>(Width_)};
}

void TBitmapEx::Assign(const TBitmapEx& source) {
  if (&source == this) return;
  Width_ = source.Width_;
  Height_ = source.Height_;
  Format_ = source.Format_;
  Store_ = source.Store_;  // reuses the capacity when it suffices
}

void TBitmapEx::Assign(TBitmapEx&& source) noexcept {
  if (&source == this) return;
  Width_ = std::exchange(source.Width_, 0);
  Height_ = std::exchange(source.Height_, 0);
  Format_ = source.Format_;
  Store_ = std::move(source.Store_);
  // Makes the source's store certainly empty, matching the 0 by 0 size set above; its pixel format
  // stays.
  source.Store_.clear();
}

void TBitmapEx::VisitState(TStateVisitor& state) {
  state.Fields(Width_, Height_, Format_, PatternWidth_, PatternHeight_);
  state.Vector(Store_);
}

void TBitmapEx::FillRect(const TRect& rect, TColor color) {
  const std::int32_t left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
  // Right and bottom are exclusive: a rectangle from -5 to 10 on a bitmap 8 wide fills columns 0
  // to 7.
  const std::int32_t right = std::min(rect.Right, Width_), bottom = std::min(rect.Bottom, Height_);
  if (right <= left || bottom <= top) return;
  const std::uint32_t value = SwapRedBlue(color) & 0x00FFFFFFu;
  for (std::int32_t y = top; y < bottom; ++y) {
    std::uint8_t* row = ScanLine(y);
    if (Format_ == pf32bit) {
      std::fill(reinterpret_cast<std::uint32_t*>(row) + left,
                reinterpret_cast<std::uint32_t*>(row) + right, value);
    } else {
      for (std::uint8_t* p = row + left * 3; p < row + right * 3; p += 3) {
        p[0] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
        p[2] = static_cast<std::uint8_t>(value >> 16);
      }
    }
  }
}

TPoint TBitmapEx::GetPatternSize() const {
  return TPoint{PatternWidth_ != 0 ? PatternWidth_ : Width_,
                PatternHeight_ != 0 ? PatternHeight_ : Height_};
}

TRect TBitmapEx::GetPatternRect(std::int32_t pattern) const {
  const TPoint size = GetPatternSize();
  if (size.X <= 0 || size.Y <= 0) return TRect{};
  // Only whole cells count. A 100 x 64 bitmap with 32 x 32 cells has 3 columns and 2 rows, the
  // last 4 pixel columns belonging to no cell; pattern 7 wraps to 1 and gives left 32, top 0.
  const std::int32_t columns = Width_ / size.X;
  const std::int32_t rows = Height_ / size.Y;
  if (columns <= 0 || rows <= 0) return TRect{};
  // columns x rows fits in 32 bits: it is at most the pixel count.
  pattern %= columns * rows;
  TRect r;
  r.Left = (pattern % columns) * size.X;
  r.Top = ((pattern / columns) % rows) * size.Y;
  r.Right = r.Left + size.X;
  r.Bottom = r.Top + size.Y;
  return r;
}

std::uint32_t TBitmapEx::GetPixel(std::int32_t x, std::int32_t y) const {
  if (Format_ != pf32bit || x < 0 || y < 0 || x >= Width_ || y >= Height_)
    throw std::out_of_range("TBitmapEx::GetPixel outside the 32-bit bitmap");
  return Store_[static_cast<std::size_t>(y) * Width_ + x];
}

void TBitmapEx::SetPixel(std::int32_t x, std::int32_t y, std::uint32_t value) {
  if (Format_ != pf32bit || x < 0 || y < 0 || x >= Width_ || y >= Height_)
    throw std::out_of_range("TBitmapEx::SetPixel outside the 32-bit bitmap");
  Store_[static_cast<std::size_t>(y) * Width_ + x] = value;
}

void TBitmapEx::MatchSize(const TBitmapEx& source) {
  // Resizing runs in the old format and keeps this bitmap's own overlapping pixels. The conversion
  // comes last, so going from 24 to 32 bits gives the new white area alpha 0 too.
  SetWidth(source.Width());
  SetHeight(source.Height());
  SetPixelFormat(source.PixelFormat());
}

void TBitmapEx::FlipVertical() {
  const std::size_t b = static_cast<std::size_t>(BytesPerLine());
  if (b == 0) return;
  // Rows are swapped in pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places
  // and row 2 stays.
  for (std::int32_t i = 0; i < Height_ / 2; ++i)
    std::swap_ranges(ScanLine(i), ScanLine(i) + b, ScanLine(Height_ - 1 - i));
}

void TBitmapEx::FlipHorizontal() {
  if (Width_ < 1) return;
  for (std::int32_t y = 0; y < Height_; ++y) {
    if (Format_ == pf32bit) {
      std::reverse(ScanLine32(y), ScanLine32(y) + Width_);
    } else {
      std::uint8_t* lo = ScanLine(y);
      std::uint8_t* hi = lo + (Width_ - 1) * 3;
      // Whole three-byte pixels are swapped, because reversing single bytes would also exchange
      // blue and red. The pointers meet at or cross the middle, so an odd middle pixel stays put.
      for (; lo < hi; lo += 3, hi -= 3) std::swap_ranges(lo, lo + 3, hi);
    }
  }
}

bool ClipRects(TPoint& destPt, TRect& srcRect, std::int32_t srcWidth, std::int32_t srcHeight,
               std::int32_t destWidth, std::int32_t destHeight) {
  // 64-bit intermediates: rectangles come from scene arithmetic and may be
  // far outside either bitmap.
  std::int64_t dx = destPt.X, dy = destPt.Y;
  std::int64_t l = srcRect.Left, t = srcRect.Top, r = srcRect.Right, b = srcRect.Bottom;
  if (dx < 0) {
    // Moves the source edge by the part cut off: a destination of -10 with source left 0 starts
    // reading at column 10.
    l -= dx;
    dx = 0;
  }
  if (dy < 0) {
    t -= dy;
    dy = 0;
  }
  if (l < 0) l = 0;
  if (t < 0) t = 0;
  if (r > srcWidth) r = srcWidth;
  if (b > srcHeight) b = srcHeight;
  // Runs after the shifts above, as it needs the final dx and l. For source 0 to 32 drawn at 90 on
  // a width of 100, r becomes 10; a destination beyond the edge puts r below l and is rejected
  // next.
  if (r - l + dx > destWidth) r = destWidth - dx + l;
  if (b - t + dy > destHeight) b = destHeight - dy + t;
  if (!(r > l && b > t)) return false;
  // The caller's values are written only on success, and the narrowing loses nothing: dx and dy
  // are 0 or the original values, and the source edges now lie within the source bitmap.
  destPt = TPoint{static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)};
  srcRect = TRect{static_cast<std::int32_t>(l), static_cast<std::int32_t>(t),
                  static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)};
  return true;
}

}  // namespace vt
