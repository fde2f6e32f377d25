// The compositing draws, checked against the worked numbers of their
// formulas on tiny bitmaps, and the common clipping frame.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "graphics/BitmapEx.h"
#include "graphics/ColorSwap.h"
#include "graphics/ImageBytes.h"
#include "graphics/ShrinkRows.h"

namespace vt {
namespace {

using namespace test;

constexpr std::uint32_t Pixel(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

TBitmapEx Solid(int w, int h, std::uint32_t value) {
  TBitmapEx b(w, h);
  b.Fill(value);
  return b;
}

// One source pixel blended onto one destination pixel.
std::uint32_t Blend1(std::uint32_t s, std::uint32_t d, std::uint8_t alpha) {
  TBitmapEx src = Solid(1, 1, s), dst = Solid(1, 1, d);
  src.BlendRect(dst, Point(0, 0), Rect(0, 0, 1, 1), alpha);
  return dst.GetPixel(0, 0);
}

TEST(BlendRectTest, WorkedNumbers) {
  struct TCase {
    const char* Name;
    std::uint32_t S, D;
    std::uint8_t Alpha;
    std::uint32_t Want;
  };
  const TCase cases[] = {
      {"opaque white over black at 255: never an exact copy", kWhite, kBlack, 255, Pixel(0, 254, 254, 254)},
      {"opaque white over 200 at 128", kWhite, Pixel(255, 200, 200, 200), 128, Pixel(0, 227, 227, 227)},
      {"black at 128 halves, rounding down", kBlack, Pixel(255, 201, 100, 7), 128, Pixel(0, 100, 50, 3)},
      {"weight 0: bytes above the source drop by one", Pixel(255, 100, 100, 100), Pixel(255, 150, 100, 50), 0,
       Pixel(0, 149, 100, 50)},
      {"source alpha 0 acts as weight 0", Pixel(0, 10, 10, 10), Pixel(9, 11, 10, 9), 255, Pixel(0, 10, 10, 9)},
      {"opaque over a brighter byte at 255 copies", Pixel(255, 40, 0, 0), Pixel(0, 250, 0, 0), 255,
       Pixel(0, 40, 0, 0)},
  };
  for (const TCase& c : cases) EXPECT_EQ(Blend1(c.S, c.D, c.Alpha), c.Want) << c.Name;
}

TEST(BlendRectTest, DrawAtMinusOneUsesSourceColumnsAndRowsFromOne) {
  // Source pixel (x, y) holds red x and green y; opaque at weight 255 over
  // black leaves each byte one less, so destination (x, y) reads (x, y).
  TBitmapEx src(90, 60), dst = Solid(80, 50, kBlack);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 90; ++x) src.SetPixel(x, y, Pixel(255, x, y, 0));
  src.BlendRect(dst, Point(-1, -1), Rect(0, 0, 90, 60), 255);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(dst.GetPixel(x, y), Pixel(0, x, y, 0)) << x << "," << y;
}

TEST(ClipRectsTest, CasesOfTheCommonFrame) {
  struct TCase {
    TPoint Dest;
    TRect Src;
    bool Draws;
    TPoint WantDest;
    TRect WantSrc;
  };
  // Source 90 x 60, destination 80 x 50.
  const TCase cases[] = {
      {{-1, -1}, {0, 0, 90, 60}, true, {0, 0}, {1, 1, 81, 51}},
      {{20, 5}, {-5, 0, 10, 1}, true, {20, 5}, {0, 0, 10, 1}},  // negative left cut, not shifted
      {{75, 48}, {0, 0, 10, 10}, true, {75, 48}, {0, 0, 5, 2}},
      {{0, 0}, {85, 55, 100, 100}, true, {0, 0}, {85, 55, 90, 60}},
      {{80, 0}, {0, 0, 10, 10}, false, {}, {}},
      {{-10, 0}, {0, 0, 10, 10}, false, {}, {}},
      {{0, 0}, {5, 5, 5, 9}, false, {}, {}},
      {{-2000000000, 0}, {0, 0, 10, 10}, false, {}, {}},
  };
  for (const TCase& c : cases) {
    TPoint d = c.Dest;
    TRect s = c.Src;
    ASSERT_EQ(ClipRects(d, s, 90, 60, 80, 50), c.Draws) << c.Dest.X << "," << c.Dest.Y;
    if (c.Draws) {
      EXPECT_EQ(d, c.WantDest);
      EXPECT_EQ(s, c.WantSrc);
    }
  }
}

TEST(BlendRectTest, EmptyDrawStillConvertsBothBitmapsTo32Bits) {
  TBitmapEx src(4, 4, pf24bit), dst(4, 4, pf24bit);
  src.BlendRect(dst, Point(100, 100), Rect(0, 0, 4, 4), 255);
  EXPECT_EQ(src.PixelFormat(), pf32bit);
  EXPECT_EQ(dst.PixelFormat(), pf32bit);
  EXPECT_EQ(dst.GetPixel(3, 3), 0x00FFFFFFu);  // untouched white, alpha 0 from the conversion
}

TEST(PatternDrawTest, TwentyFourBitPicturesAreInvisibleUntilTheirAlphaIsSet) {
  for (int op = 0; op < 4; ++op) {
    TBitmapEx src(2, 2, pf24bit), dst = Solid(2, 2, kBlack);
    auto draw = [&] {
      if (op == 0) src.DrawAlpha(dst, 0, 0, 0, 255);
      if (op == 1) src.DrawTinted(dst, 0, 0, 0, 0xFFFFFFFFu);
      if (op == 2) src.DrawGradient(dst, 0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);
      if (op == 3) src.DrawAdd(dst, 0, 0, 0, 255);
    };
    draw();
    EXPECT_EQ(dst.GetPixel(1, 1), 0u) << op;  // only the alpha byte changed (to 0)
    src.SetAlphaChannel(255);
    draw();
    EXPECT_NE(dst.GetPixel(1, 1) & 0xFFFFFF, 0u) << op;
  }
}

TEST(BlendRectTintedTest, SourceModulatedByTheColourThenBlended) {
  // Colour in graphics-library order: alpha $80, blue $FF, green $80, red $40.
  TBitmapEx src = Solid(1, 1, Pixel(255, 50, 100, 200)), dst = Solid(1, 1, Pixel(255, 30, 20, 10));
  src.BlendRectTinted(dst, Point(0, 0), Rect(0, 0, 1, 1), 0x80FF8040u);
  // M = (199, 50, 12), alpha 127, w = 128
  EXPECT_EQ(dst.GetPixel(0, 0), Pixel(0, 21, 35, 104));
  TBitmapEx white = Solid(1, 1, kWhite), onto = Solid(1, 1, Pixel(0, 254, 254, 254));
  white.DrawTinted(onto, 0, 0, 0, 0xFFFFFFFFu);  // 255 x 255 shr 8 = 254
  EXPECT_EQ(onto.GetPixel(0, 0), Pixel(0, 254, 254, 254));
}

TEST(BlendRectGradientTest, RowsAfterClippingRunFromTheFirstColour) {
  // A 30-row opaque white cell drawn 10 rows above the top: the 20 visible
  // rows get Lerp(c1, c2, j / 20), blended at w = 1 over black.
  const std::uint32_t c1 = 0xFF0000FFu, c2 = 0xFFFF8000u;  // red -> blue-ish, graphics order
  TBitmapEx cell = Solid(1, 30, kWhite), dst = Solid(1, 50, kBlack);
  cell.DrawGradient(dst, 0, -10, 0, c1, c2);
  for (int j = 0; j < 20; ++j) {
    const std::uint32_t k = SwapRedBlue(TBitmapEx::LerpColor(c1, c2, j / 20.0));
    std::uint32_t want = 0;
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t m = (255 * ((k >> (8 * c)) & 0xFF)) >> 8;
      want |= (m > 0 ? m - 1 : 0) << (8 * c);
    }
    EXPECT_EQ(dst.GetPixel(0, j), want) << "row " << j;
  }
  EXPECT_EQ(dst.GetPixel(0, 0), Pixel(0, 253, 0, 0));  // the first visible row is exactly c1
  EXPECT_EQ(dst.GetPixel(0, 20), kBlack);
}

TEST(AddRectTest, SaturatingSumAtWeight127) {
  // g = 255 x 127 shr 8 = 126: each byte gains floor(126 x S / 256), capped at 255.
  TBitmapEx src = Solid(1, 1, Pixel(255, 200, 255, 1)), dst = Solid(1, 1, Pixel(255, 10, 200, 7));
  src.AddRect(dst, Point(0, 0), Rect(0, 0, 1, 1), 127);
  EXPECT_EQ(dst.GetPixel(0, 0), Pixel(0, 10 + 98, 255, 7));
  TBitmapEx half = Solid(1, 1, Pixel(128, 255, 255, 255)), d2 = Solid(1, 1, kBlack);
  half.DrawAdd(d2, 0, 0, 0, 255);  // g = 127
  EXPECT_EQ(d2.GetPixel(0, 0), Pixel(0, 126, 126, 126));
}

TEST(BlendPixelTest, BlueTruncatesGreenAndRedRoundDown) {
  struct TCase {
    std::uint32_t D, Color, Want;
  };
  const TCase cases[] = {
      {Pixel(9, 1, 2, 3), Pixel(255, 200, 100, 50), Pixel(0, 200, 100, 50)},  // opaque: the colour
      {Pixel(9, 10, 10, 10), Pixel(0, 20, 20, 20), Pixel(0, 10, 10, 11)},     // below: only blue moves up
      {Pixel(9, 30, 30, 30), Pixel(0, 20, 20, 20), Pixel(0, 29, 29, 29)},     // above: all drop by one
      {Pixel(9, 0, 0, 0), Pixel(128, 255, 255, 255), Pixel(0, 128, 128, 129)},  // -126.5: blue -126, others -127
  };
  for (const TCase& c : cases) {
    TBitmapEx b = Solid(2, 2, c.D);
    b.BlendPixel(1, 1, c.Color);
    EXPECT_EQ(b.GetPixel(1, 1), c.Want);
    EXPECT_EQ(b.GetPixel(0, 0), c.D);
    b.BlendPixel(2, 0, c.Color);  // outside: nothing
    b.BlendPixel(-1, 0, c.Color);
  }
}

TEST(LerpColorTest, BytesRoundHalfToEven) {
  struct TCase {
    std::uint32_t A, B;
    double T;
    std::uint32_t Want;
  };
  const TCase cases[] = {
      {0x00000000u, 0x01010101u, 0.5, 0x00000000u},  // 0.5 -> 0
      {0x00000000u, 0x03030303u, 0.5, 0x02020202u},  // 1.5 -> 2
      {0x10203040u, 0xF0E0D0C0u, 0.0, 0x10203040u},
      {0x10203040u, 0xF0E0D0C0u, 0.25, 0x48505860u},
      {0xFF000000u, 0x00FF0000u, 0.5, 0x80800000u},  // 127.5 -> 128 both ways
  };
  for (const TCase& c : cases) EXPECT_EQ(TBitmapEx::LerpColor(c.A, c.B, c.T), c.Want) << std::hex << c.Want;
}

TEST(ShrinkHalfTest, BoxAverageOfEveryByteIncludingAlpha) {
  TBitmapEx src(160, 100), dst(3, 3);
  src.Fill(kWhite);
  src.SetPixel(0, 0, Pixel(1, 0, 255, 10));
  src.SetPixel(1, 0, Pixel(2, 1, 255, 11));
  src.SetPixel(0, 1, Pixel(3, 2, 255, 12));
  src.SetPixel(1, 1, Pixel(5, 3, 254, 13));
  src.ShrinkHalf(dst);
  EXPECT_EQ(dst.Width(), 80);
  EXPECT_EQ(dst.Height(), 50);
  EXPECT_EQ(dst.GetPixel(0, 0), Pixel(2, 1, 254, 11));  // 11/4, 6/4, 1019/4, 46/4
  EXPECT_EQ(dst.GetPixel(79, 49), kWhite);             // 4 x 255 does not spill

  TBitmapEx odd(5, 3), half;  // the last column and row are not used
  odd.Fill(0);
  odd.SetPixel(4, 0, kWhite);
  odd.SetPixel(0, 2, kWhite);
  odd.ShrinkHalf(half);
  ASSERT_EQ(half.Width(), 2);
  ASSERT_EQ(half.Height(), 1);
  EXPECT_EQ(half.GetPixel(0, 0), 0u);
  EXPECT_EQ(half.GetPixel(1, 0), 0u);
}

TEST(ShrinkHalfTest, EveryByteOfEveryBoxAtEveryWidth) {
  // Pseudo-random pixels with all-0 and all-255 boxes mixed in, on widths
  // that reach the eight- and four-pixel steps and the single-pixel tails: each dest
  // byte is the sum of its box's four bytes divided by 4, rounded down.
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 40, 80}) {
    TBitmapEx src(2 * w + 1, 6), dst;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 2 * w + 1; ++x) src.SetPixel(x, y, y == 2 ? 0xFFFFFFFFu : y == 4 ? 0u : next());
    src.ShrinkHalf(dst);
    ASSERT_EQ(dst.Width(), w);
    ASSERT_EQ(dst.Height(), 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint32_t want = 0;
        for (int k = 0; k < 4; ++k) {
          std::uint32_t sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += (src.GetPixel(2 * x + dx, 2 * y + dy) >> (8 * k)) & 0xFF;
          want |= (sum / 4) << (8 * k);
        }
        ASSERT_EQ(dst.GetPixel(x, y), want) << "width " << w << " at " << x << ", " << y;
      }
    }
  }
}

