// Text drawn with glyphs cut from a picture: glyph g is pattern cell g of
// the picture and stands for character FirstChar + g; after each glyph the
// pen advances by that glyph's own width from the metric table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/Colors.h"

namespace vt {

class TBitmapEx;

struct TGlyphMetric {
  std::int32_t Width = 0;   // advance in pixels
  std::int32_t Height = 0;  // carried, not used for drawing
};

class TBitmapFont {
 public:
  TBitmapFont() = default;

  // The glyph picture; not owned (nullptr: the font draws nothing).
  TBitmapEx* Image() const { return Image_; }
  void SetImage(TBitmapEx* value) { Image_ = value; }
  std::span<const TGlyphMetric> Metrics() const { return Metrics_; }
  std::uint8_t FirstChar() const { return FirstChar_; }
  void SetFirstChar(std::uint8_t value) { FirstChar_ = value; }
  std::int32_t CharCount() const { return static_cast<std::int32_t>(Metrics_.size()); }
  // A negative count becomes 0; new entries are zero.
  void SetCharCount(std::int32_t value);
  std::int32_t CellWidth() const { return CellWidth_; }
  void SetCellWidth(std::int32_t value) { CellWidth_ = value; }
  std::int32_t CellHeight() const { return CellHeight_; }
  void SetCellHeight(std::int32_t value) { CellHeight_ = value; }
  std::int32_t Spacing() const { return Spacing_; }
  void SetSpacing(std::int32_t value) { Spacing_ = value; }

  // SetCharCount(count), then copies the first count entries of table
  // (entries beyond the table's end stay zero).
  void SetMetrics(std::span<const TGlyphMetric> table, std::int32_t count);
  void SetMetrics(std::span<const TGlyphMetric> table) {
    SetMetrics(table, static_cast<std::int32_t>(table.size()));
  }

  // Applies CellWidth/CellHeight (when not 0) as the picture's pattern size
  // and converts the picture to 32 bits.
  void PrepareImage();

  // One-colour text; color is a graphics-library colour with alpha on top.
  void TextOut(std::string_view text, TBitmapEx& dest, std::int32_t x, std::int32_t y,
               TColor color);
  // Each glyph tinted from color1 at its top row towards color2.
  void TextOutGradient(std::string_view text, TBitmapEx& dest, std::int32_t x, std::int32_t y,
                       TColor color1, TColor color2);

 private:
  template <typename DrawGlyph>
  void Run(std::string_view text, std::int32_t x, DrawGlyph&& draw);

  TBitmapEx* Image_ = nullptr;
  std::vector<TGlyphMetric> Metrics_;
  std::uint8_t FirstChar_ = 32;
  std::int32_t CellWidth_ = 0;
  std::int32_t CellHeight_ = 0;
  std::int32_t Spacing_ = 0;
};

// The show's five glyph pictures: 94 glyphs each for the codes 32 to 125.
inline constexpr std::int32_t kFontGlyphCount = 94;
using TFontMetrics = std::array<TGlyphMetric, kFontGlyphCount>;

extern const TFontMetrics kFont0Metrics;      // "gfx\font0.tga", cell 22 x 24
extern const TFontMetrics kFont0AMetrics;     // "gfx\font0A.tga", cell 28 x 31
extern const TFontMetrics kFont1Metrics;      // "gfx\Font1.tga", cell 20 x 26
extern const TFontMetrics kFont2AMetrics;     // "gfx\font2A.tga", cell 31 x 36
extern const TFontMetrics kFontOrbitMetrics;  // "gfx\FontOrbit.tga", cell 36 x 41

// Picture, cell size and table of one of the five fonts, for set-up code.
struct TFontAsset {
  const char* FileName;
  std::int32_t CellWidth;
  std::int32_t CellHeight;
  const TFontMetrics* Metrics;
};
extern const TFontAsset kFont0;
extern const TFontAsset kFont0A;
extern const TFontAsset kFont1;
extern const TFontAsset kFont2A;
extern const TFontAsset kFontOrbit;

}  // namespace vt
