// The five glyph pictures as the scenes load them: size, 32 bits, white
// ink in alpha, every glyph of codes 33..125 inked inside its cell and
// within the advance the show sets it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "assets/AssetFiles.h"
#include "fontgen/GlyphLayout.h"
#include "graphics/BitmapFont.h"

namespace vt {
namespace {

using namespace test;

struct TFontCase {
  const char* SceneName;  // as a scene writes it
  const TFontSpec* Font;
};

const TFontCase kFontCases[] = {
    {"gfx\\font0.tga", &kFont0},
    {"gfx\\font0A.tga", &kFont0A},
    {"gfx\\Font0A.tga", &kFont0A},  // the title scene's spelling
    {"gfx\\Font1.tga", &kFont1},
    {"gfx\\font2A.tga", &kFont2A},
    {"gfx\\FontOrbit.tga", &kFontOrbit},
};

class FontPictureTest : public ::testing::TestWithParam<TFontCase> {};

TEST_P(FontPictureTest, EveryGlyphIsInkedWithinItsCellAndAdvance) {
  const TFontCase& c = GetParam();
  const TFontSpec& pictureSpec = *c.Font;
  TBitmapEx picture = LoadShowPicture(c.SceneName);
  ASSERT_EQ(picture.PixelFormat(), pf32bit);
  ASSERT_EQ(picture.Width(), kGlyphColumns * pictureSpec.CellWidth);
  ASSERT_EQ(picture.Height(), kGlyphRows * pictureSpec.CellHeight);
  // As the font sets its picture up.
  picture.SetPatternWidth(pictureSpec.CellWidth);
  picture.SetPatternHeight(pictureSpec.CellHeight);

  for (int g = 0; g < kFontGlyphCount; ++g) {
    const int code = kFirstGlyphCode + g;
    const TRect cell = picture.GetPatternRect(g);
    ASSERT_EQ(cell.Width(), pictureSpec.CellWidth);
    int solid = 0, left = pictureSpec.CellWidth, right = -1;
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x) {
        const std::uint32_t p = picture.GetPixel(x, y);
        if ((p >> 24) == 0) continue;
        ASSERT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << "ink is not white at " << x << "," << y;
        if ((p >> 24) >= 128) ++solid;
        left = std::min(left, x - cell.Left);
        right = std::max(right, x - cell.Left);
      }
    const int advance = GlyphAdvance(pictureSpec, g);
    if (code == ' ') {
      EXPECT_EQ(right, -1) << "the space has ink";
      continue;
    }
    EXPECT_GE(solid, 3) << "glyph '" << static_cast<char>(code) << "' has no real ink";
    // Shaped to the advance: ink starts inside it and ends by its end (one
    // pixel of anti-aliased fringe allowed), so set text never collides.
    EXPECT_GE(left, 0);
    EXPECT_LE(right, advance) << "glyph '" << static_cast<char>(code) << "' spills past its advance";
    if (std::isalnum(code)) {
      EXPECT_GE(right - left + 1, advance / 2) << "glyph '" << static_cast<char>(code) << "' is too narrow";
    }
  }
  // The two cells after the last glyph are empty.
  for (int g = kFontGlyphCount; g < kGlyphColumns * kGlyphRows; ++g) {
    const TRect cell = picture.GetPatternRect(g);
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x) ASSERT_EQ(picture.GetPixel(x, y) >> 24, 0u);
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