TEST(ShrinkHalfTest, TheVectorRowsEqualThePlainRow) {
  // Random rows with saturated and empty pixels mixed in, at every width
  // up to 40 (every tail after the eight- and four-pixel steps).
  std::mt19937 random(7);
  const std::pair<const char*, decltype(&shrink::ShrinkRow)> paths[] = {
      {"ShrinkRow", &shrink::ShrinkRow},
#if defined(__SSE2__)
      {"SSE2", &shrink::ShrinkRowSse2},
#endif
  };
  for (std::int32_t n = 0; n <= 40; ++n) {
    std::vector<std::uint32_t> s0(2 * n + 1), s1(2 * n + 1), want(n + 1, 0x5A5A5A5Au);
    for (auto* row : {&s0, &s1}) {
      for (auto& p : *row) {
        const std::uint32_t r = random();
        p = r % 5 == 0 ? 0xFFFFFFFFu : r % 7 == 0 ? 0u : r;
      }
    }
    shrink::ShrinkRowScalar(s0.data(), s1.data(), want.data(), n);
    for (const auto& [name, row] : paths) {
      std::vector<std::uint32_t> got(n + 1, 0x5A5A5A5Au);
      row(s0.data(), s1.data(), got.data(), n);
      ASSERT_EQ(got, want) << name << " at width " << n;  // the last pixel untouched as well
    }
  }
}

