// fontgen: writes the five glyph pictures of the show into a folder.
//   fontgen OUTDIR [--report]
// Each picture holds 94 glyphs (codes 32..125) in cells of 16 a row, white
// with the ink coverage in alpha, over a dark halo where the style has one;
// every glyph is scaled to fit its advance.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "common/Targa.h"
#include "fontgen/FontStyles.h"
#include "fontgen/GlyphHalo.h"
#include "fontgen/GlyphRaster.h"

namespace vt {
namespace {

// Stretching a narrow glyph wider than its design reads badly; squeezing is fine.
double MaxStretch(std::uint32_t code) { return std::isalnum(static_cast<int>(code)) ? 1.25 : 1.0; }

// Picks the horizontal scale that makes the ink exactly `target` wide (the
// width grows linearly with the scale), within the stretch limit.
double FitScale(const TGlyphRasterizer& raster, std::uint32_t code, TGlyphShape shape,
                double target) {
  shape.ScaleX = 1.0;
  const double w1 = raster.Measure(code, shape).Width();
  shape.ScaleX = 0.5;
  const double wHalf = raster.Measure(code, shape).Width();
  const double slope = (w1 - wHalf) / 0.5;
  if (slope <= 1e-6) return 1.0;
  const double scale = 1.0 + (target - w1) / slope;
  return std::fmax(0.2, std::fmin(scale, MaxStretch(code)));
}

// The glyph picture's layout encoding per file, so both TGA kinds and both
// row orders are in use across the set.
TTargaOptions OptionsFor(std::size_t index) {
  static const TTargaOptions kKinds[] = {
      {teRunLength, td32Bit, toBottomUp, ""},
      {teUncompressed, td32Bit, toTopDown, ""},
      {teRunLength, td32Bit, toTopDown, ""},
      {teUncompressed, td32Bit, toBottomUp, ""},
      {teRunLength, td32Bit, toBottomUp, ""},
  };
  return kKinds[index];
}

TPicture BuildFont(const TFontStyle& style, bool report) {
  const TFontAsset& m = *style.Font;
  TGlyphRasterizer raster(std::string(style.FontPath), style.CapHeight);
  TPicture picture(kGlyphColumns * m.CellWidth, kGlyphRows * m.CellHeight, 0x00FFFFFFu);
  const double baseline = style.CapTop + style.CapHeight;
  const THalo halo{style.HaloWidth, style.HaloOpacity};
  std::vector<std::uint32_t> cell(static_cast<std::size_t>(m.CellWidth * m.CellHeight));

  for (int g = 1; g < kFontGlyphCount; ++g) {  // glyph 0 is the space: no ink
    const auto code = static_cast<std::uint32_t>(kFirstGlyphCode + g);
    std::uint32_t source = code;
    if (style.CapitalsOnly && std::islower(static_cast<int>(code)))
      source = static_cast<std::uint32_t>(std::toupper(static_cast<int>(code)));
    raster.RequireGlyph(source);

    const double advance = GlyphAdvance(m, g);
    const double target = std::fmax(1.0, advance - style.GapLeft - style.GapRight);
    TGlyphShape shape{1.0, style.Slant, style.Embolden};
    shape.ScaleX = FitScale(raster, source, shape, target);
    const TInkBox ink = raster.Measure(source, shape);
    // Centre what is narrower than the slot; start on a whole pixel so
    // left stems stay crisp.
    const double left = std::round(style.GapLeft + (target - ink.Width()) / 2.0);
    // A glyph reaching past the cell's top or bottom (a long bar, an
    // underscore) moves in by whole pixels rather than being cut.
    double glyphBaseline = baseline;
    if (glyphBaseline - ink.Bottom > m.CellHeight)
      glyphBaseline -= std::ceil(glyphBaseline - ink.Bottom - m.CellHeight);
    if (glyphBaseline - ink.Top < 0) glyphBaseline += std::ceil(ink.Top - glyphBaseline);
    const TCoverage cov = raster.Render(source, shape, left, glyphBaseline, m.CellWidth, m.CellHeight);

    const int cellX = (g % kGlyphColumns) * m.CellWidth;
    const int cellY = (g / kGlyphColumns) * m.CellHeight;
    PaintCell(cov, halo, cell);
    for (int y = 0; y < m.CellHeight; ++y)
      for (int x = 0; x < m.CellWidth; ++x)
        picture.At(cellX + x, cellY + y) = cell[static_cast<std::size_t>(y * m.CellWidth + x)];

    if (report) {
      const double top = glyphBaseline - ink.Top;
      const double bottom = glyphBaseline - ink.Bottom;
      const bool clipped = top < 0 || bottom > m.CellHeight || left + ink.Width() > m.CellWidth;
      std::printf("%s '%c' adv %2.0f ink %5.1f..%5.1f rows %5.1f..%5.1f scale %.2f%s\n",
                  std::string(PictureFileName(m)).c_str(), static_cast<char>(code), advance, left,
                  left + ink.Width(), top, bottom, shape.ScaleX, clipped ? "  CLIPPED" : "");
    }
  }
  return picture;
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fontgen OUTDIR [--report]\n");
    return 2;
  }
  const std::string outDir = argv[1];
  const bool report = argc > 2 && std::strcmp(argv[2], "--report") == 0;
  for (std::size_t i = 0; i < kFontStyles.size(); ++i) {
    const TFontStyle& style = kFontStyles[i];
    const TPicture picture = BuildFont(style, report);
    WriteTargaFile(outDir + "/" + std::string(PictureFileName(*style.Font)), picture, OptionsFor(i));
  }
  return 0;
}

}  // namespace
}  // namespace vt

int main(int argc, char** argv) {
  try {
    return vt::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
}
