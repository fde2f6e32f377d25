// The bitmap every scene draws into and every picture is loaded into:
// 24- or 32-bit pixels in top-down rows, a grid of pattern cells, the
// picture loaders (TGA, JPEG, BMP; GIF opens only) and the compositing
// draws. Pixels are stored blue, green, red (, alpha); a 32-bit pixel read
// as a little-endian word is the raw value $AARRGGBB.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

#include "base/Colors.h"
#include "graphics/Rect.h"

namespace vt {

class TXarq;
class TStateVisitor;

enum TPixelFormat : std::uint8_t { pf24bit, pf32bit };

// The ordinal is also the first byte of a picture record in the archive.
enum TImageKind : std::uint8_t { ikBitmap = 0, ikTarga = 1, ikJPEG = 2, ikGIF = 3, ikAuto = 4 };

// Largest picture the loaders and SetSize accept: 16 Mi pixels, 65535 per
// side. Anything bigger is treated as damaged input ("Bitmap size out of range").
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 24;
inline constexpr std::int32_t kMaxBitmapSide = 65535;

// Result of LoadFromArchive when the record is missing or cannot be decoded.
inline constexpr std::int32_t kLoadFromArchiveFailed = -5;

// The pixel words of a bitmap. Sizing a store does not fill it: every
// store is filled by its owner right after sizing (white, or converted
// pixels), and large pictures need not be written twice.
template <typename T>
struct TNoFillAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TNoFillAllocator<U>;
  };
  TNoFillAllocator() = default;
  template <typename U>
  TNoFillAllocator(const TNoFillAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
};
using TPixelStore = std::vector<std::uint32_t, TNoFillAllocator<std::uint32_t>>;

class TBitmapEx {
 public:
  // 0 by 0, 32 bits per pixel, PatternWidth and PatternHeight 0.
  TBitmapEx() = default;
  // Shorthand for SetSize(width, height) after SetPixelFormat(format).
  TBitmapEx(std::int32_t width, std::int32_t height, TPixelFormat format = pf32bit);

