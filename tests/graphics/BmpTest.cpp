// BMP reading: the depths and row orders a base bitmap loads, and damaged
// files that must raise without allocating or reading past the data.
#include <gtest/gtest.h>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/ImageBytes.h"

namespace vt {
namespace {

using namespace test;

// Each depth is written bottom-up and top-down and must load to the same six pixels, so a reader
// that ignores the row order swaps the two halves of the expected list.
TEST(BmpTest, TrueColourAndPalettePicturesInBothRowOrders) {
  // 3 x 2: top row red green blue, bottom row white yellow black.
  const std::vector<std::uint32_t> want = {kRed, kGreen, kBlue, kWhite, kYellow, kBlack};
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFF00};
  struct TCase {
    const char* Name;
    std::uint16_t Bits;
    std::vector<TBytes> Rows;
    std::vector<std::uint32_t> Palette;
    TPixelFormat Format;
  };
  // Palette rows hold indices, not colours. At 4 bits the high nibble is the left pixel: 0x12,
  // 0x30 gives 1, 2, 3 (red, green, blue) and a spare nibble that pads the byte.
  const TCase cases[] = {
      {"24-bit", 24, {TargaPixels({kRed, kGreen, kBlue}, 3), TargaPixels({kWhite, kYellow, kBlack}, 3)}, {}, pf24bit},
      {"32-bit", 32, {TargaPixels({kRed, kGreen, kBlue}, 4), TargaPixels({kWhite, kYellow, kBlack}, 4)}, {}, pf32bit},
      {"8-bit", 8, {{1, 2, 3}, {4, 5, 0}}, palette, pf24bit},
      {"4-bit", 4, {{0x12, 0x30}, {0x45, 0x00}}, palette, pf24bit},
  };
  for (const TCase& c : cases) {
    for (const bool topDown : {false, true}) {
      TBitmapEx b;
      b.LoadFromBMPStream(MakeBmp(3, 2, c.Bits, c.Rows, topDown, c.Palette));
      ASSERT_EQ(b.Width(), 3) << c.Name;
      ASSERT_EQ(b.Height(), 2);
      // The loaded format has to be checked before the conversion below replaces it; palette
      // pictures are expected to load as 24-bit.
      EXPECT_EQ(b.PixelFormat(), c.Format) << c.Name;
      b.SetPixelFormat(pf32bit);
      // Only the 32-bit file carries alpha. The other depths gain an alpha of 0 on conversion, so
      // the expected colours drop their top byte.
      const std::uint32_t mask = c.Format == pf32bit ? 0xFFFFFFFFu : 0x00FFFFFFu;
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.GetPixel(i % 3, i / 3), want[i] & mask) << c.Name << (topDown ? " top-down" : "") << " " << i;
    }
  }
}

TEST(BmpTest, OneBitPictureAndIndicesBeyondAShortPalette) {
  TBitmapEx b;
  // The highest bit is the leftmost pixel: 0xA0 lights columns 0 and 2, and the second bit of 0x40
  // lights column 9. The last six bits lie beyond the width.
  b.LoadFromBMPStream(MakeBmp(10, 1, 1, {{0xA0, 0x40}}, false, {0x000000, 0x00FF00}));
  const std::uint32_t bits[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  b.SetPixelFormat(pf32bit);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(b.GetPixel(x, 0), bits[x] ? 0x0000FF00u : 0u) << x;

  TBitmapEx c;  // index 7 with a two-entry palette shows black
  c.LoadFromBMPStream(MakeBmp(2, 1, 8, {{1, 7}}, false, {0x000000, 0xFFFFFF}));
  c.SetPixelFormat(pf32bit);
  EXPECT_EQ(c.GetPixel(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(c.GetPixel(1, 0), 0u);
}

TEST(BmpTest, DamagedFilesRaiseTheBitmapMessage) {
  const TBytes good = MakeBmp(3, 2, 24, {TBytes(9, 1), TBytes(9, 2)}, false);
  // Overwrites header bytes in a copy of the good file, leaving its length alone; the offset plus
  // the patch must fit inside it. Multi-byte fields are little-endian, so 0x60, 0xEA reads as
  // 60000.
  auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    TBytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  struct TCase {
    const char* Name;
    TBytes File;
  };
  const TCase cases[] = {
      {"empty", {}},
      {"wrong magic", with(0, {'P', 'N'})},
      {"header cut", TBytes(good.begin(), good.begin() + 30)},
      {"pixel rows cut", TBytes(good.begin(), good.end() - 1)},
      {"run-length compression", with(30, {1, 0, 0, 0})},
      {"16 bits", with(28, {16, 0})},
      {"two planes", with(26, {2, 0})},
      {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"60000 x 60000", with(18, {0x60, 0xEA, 0, 0, 0x60, 0xEA, 0, 0})},
      {"pixel offset past the end", with(10, {0xFF, 0xFF, 0, 0})},
      {"info header size past the end", with(14, {0xFF, 0, 0, 0})},
      {"palette larger than the depth allows",
       [] {
         // One bit per pixel allows two colours, and byte 46 is the low byte of the colour count,
         // so 3 is one too many.
         TBytes b = MakeBmp(1, 1, 1, {{0}}, false, {0, 0});
         b[46] = 3;
         return b;
       }()},
  };
  for (const TCase& c : cases) {
    TBitmapEx b(1, 1);
    try {
      b.LoadFromBMPStream(c.File);
      ADD_FAILURE() << c.Name << ": no exception";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << c.Name;
    }
    // A failed load must leave the earlier 1 x 1 bitmap in place.
    EXPECT_EQ(b.Width(), 1) << c.Name;
  }
}

}  // namespace
}  // namespace vt
