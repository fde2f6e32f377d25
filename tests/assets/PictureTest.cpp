// The generated pictures as the scenes load them: sizes that fill their
// places in the 80 x 50 frame, alpha where the scenes blend or tint,
// textures seamless in longitude and second textures unlike the first,
// and every TGA kind the loader reads in use across the set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "assets/AssetFiles.h"
#include "fontgen/GlyphLayout.h"
#include "picturegen/PictureList.h"

namespace vt {
namespace {

using namespace test;

std::uint8_t Channel(std::uint32_t p, int c) { return static_cast<std::uint8_t>(p >> (8 * c)); }

// Mean difference of the colour bytes of two columns.
double ColumnDifference(const TBitmapEx& b, int x0, int x1) {
  double sum = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int c = 0; c < 3; ++c)
      sum += std::abs(Channel(b.GetPixel(x0, y), c) - Channel(b.GetPixel(x1, y), c));
  return sum / (3.0 * b.Height());
}

TBitmapEx Load32(const std::string& sceneName) {
  TBitmapEx b = LoadShowPicture(sceneName);
  b.Ensure32Bit();
  return b;
}

struct TSizeCase {
  const char* SceneName;
  int MinWidth, MinHeight;  // what its place in the frame needs
  bool NeedsAlpha;          // drawn with a blend or tint that uses the picture's alpha
};

const TSizeCase kSizeCases[] = {
    {"gfx\\iniTop.tga", 80, 8, true},       // tinted at row 6, slides to column 0
    {"gfx\\iniBottom.tga", 80, 8, true},    // tinted at row 38
    {"gfx\\test1.tga", 92, 46, false},      // 46-pixel planet: 2 x 46 columns make one turn
    {"gfx\\test2.tga", 92, 46, false},
    {"gfx\\clouds1.tga", 100, 50, false},   // 50-pixel cloud shell
    {"gfx\\clouds2.tga", 100, 50, false},
    {"gfx\\Nardun.tga", 45, 50, true},      // blended at column 35: columns 35..79
    {"gfx\\Kelvaspin.tga", 65, 50, false},  // copied at (15, 0): columns 15..79
    {"gfx\\Tavik2.tga", 85, 50, true},      // blended at (-5, 0): picture columns 5..84
};

class PictureSizeTest : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(PictureSizeTest, LoadsAtTheSizeItsPlaceNeeds) {
  const TSizeCase& c = GetParam();
  TBitmapEx b = LoadShowPicture(c.SceneName);
  EXPECT_GE(b.Width(), c.MinWidth);
  EXPECT_GE(b.Height(), c.MinHeight);
  if (!c.NeedsAlpha) return;
  ASSERT_EQ(b.PixelFormat(), pf32bit) << "a blended picture needs its alpha channel";
  int opaque = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) opaque += (b.GetPixel(x, y) >> 24) == 255;
  EXPECT_GT(opaque, b.Width() * b.Height() / 5) << "the picture would be all but invisible";
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& p) {
                           std::string n = p.param.SceneName + 4;
                           return n.substr(0, n.find('.'));
                         });

TEST(BannerTest, WhiteShapesOnTransparency) {
  for (const char* name : {"gfx\\iniTop.tga", "gfx\\iniBottom.tga"}) {
    const TBitmapEx b = LoadShowPicture(name);
    int clear = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const std::uint32_t p = b.GetPixel(x, y);
        if ((p >> 24) == 0) {
          ++clear;
        } else {
          EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << name << " tints need white ink";
        }
      }
    EXPECT_GT(clear, b.Width() * b.Height() / 5) << name << " is a solid block, not a shape";
  }
}

TEST(TextureTest, SeamlessInLongitudeAndTheSecondTexturesDiffer) {
  const std::pair<const char*, const char*> pairs[] = {{"gfx\\test1.tga", "gfx\\test2.tga"},
                                                       {"gfx\\clouds1.tga", "gfx\\clouds2.tga"}};
  for (const auto& [first, second] : pairs) {
    const TBitmapEx a = Load32(first), b = Load32(second);
    // The blends of the second cloud scene draw one texture over the other.
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (const TBitmapEx* t : {&a, &b}) {
      double inside = 0;
      for (int x = 0; x + 1 < t->Width(); ++x) inside += ColumnDifference(*t, x, x + 1);
      inside /= t->Width() - 1;
      // The wrap from the last column to the first is no harder an edge
      // than any other pair of neighbours.
      EXPECT_LE(ColumnDifference(*t, t->Width() - 1, 0), 1.4 * inside + 2.0) << first;
    }
    double diff = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        for (int c = 0; c < 3; ++c) diff += std::abs(Channel(a.GetPixel(x, y), c) - Channel(b.GetPixel(x, y), c));
    EXPECT_GT(diff / (3.0 * a.Width() * a.Height()), 30.0) << first << " and " << second << " look alike";
  }
}

TEST(TextureTest, CloudsAreBrightOnBlackForTheAdditiveDraw) {
  for (const char* name : {"gfx\\clouds1.tga", "gfx\\clouds2.tga"}) {
    const TBitmapEx b = Load32(name);
    int dark = 0, bright = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const std::uint32_t p = b.GetPixel(x, y);
        const int level = std::max({Channel(p, 0), Channel(p, 1), Channel(p, 2)});
        dark += level < 16;
        bright += level > 200;
      }
    const int n = b.Width() * b.Height();
    EXPECT_GT(dark, n / 5) << name;
    EXPECT_GT(bright, n / 20) << name;
  }
}

TEST(TargaKindTest, EveryKindTheLoaderReadsIsUsed) {
  std::set<std::pair<int, int>> kinds;
  std::set<bool> orders;
  auto note = [&](std::string_view file) {
    const TTargaHeader h = ReadTargaHeader(ShowDir() + "/gfx/" + std::string(file));
    kinds.insert({h.ImageType, h.Depth});
    orders.insert(h.TopDown);
  };
  for (const TPictureInfo& p : kPictureList) note(p.FileName);
  for (const TFontAsset* f : kAllFonts) note(PictureFileName(*f));
  const std::set<std::pair<int, int>> all = {{2, 24}, {2, 32}, {10, 24}, {10, 32}};
  EXPECT_EQ(kinds, all);
  EXPECT_EQ(orders.size(), 2u);
}

}  // namespace
}  // namespace vt
