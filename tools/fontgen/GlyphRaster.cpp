// TGlyphRasterizer on FreeType: light hinting at the chosen size (it keeps
// baselines and cap heights on whole pixels), then the style's transform.
#include "fontgen/GlyphRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <cmath>
#include <cstring>

#include "base/Exception.h"

namespace vt {

namespace {

FT_Fixed ToFixed(double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); }
FT_Pos To26Dot6(double v) { return static_cast<FT_Pos>(std::lround(v * 64.0)); }

}  // namespace

struct TGlyphRasterizer::TImpl {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
  std::string Path;

  ~TImpl() {
    if (Face) FT_Done_Face(Face);
    if (Library) FT_Done_FreeType(Library);
  }

  // Loads the glyph with the shape's transform and thickening; the outline
  // stays in the face's glyph slot.
  FT_Outline& Load(std::uint32_t code, const TGlyphShape& shape) const {
    FT_Matrix m;
    m.xx = ToFixed(shape.ScaleX);
    m.xy = ToFixed(shape.Slant);
    m.yx = 0;
    m.yy = ToFixed(1.0);
    FT_Set_Transform(Face, &m, nullptr);
    const FT_Error err = FT_Load_Char(Face, code, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP);
    if (err != 0 || Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
      throw Exception("Cannot load glyph " + std::to_string(code) + " of \"" + Path + "\"");
    FT_Outline& outline = Face->glyph->outline;
    if (shape.Embolden > 0.0 && outline.n_points > 0) {
      const FT_Pos s = To26Dot6(shape.Embolden);
      FT_Outline_EmboldenXY(&outline, s, s);
      // Emboldening grows the outline up and to the right; move it back by
      // half so the strokes thicken evenly about their centre lines.
      FT_Outline_Translate(&outline, -s / 2, -s / 2);
    }
    return outline;
  }
};

TGlyphRasterizer::TGlyphRasterizer(const std::string& fontPath, double capHeight)
    : Impl_(std::make_unique<TImpl>()) {
  Impl_->Path = fontPath;
  if (FT_Init_FreeType(&Impl_->Library) != 0) throw Exception("Cannot start FreeType");
  if (FT_New_Face(Impl_->Library, fontPath.c_str(), 0, &Impl_->Face) != 0)
    throw Exception("Cannot open the font \"" + fontPath +
                    "\" (install the Debian font packages listed in scripts/packages.txt)");
  // Size from the unscaled capital H so every font gets the asked cap height.
  if (FT_Load_Char(Impl_->Face, 'H', FT_LOAD_NO_SCALE) != 0)
    throw Exception("The font \"" + fontPath + "\" has no capital H");
  FT_BBox box;
  FT_Outline_Get_CBox(&Impl_->Face->glyph->outline, &box);
  if (box.yMax <= 0) throw Exception("The font \"" + fontPath + "\" has an empty capital H");
  const double ppem = capHeight * Impl_->Face->units_per_EM / static_cast<double>(box.yMax);
  if (FT_Set_Char_Size(Impl_->Face, 0, To26Dot6(ppem), 72, 72) != 0)
    throw Exception("Cannot size the font \"" + fontPath + "\"");
}

TGlyphRasterizer::~TGlyphRasterizer() = default;

void TGlyphRasterizer::RequireGlyph(std::uint32_t code) const {
  if (FT_Get_Char_Index(Impl_->Face, code) == 0)
    throw Exception("The font \"" + Impl_->Path + "\" has no glyph for code " + std::to_string(code));
}

TInkBox TGlyphRasterizer::Measure(std::uint32_t code, const TGlyphShape& shape) const {
  FT_Outline& outline = Impl_->Load(code, shape);
  TInkBox ink;
  if (outline.n_points == 0) return ink;
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  ink.Left = box.xMin / 64.0;
  ink.Right = box.xMax / 64.0;
  ink.Bottom = box.yMin / 64.0;
  ink.Top = box.yMax / 64.0;
  ink.Empty = false;
  return ink;
}

TCoverage TGlyphRasterizer::Render(std::uint32_t code, const TGlyphShape& shape, double inkLeft,
                                   double baselineRow, std::int32_t cellWidth,
                                   std::int32_t cellHeight) const {
  TCoverage cov;
  cov.Width = cellWidth;
  cov.Height = cellHeight;
  cov.Values.assign(static_cast<std::size_t>(cellWidth) * static_cast<std::size_t>(cellHeight), 0);
  FT_Outline& outline = Impl_->Load(code, shape);
  if (outline.n_points == 0) return cov;
  FT_BBox box;
  FT_Outline_Get_BBox(&outline, &box);
  // The bitmap's origin is its bottom-left corner: put the ink's left edge
  // at inkLeft and the baseline baselineRow rows below the top.
  FT_Outline_Translate(&outline, To26Dot6(inkLeft) - box.xMin, To26Dot6(cellHeight - baselineRow));

  FT_Bitmap bitmap;
  std::memset(&bitmap, 0, sizeof bitmap);
  bitmap.rows = static_cast<unsigned>(cellHeight);
  bitmap.width = static_cast<unsigned>(cellWidth);
  bitmap.pitch = cellWidth;
  bitmap.buffer = cov.Values.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (FT_Outline_Get_Bitmap(Impl_->Library, &outline, &bitmap) != 0)
    throw Exception("Cannot render glyph " + std::to_string(code) + " of \"" + Impl_->Path + "\"");
  return cov;
}

}  // namespace vt
