// FreeType rasterizing for the glyph pictures: one face at a size chosen
// by its capital height, glyphs scaled horizontally, slanted and thickened
// as a style asks, rendered as 8-bit coverage into a cell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt {

// Ink extent of a glyph in pixels: x to the right of the pen, y upwards
// from the baseline (FreeType's outline space).
struct TInkBox {
  double Left = 0, Right = 0, Bottom = 0, Top = 0;
  bool Empty = true;
  double Width() const { return Right - Left; }
};

struct TGlyphShape {
  double ScaleX = 1.0;      // horizontal scale applied after hinting
  double Slant = 0.0;       // x shift per unit of height (0.2 = about 11 degrees)
  double Embolden = 0.0;    // extra stroke width in pixels
};

// 8-bit coverage, rows top-down.
struct TCoverage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint8_t> Values;
};

class TGlyphRasterizer {
 public:
  // Opens the font file; raises vt::Exception naming the file when it is
  // missing or not a font FreeType reads. The size makes the capital H
  // exactly capHeight pixels tall.
  TGlyphRasterizer(const std::string& fontPath, double capHeight);
  ~TGlyphRasterizer();
  TGlyphRasterizer(const TGlyphRasterizer&) = delete;
  TGlyphRasterizer& operator=(const TGlyphRasterizer&) = delete;

  // Raises vt::Exception when the font has no glyph for the code.
  void RequireGlyph(std::uint32_t code) const;
  TInkBox Measure(std::uint32_t code, const TGlyphShape& shape) const;
  // Renders the glyph into a cellWidth x cellHeight coverage map with its
  // ink box's left edge at inkLeft and its baseline at row baselineRow
  // (both in cell pixels, from the cell's top-left corner).
  TCoverage Render(std::uint32_t code, const TGlyphShape& shape, double inkLeft, double baselineRow,
                   std::int32_t cellWidth, std::int32_t cellHeight) const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl_;
};

}  // namespace vt
