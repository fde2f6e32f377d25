// The five glyph pictures as the scenes load them: size, 32 bits, every
// glyph of codes 33..125 inked inside its cell and within the advance the
// show sets it with, white ink (grey x alpha the coverage) over a dark
// halo of one pixel in the two fonts the author cards swirl, and nothing
// but white ink in the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "fontgen/GlyphLayout.h"
#include "graphics/BitmapFont.h"

namespace vt {
namespace {

using namespace test;

struct TFontCase {
  const char* SceneName;  // as a scene writes it
  const TFontAsset* Font;
  double HaloOpacity;  // the halo's alpha next to full ink; 0: no halo
};

const TFontCase kFontCases[] = {
    {"gfx\\font0.tga", &kFont0, 0.5},
    {"gfx\\font0A.tga", &kFont0A, 0.0},
    {"gfx\\Font0A.tga", &kFont0A, 0.0},  // the title scene's spelling
    {"gfx\\Font1.tga", &kFont1, 0.0},
    {"gfx\\font2A.tga", &kFont2A, 0.5},
    {"gfx\\FontOrbit.tga", &kFontOrbit, 0.0},
};

// One glyph cell as stored: alpha and grey per pixel, and the coverage
// they carry (grey x alpha / 255).
struct TCell {
  int Width = 0, Height = 0;
  std::vector<int> Alpha, Grey, Coverage;

  int At(const std::vector<int>& v, int x, int y) const { return v[static_cast<std::size_t>(y * Width + x)]; }
  // The largest coverage in the 3 x 3 square around (x, y), inside the cell.
  int CoverageNear(int x, int y) const {
    int best = 0;
    for (int yy = std::max(0, y - 1); yy <= std::min(Height - 1, y + 1); ++yy)
      for (int xx = std::max(0, x - 1); xx <= std::min(Width - 1, x + 1); ++xx)
        best = std::max(best, At(Coverage, xx, yy));
    return best;
  }
};

class FontPictureTest : public ::testing::TestWithParam<TFontCase> {
 protected:
  void SetUp() override {
    const TFontAsset& asset = *GetParam().Font;
    Picture_ = LoadShowPicture(GetParam().SceneName);
    ASSERT_EQ(Picture_.PixelFormat(), pf32bit);
    ASSERT_EQ(Picture_.Width(), kGlyphColumns * asset.CellWidth);
    ASSERT_EQ(Picture_.Height(), kGlyphRows * asset.CellHeight);
    // As the font sets its picture up.
    Picture_.SetPatternWidth(asset.CellWidth);
    Picture_.SetPatternHeight(asset.CellHeight);
  }

  // Reads glyph g's cell; every pixel grey (red = green = blue) and every
  // transparent one transparent white.
  TCell ReadCell(int g) const {
    const TRect r = Picture_.GetPatternRect(g);
    TCell c;
    c.Width = r.Width();
    c.Height = r.Height();
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const std::uint32_t p = Picture_.GetPixel(x, y);
        const int alpha = static_cast<int>(p >> 24), grey = static_cast<int>(p & 0xFF);
        EXPECT_EQ(p & 0x00FFFFFFu, 0x010101u * static_cast<std::uint32_t>(grey)) << "not grey at " << x << "," << y;
        if (alpha == 0) {
          EXPECT_EQ(p, 0x00FFFFFFu) << "transparent but not white at " << x << "," << y;
        }
        c.Alpha.push_back(alpha);
        c.Grey.push_back(grey);
        c.Coverage.push_back(static_cast<int>(std::lround(grey * alpha / 255.0)));
      }
    return c;
  }

  TBitmapEx Picture_;
};

TEST_P(FontPictureTest, EveryGlyphIsInkedWithinItsCellAndAdvance) {
  const TFontAsset& asset = *GetParam().Font;
  for (int g = 0; g < kFontGlyphCount; ++g) {
    const int code = kFirstGlyphCode + g;
    const TCell cell = ReadCell(g);
    ASSERT_EQ(cell.Width, asset.CellWidth);
    int solid = 0, inkLeft = cell.Width, inkRight = -1, paintRight = -1;
    for (int y = 0; y < cell.Height; ++y)
      for (int x = 0; x < cell.Width; ++x) {
        if (cell.At(cell.Alpha, x, y) > 0) paintRight = std::max(paintRight, x);
        const int cov = cell.At(cell.Coverage, x, y);
        if (cov == 0) continue;
        if (cov >= 128) ++solid;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
    const int advance = GlyphAdvance(asset, g);
    if (code == ' ') {
      EXPECT_EQ(paintRight, -1) << "the space is drawn";
      continue;
    }
    EXPECT_GE(solid, 3) << "glyph '" << static_cast<char>(code) << "' has no real ink";
    // Shaped to the advance: ink starts inside it and ends by its end (one
    // pixel of anti-aliased fringe allowed), so set text never collides;
    // the halo stays inside the advance too.
    EXPECT_LE(inkRight, advance) << "glyph '" << static_cast<char>(code) << "' spills past its advance";
    if (GetParam().HaloOpacity > 0) {
      EXPECT_LT(paintRight, advance) << "glyph '" << static_cast<char>(code) << "': halo past its advance";
    }
    if (std::isalnum(code)) {
      EXPECT_GE(inkRight - inkLeft + 1, advance / 2) << "glyph '" << static_cast<char>(code) << "' is too narrow";
    }
  }
  // The two cells after the last glyph are empty.
  for (int g = kFontGlyphCount; g < kGlyphColumns * kGlyphRows; ++g) {
    const TCell cell = ReadCell(g);
    EXPECT_EQ(*std::max_element(cell.Alpha.begin(), cell.Alpha.end()), 0) << "cell " << g;
  }
}

// Alpha is the coverage a = cov / 255 over the halo h = HaloOpacity x the
// largest coverage within one pixel: A = a + h (1 - a), one level of
// rounding allowed. Without a halo that is white ink of alpha cov; with
// one, dark pixels lie only within one pixel of ink.
TEST_P(FontPictureTest, InkIsWhiteOverAHaloOfOnePixel) {
  const double opacity = GetParam().HaloOpacity;
  int haloPixels = 0;
  for (int g = 0; g < kFontGlyphCount; ++g) {
    const TCell cell = ReadCell(g);
    for (int y = 0; y < cell.Height; ++y)
      for (int x = 0; x < cell.Width; ++x) {
        const int alpha = cell.At(cell.Alpha, x, y);
        if (alpha == 0) continue;
        const int near = cell.CoverageNear(x, y);
        const double a = cell.At(cell.Coverage, x, y) / 255.0;
        const double h = opacity * near / 255.0;
        EXPECT_NEAR(alpha, 255.0 * (a + h * (1 - a)), 1.5)
            << "glyph '" << static_cast<char>(kFirstGlyphCode + g) << "' at " << x << "," << y;
        if (cell.At(cell.Grey, x, y) < 255) {
          EXPECT_GT(near, 0) << "dark pixel away from ink: glyph " << g << " at " << x << "," << y;
          ++haloPixels;
        }
      }
  }
  if (opacity > 0) {
    EXPECT_GT(haloPixels, 100);
  } else {
    EXPECT_EQ(haloPixels, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(AllFonts, FontPictureTest, ::testing::ValuesIn(kFontCases),
                         [](const auto& p) {
                           std::string n = p.param.SceneName + 4;  // after "gfx\"
                           n.erase(n.find('.'));
                           return n + "_" + std::to_string(p.index);
                         });

}  // namespace
}  // namespace vt