  // ---- the base bitmap ----
  std::int32_t Width() const { return Width_; }
  std::int32_t Height() const { return Height_; }
  // Keep the pixel format and the pixels counted from the top-left corner;
  // new area is white (blue, green, red 255; alpha 255 in 32-bit bitmaps).
  // A negative size or one beyond the limits above raises vt::Exception.
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);
  void SetSize(std::int32_t width, std::int32_t height);
  // SetSize for a caller that writes every pixel next (the loaders): the
  // new store is not filled, so its values are unspecified until written.
  void SetSizeForOverwrite(std::int32_t width, std::int32_t height);

  TPixelFormat PixelFormat() const { return Format_; }
  // 24 -> 32 keeps the colours and gives every pixel alpha 0; 32 -> 24
  // drops the alpha byte.
  void SetPixelFormat(TPixelFormat format);
  void Ensure32Bit() { SetPixelFormat(pf32bit); }

  std::int32_t BytesPerPixel() const { return Format_ == pf32bit ? 4 : 3; }
  std::int32_t BytesPerLine() const { return Width_ * BytesPerPixel(); }

  // First byte of row y (0 = top); rows are BytesPerLine() apart. A row
  // outside the bitmap raises vt::Exception("Scan line index out of range").
  std::uint8_t* ScanLine(std::int32_t y);
  const std::uint8_t* ScanLine(std::int32_t y) const;
  // The same row as a span of BytesPerLine() bytes.
  std::span<std::uint8_t> Row(std::int32_t y);
  std::span<const std::uint8_t> Row(std::int32_t y) const;
  // Row y of a 32-bit bitmap as raw pixel values (Width() of them); raises
  // vt::Exception when the bitmap is not 32-bit.
  std::uint32_t* ScanLine32(std::int32_t y);
  const std::uint32_t* ScanLine32(std::int32_t y) const;
  std::span<std::uint32_t> Row32(std::int32_t y);
  std::span<const std::uint32_t> Row32(std::int32_t y) const;

  // Copies size, pixel format and pixels of source (not the pattern cells).
  void Assign(const TBitmapEx& source);
  // Takes over size, format and pixels of source, which is left empty.
  void Assign(TBitmapEx&& source) noexcept;
  // Size, pixel format, pattern cells and pixels, saved or restored for a
  // checkpoint of the show.
  void VisitState(TStateVisitor& state);

  // Canvas-style fill of a rectangle (clipped to the bitmap) with a
  // graphics-library colour; the pixels' alpha byte becomes 0.
  void FillRect(const TRect& rect, TColor color);

  // ---- pattern cells ----
  std::int32_t PatternWidth() const { return PatternWidth_; }
  std::int32_t PatternHeight() const { return PatternHeight_; }
  void SetPatternWidth(std::int32_t value) { PatternWidth_ = value; }
  void SetPatternHeight(std::int32_t value) { PatternHeight_ = value; }
  // (PatternWidth or Width when 0, PatternHeight or Height when 0).
  TPoint GetPatternSize() const;
  // Cell rectangle; cell numbers wrap around (columns x rows is cell 0).
  // When no whole cell fits (cell larger than the bitmap, empty bitmap,
  // negative cell size) the result is the empty rectangle (0, 0, 0, 0).
  TRect GetPatternRect(std::int32_t pattern) const;

  // Checked raw pixel access ($AARRGGBB) for tests and tools; raises
  // std::out_of_range outside the bitmap or when it is not 32-bit.
  std::uint32_t Pixels(std::int32_t x, std::int32_t y) const { return GetPixel(x, y); }
  std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const;
  void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t value);

  // Width, Height and PixelFormat of source, in that order; no pixels copied.
  void MatchSize(const TBitmapEx& source);
  void FlipVertical();
  void FlipHorizontal();

  // ---- loading ----
  // ".tga" -> ikTarga, ".jpg"/".jpeg" -> ikJPEG, ".gif" -> ikGIF, else ikBitmap
  // (extension from the last full stop, any letter case).
  static TImageKind DetectImageKind(std::string_view fileName);
  // File names go through ResolvePath (backslashes, letter case). Failures
  // raise vt::Exception with the loader's message; a missing file raises
  // "Cannot open file \"<name>\". <reason>".
  void LoadFromFileAs(std::string_view fileName, TImageKind kind);
  // bytes start at the stream's current position. ikAuto raises
  // "Could not autodetect bitmap type!"; ikGIF does nothing.
  void LoadFromStreamAs(std::span<const std::uint8_t> bytes, TImageKind kind);
  // Loads the picture record `name` (first byte the kind, then the file's
  // bytes). Returns 0, or -5 when the record is missing or the picture
  // cannot be decoded; never raises. A failed read leaves the bitmap as it was.
  std::int32_t LoadFromArchive(TXarq& archive, std::string_view name);
  // The decoding half of LoadFromArchive, for a record already in memory.
  std::int32_t LoadFromPictureRecord(std::span<const std::uint8_t> record);

  void LoadFromTargaStream(std::span<const std::uint8_t> bytes);
  void LoadFromTargaFile(std::string_view fileName);
  // Full-size 24-bit decode with libjpeg; errors raise "JPEG error #<n>".
  void LoadFromJPEGStream(std::span<const std::uint8_t> bytes);
  void LoadFromJPEGFile(std::string_view fileName);
  // Opens and closes the file (a missing file raises); loads nothing.
  void LoadFromGIFFile(std::string_view fileName);
  // Windows BMP: uncompressed 24 and 32 bits and 1, 4 or 8-bit palettes,
  // bottom-up and top-down (8-bit and palette pictures load as 24-bit,
  // 32-bit ones as 32-bit); damaged data raises "Bitmap image is not valid".
  void LoadFromBMPStream(std::span<const std::uint8_t> bytes);
  void LoadFromBMPFile(std::string_view fileName);

  // ---- compositing (this bitmap is the source; see BitmapDraw.cpp) ----
  // Alpha and weights are 0..255; colours are graphics-library values with
  // the alpha (opacity) in the top byte. The rectangle draws clip through
  // ClipRects, convert source then destination to 32 bits first and write
  // 0 into the destination's alpha byte.

  // Opaque copy of cell `pattern` to (x, y) of dest, clipped at dest's edges
  // (negative x, y included). All four bytes when both are 32-bit; no
  // conversion of either bitmap.
  void DrawToDC(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern);
  // Every pixel := value (raw $AARRGGBB); converts to 32 bits first.
  void Fill(std::uint32_t value);
  // Every pixel's alpha byte := alpha; converts to 32 bits first.
  void SetAlphaChannel(std::uint8_t alpha);

  void BlendRect(TBitmapEx& dest, TPoint destPt, TRect srcRect, std::uint8_t alpha);
  void DrawAlpha(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern,
                 std::uint8_t alpha);
  void BlendRectTinted(TBitmapEx& dest, TPoint destPt, TRect srcRect, TColor color);
  void DrawTinted(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern,
                  TColor color);
  // Tint running from color1 at the first row left after clipping towards color2.
  void BlendRectGradient(TBitmapEx& dest, TPoint destPt, TRect srcRect, TColor color1,
                         TColor color2);
  void DrawGradient(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern,
                    TColor color1, TColor color2);
  // Saturating additive draw.
  void AddRect(TBitmapEx& dest, TPoint destPt, TRect srcRect, std::uint8_t alpha);
  void DrawAdd(TBitmapEx& dest, std::int32_t x, std::int32_t y, std::int32_t pattern,
               std::uint8_t alpha);
  // Blends a raw pixel-order colour (its top byte the opacity) into pixel
  // (x, y) of this bitmap. Outside the bitmap nothing happens; a 24-bit
  // bitmap is converted to 32 bits first.
  void BlendPixel(std::int32_t x, std::int32_t y, std::uint32_t color);
  // Byte-wise interpolation, rounded half to even: t = 0 gives color1.
  static std::uint32_t LerpColor(std::uint32_t color1, std::uint32_t color2, double t);
  // 2 x 2 box average into dest, resized to (Width div 2, Height div 2)
  // when it differs; both bitmaps are brought to 32 bits first.
  void ShrinkHalf(TBitmapEx& dest);

 private:
  enum class TNewArea { naWhite, naUnfilled };
  void Reallocate(std::int32_t width, std::int32_t height, TPixelFormat format,
                  TNewArea area = TNewArea::naWhite);
  void CheckRow(std::int32_t y) const;
  std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(Store_.data()); }
  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(Store_.data()); }

  std::int32_t Width_ = 0;
  std::int32_t Height_ = 0;
  TPixelFormat Format_ = pf32bit;
  std::int32_t PatternWidth_ = 0;
  std::int32_t PatternHeight_ = 0;
  // 32-bit words keep 32-bit rows aligned; 24-bit rows are packed bytes.
  TPixelStore Store_;
};

// The clipping of the rectangle draws, on copies of the caller's values:
// shifts a negative destination into the source, cuts the source to both
// bitmaps. Returns false when nothing is left to draw.
bool ClipRects(TPoint& destPt, TRect& srcRect, std::int32_t srcWidth, std::int32_t srcHeight,
               std::int32_t destWidth, std::int32_t destHeight);

}  // namespace vt