TEST(FillTest, EveryPixelTakesTheValueWhetherOrNotItsBytesAreEqual) {
  for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0x7F7F7F7Fu, 0x11223344u, 0x00FFFFFFu}) {
    TBitmapEx b(7, 3, pf24bit);
    b.Fill(v);
    ASSERT_EQ(b.PixelFormat(), pf32bit);
    for (int i = 0; i < 21; ++i) ASSERT_EQ(b.GetPixel(i % 7, i / 7), v) << std::hex << v << " at " << i;
  }
}

TEST(DrawToDCTest, OpaqueCopyOfACellClippedAtTheDestination) {
  TBitmapEx sheet(4, 2), dst = Solid(3, 3, kBlack);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) sheet.SetPixel(x, y, Pixel(x * 10 + y, 1, 2, 3));
  sheet.SetPatternWidth(2);
  sheet.DrawToDC(dst, -1, 2, 1);  // cell 1 = columns 2, 3; only (3, 0) lands, at (0, 2)
  EXPECT_EQ(dst.GetPixel(0, 2), Pixel(30, 1, 2, 3));
  for (int i = 0; i < 8; ++i)
    if (i != 6) {
      EXPECT_EQ(dst.GetPixel(i % 3, i / 3), kBlack) << i;
    }

  TBitmapEx rgb(1, 1, pf24bit), d32 = Solid(1, 1, kRed);  // 24 -> 32 copies with alpha 0
  rgb.DrawToDC(d32, 0, 0, 0);
  EXPECT_EQ(d32.GetPixel(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(rgb.PixelFormat(), pf24bit);
  TBitmapEx d24(2, 1, pf24bit);
  sheet.DrawToDC(d24, 1, 0, 0);
  EXPECT_EQ(d24.Row(0)[3], 3);
  EXPECT_EQ(d24.PixelFormat(), pf24bit);
}

TEST(DrawToDCTest, CopyWithinOneBitmapReadsEveryRowBeforeOverwritingIt) {
  for (const int shift : {1, -1}) {
    TBitmapEx b(2, 6);
    for (int y = 0; y < 6; ++y) b.SetPixel(0, y, static_cast<std::uint32_t>(y));
    b.SetPatternHeight(3);
    b.DrawToDC(b, 0, 2 + shift, 0);  // cell 0 = rows 0..2
    for (int y = 0; y < 3; ++y) EXPECT_EQ(b.GetPixel(0, 2 + shift + y), static_cast<std::uint32_t>(y)) << shift;
  }
}

TEST(FillTest, FillAndAlphaChannel) {
  TBitmapEx b(2, 2, pf24bit);
  b.SetAlphaChannel(0x80);
  EXPECT_EQ(b.GetPixel(1, 1), 0x80FFFFFFu);
  b.Fill(0x01020304u);
  EXPECT_EQ(b.GetPixel(0, 1), 0x01020304u);
  EXPECT_EQ(SwapRedBlue(0x11223344u), 0x11443322u);
  EXPECT_EQ(SwapRedBlue(SwapRedBlue(0xA1B2C3D4u)), 0xA1B2C3D4u);
}

}  // namespace
}  // namespace vt
