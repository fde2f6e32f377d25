// The planet mapper: setters and their marks, the disc and its spans, the
// unlit side, a point on the pole axis, wrapping offsets, the seam where
// the last texture column meets the first, and its saved settings.
#include "effects/PlanetFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "base/Cpu.h"
#include "base/StateVisitor.h"

namespace vt {
namespace {

TEST(PlanetMapperSetters, SizesHaveAMinimumOfEightAndMarkOnlyOnChange) {
  TPlanetMapper m;
  m.SetWidth(5);
  m.SetHeight(-3);
  EXPECT_EQ(m.Width(), 8);
  EXPECT_EQ(m.Height(), 8);
  m.Update();
  EXPECT_FALSE(m.NeedsUpdate());
  EXPECT_FALSE(m.SizeChanged());
  EXPECT_EQ(m.MapWidth(), 8);

  m.SetWidth(7);  // raised to 8 again: no change
  m.SetHeight(8);
  EXPECT_FALSE(m.NeedsUpdate());
  EXPECT_FALSE(m.SizeChanged());

  m.SetWidth(46);
  EXPECT_TRUE(m.SizeChanged());
  EXPECT_TRUE(m.NeedsUpdate());
  m.SetWidth(8);  // back to the old value: the mark stays
  EXPECT_TRUE(m.SizeChanged());
  EXPECT_TRUE(m.NeedsUpdate());
}

TEST(PlanetMapperSetters, LightAndAnglesMarkOnlyWhenTheirOwnValueChanges) {
  TPlanetMapper m;
  m.SetLightX(1.0);
  m.SetAngleX(21);
  m.Update();
  ASSERT_FALSE(m.NeedsUpdate());

  m.SetLightX(1.0);
  m.SetLightY(0.0);
  m.SetLightZ(0.0);
  m.SetAngleX(21);
  m.SetAngleZ(0);
  EXPECT_FALSE(m.NeedsUpdate()) << "same values must not mark the map";

  m.SetLightZ(0.5);
  m.SetLightX(1.0);  // another setting to its old value does not clear the mark
  EXPECT_TRUE(m.NeedsUpdate());
  EXPECT_FALSE(m.SizeChanged());
  m.Update();
  m.SetAngleZ(30);
  EXPECT_TRUE(m.NeedsUpdate());
}

TEST(PlanetMapperMap, A46PixelDiscAndItsSpans) {
  TPlanetMapper m;
  m.SetLightZ(1.0);
  m.SetWidth(46);
  m.SetHeight(46);
  m.Update();
  for (int i = 0; i < 46; ++i) {
    int first = -1, last = -1;
    for (int j = 0; j < 46; ++j) {
      const bool inside = std::hypot(j + 0.5 - 23.0, i + 0.5 - 23.0) <= 23.0;
      const TMapPoint& p = m.Point(j, i);
      EXPECT_EQ(p.U != TPlanetMapper::kEmptyU, inside) << j << "," << i;
      if (inside) {
        if (first < 0) first = j;
        last = j;
        EXPECT_GE(p.U, 0.0);
        EXPECT_LE(p.U, 2.0 * 46 - 1);
        EXPECT_GE(p.V, 0);
        EXPECT_LT(p.V, 46);
        EXPECT_GE(p.Shade, 0);
        EXPECT_LE(p.Shade, 255);
      } else {
        EXPECT_EQ(p.V, TPlanetMapper::kEmptyInt);
      }
    }
    const TMapSpan& s = m.Span(i);
    ASSERT_GE(first, 0);
    EXPECT_EQ(s.Start, first) << "row " << i;
    EXPECT_EQ(s.Count, last - first + 1) << "row " << i;
    EXPECT_EQ(s.First, &m.Point(first, i));
  }
  EXPECT_LT(m.Span(0).Count, 20);
  EXPECT_LT(m.Span(45).Count, 20);
  EXPECT_EQ(m.Span(22).Count, 46);
  EXPECT_EQ(m.Span(23).Count, 46);
}

TEST(PlanetMapperMap, LightBehindLeavesShadeEightAndLessOnTheRim) {
  TPlanetMapper m;
  m.SetLightZ(-1.0);
  m.SetWidth(46);
  m.SetHeight(46);
  m.Update();
  int rim = 0;
  for (int i = 0; i < 46; ++i)
    for (int j = 0; j < 46; ++j) {
      const TMapPoint& p = m.Point(j, i);
      if (p.U == TPlanetMapper::kEmptyU) continue;
      const double d = std::hypot(22.5 - j, 22.5 - i);
      if (d > 22.0) {
        rim += p.Shade < 8 ? 1 : 0;
        EXPECT_LE(p.Shade, 8) << j << "," << i;
        EXPECT_GE(p.Shade, 0);
      } else {
        EXPECT_EQ(p.Shade, 8) << j << "," << i;
      }
    }
  EXPECT_GT(rim, 40);
}

// Every point of two maps of the same size, compared exactly.
void ExpectSameMap(const TPlanetMapper& a, const TPlanetMapper& b, const char* what) {
  ASSERT_EQ(a.MapWidth(), b.MapWidth()) << what;
  ASSERT_EQ(a.MapHeight(), b.MapHeight()) << what;
  int differing = 0;
  for (int i = 0; i < a.MapHeight(); ++i)
    for (int j = 0; j < a.MapWidth(); ++j) {
      const TMapPoint& p = a.Point(j, i);
      const TMapPoint& q = b.Point(j, i);
      differing += (p.U != q.U || p.V != q.V || p.Shade != q.Shade) ? 1 : 0;
    }
  EXPECT_EQ(differing, 0) << what;
}

// A light change rebuilds only the shades; the result must be the map a
// mapper built from scratch with the new light has, also when the angles
// change after a few light-only updates.
TEST(PlanetMapperMap, ARelitMapEqualsOneBuiltWithThatLight) {
  auto build = [](TPlanetMapper& m, double lx, double lz, std::int32_t angleZ) {
    m.SetLightX(lx);
    m.SetLightY(2.4);
    m.SetLightZ(lz);
    m.SetAngleX(21);
    m.SetAngleZ(angleZ);
    m.SetWidth(46);
    m.SetHeight(46);
    m.Update();
  };
  TPlanetMapper relit;
  build(relit, 3.4, -4.4, 30);
  relit.SetLightZ(-1.0);
  relit.Update();
  relit.SetLightX(0.5);
  relit.Update();
  TPlanetMapper fresh;
  build(fresh, 0.5, -1.0, 30);
  ExpectSameMap(relit, fresh, "light changed twice");

  relit.SetAngleZ(-25);
  relit.SetLightZ(0.8);
  relit.Update();
  TPlanetMapper turned;
  build(turned, 0.5, 0.8, -25);
  ExpectSameMap(relit, turned, "angle and light changed");
}

// A load into a mapper that has moved on (other light, angles and size)
// must leave the map a mapper built with the saved settings has, without
// another Update: a scene may draw straight after a restore.
TEST(PlanetMapperState, ALoadRebuildsTheMapOfTheSavedSettings) {
  auto configure = [](TPlanetMapper& m, std::int32_t size, std::int32_t angleZ, double lz) {
    m.SetLightX(3.4);
    m.SetLightY(2.4);
    m.SetLightZ(lz);
    m.SetAngleX(21);
    m.SetAngleZ(angleZ);
    m.SetWidth(size);
    m.SetHeight(size);
    m.Update();
  };
  TPlanetMapper saved;
  configure(saved, 46, 30, -1.25);
  std::vector<std::uint8_t> bytes;
  TStateWriter writer(bytes);
  saved.VisitState(writer);

  const struct {
    std::int32_t Size, AngleZ;
    double LightZ;
    const char* What;
  } moved[] = {{46, 30, 0.5, "light only"}, {46, -25, -1.25, "angle only"}, {50, 45, 2.0, "size, angle, light"}};
  for (const auto& c : moved) {
    TPlanetMapper m;
    configure(m, c.Size, c.AngleZ, c.LightZ);
    TStateReader reader(bytes);
    m.VisitState(reader);
    EXPECT_EQ(reader.Remaining(), 0u) << c.What;
    EXPECT_FALSE(m.NeedsUpdate()) << c.What;
    EXPECT_EQ(m.LightZ(), -1.25) << c.What;
    ExpectSameMap(m, saved, c.What);
  }
}

TEST(PlanetMapperMap, APointOnThePoleAxisGetsAFiniteColumn) {
  // An odd size puts pixel (4, 4) exactly on the viewing axis; turned by 90
  // degrees about the horizontal axis, that point is a pole.
  TPlanetMapper m;
  m.SetLightZ(1.0);
  m.SetAngleX(90);
  m.SetWidth(9);
  m.SetHeight(9);
  m.Update();
  const TMapPoint& pole = m.Point(4, 4);
  EXPECT_TRUE(std::isfinite(pole.U));
  EXPECT_GE(pole.U, 0.0);
  EXPECT_LE(pole.U, 17.0);
  TBitmapEx texture(18, 9), dest(9, 9);
  texture.Fill(0xFF808080);
  dest.Fill(0);
  m.Draw(texture, dest, 0.0, 0, 0);
  EXPECT_NE(dest.GetPixel(4, 4) & 0xFFFFFF, 0u);
}

// A 92-column texture whose every column has its own colour.
TBitmapEx StripedTexture() {
  TBitmapEx t(92, 46);
  for (int y = 0; y < 46; ++y)
    for (int x = 0; x < 92; ++x)
      t.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 2) << 16 | static_cast<std::uint32_t>(y * 5) << 8 |
                           static_cast<std::uint32_t>(255 - x * 2));
  return t;
}

TBitmapEx DrawAt(TPlanetMapper& m, TBitmapEx& texture, double offset) {
  TBitmapEx dest(50, 50);
  dest.Fill(0x00123456);
  m.Draw(texture, dest, offset, 2, 1);
  return dest;
}

bool SamePixels(const TBitmapEx& a, const TBitmapEx& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

TEST(PlanetMapperDraw, OffsetsWrapAroundTheTexture) {
  TPlanetMapper m;
  m.SetLightX(0.3);
  m.SetLightZ(1.0);
  m.SetAngleX(21);
  m.SetAngleZ(30);
  m.SetWidth(46);
  m.SetHeight(46);
  m.Update();
  TBitmapEx texture = StripedTexture();
  const TBitmapEx zero = DrawAt(m, texture, 0.0);
  EXPECT_TRUE(SamePixels(zero, DrawAt(m, texture, 92.0)));
  EXPECT_TRUE(SamePixels(zero, DrawAt(m, texture, -184.0)));
  EXPECT_FALSE(SamePixels(zero, DrawAt(m, texture, 1.0)));
  EXPECT_TRUE(SamePixels(DrawAt(m, texture, -97.5), DrawAt(m, texture, 86.5)));
  EXPECT_TRUE(SamePixels(DrawAt(m, texture, 48.75), DrawAt(m, texture, 48.75 - 92.0 * 3)));
  // Outside the disc nothing is touched; inside the alpha byte is 0.
  EXPECT_EQ(zero.GetPixel(2, 1), 0x00123456u);
  EXPECT_EQ(zero.GetPixel(2 + 23, 1 + 23) >> 24, 0u);
}

TEST(PlanetMapperDraw, TheLastColumnBlendsWithColumnZero) {
  TPlanetMapper m;
  m.SetLightZ(1.0);
  m.SetWidth(46);
  m.SetHeight(46);
  m.Update();
  TBitmapEx texture(92, 46);
  texture.Fill(0xFF000000);
  for (int y = 0; y < 46; ++y) {
    texture.SetPixel(91, y, 0xFFC8C8C8);  // 200
    texture.SetPixel(0, y, 0xFF646464);   // 100
  }
  const TMapPoint& p = m.Point(23, 23);
  // Half-way between the last column and the one after it, column 0.
  const double offset = 91.5 - p.U;
  TBitmapEx dest(46, 46);
  dest.Fill(0);
  m.Draw(texture, dest, offset, 0, 0);
  const std::uint32_t expected = static_cast<std::uint32_t>((150 * p.Shade) >> 8);
  EXPECT_EQ(dest.GetPixel(23, 23), expected * 0x010101u);
}

TEST(PlanetMapperColors, LerpRoundsHalvesToEvenAndScaleDropsAlpha) {
  struct TCase {
    std::uint32_t C0, C1;
    double F;
    std::uint32_t Expected;
  };
  const TCase cases[] = {
      {0x00000000, 0x01010101, 0.5, 0x00000000},
      {0x00000000, 0x03030303, 0.5, 0x02020202},
      {0xFF102030, 0x00302010, 0.25, 0xBF182028},
      {0x00FFFFFF, 0x00000000, 1.0, 0x00000000},
  };
  for (const TCase& c : cases) EXPECT_EQ(TPlanetMapper::LerpColor(c.C0, c.C1, c.F), c.Expected) << c.F;
  EXPECT_EQ(TPlanetMapper::ScaleColor(0xFFFF8040, 128), 0x007F4020u);
  EXPECT_EQ(TPlanetMapper::ScaleColor(0xFFFFFFFF, 8), 0x00070707u);
}

TEST(PlanetMapperColors, ShadedTexelIsTheLerpThenTheScaleForEveryBytePair) {
  // All 256 x 256 pairs of texel bytes in each byte position (the other
  // bytes fixed), at fractions with exact halves, ties and long fractions,
  // for shades at and beyond both ends; the plain and the AVX2 path.
  const double fractions[] = {0.0, 0.25, 0.5, 0.75, 0.1, 1.0 / 3.0, 0.999999999, 0.4999999999999999};
  const std::int32_t shades[] = {-5, 0, 8, 128, 255, 300};
  const bool avx2 = HaveAvx2();  // the vector path is held to it where it runs
  for (int k = 0; k < 4; ++k) {
    for (std::uint32_t a = 0; a < 256; ++a) {
      for (std::uint32_t b = 0; b < 256; ++b) {
        const std::uint32_t c0 = (0x80C0407Fu & ~(0xFFu << (8 * k))) | (a << (8 * k));
        const std::uint32_t c1 = (0x17E2A901u & ~(0xFFu << (8 * k))) | (b << (8 * k));
        for (double f : fractions) {
          for (std::int32_t s : shades) {
            const std::uint32_t want = TPlanetMapper::ScaleColor(TPlanetMapper::LerpColor(c0, c1, f), s);
            ASSERT_EQ(TPlanetMapper::ShadedTexel(c0, c1, f, s), want)
                << std::hex << c0 << " " << c1 << " f " << f << " shade " << std::dec << s;
#if defined(__x86_64__)
            if (avx2) {
              ASSERT_EQ(planet::ShadedTexelAvx2(c0, c1, f, s), want)
                  << "AVX2 " << std::hex << c0 << " " << c1 << " f " << f << " shade " << std::dec << s;
            }
#endif
          }
        }
      }
    }
  }
}

TEST(PlanetMapperColumns, WrapColumnEqualsSteppingByTheWidthOneStepAtATime) {
  // The steps themselves, against the jump: values near every multiple of
  // the width (one ulp either side, tiny fractions below 0 that round up to
  // the width), and random columns plus offsets as far as the steps go.
  const auto stepped = [](double a, double width) {
    if (std::abs(a) > 64.0 * width) a = std::fmod(a, width);
    while (a < 0.0) a += width;
    while (a >= width) a -= width;
    return a;
  };
  std::mt19937_64 random(7);
  for (const double width : {1.0, 3.0, 92.0, 100.0, 4096.0}) {
    std::vector<double> values = {0.0, -0.0, 1e-300, -1e-300, -1e-17, -1e-15, width, -width};
    for (int n = -70; n <= 70; ++n) {
      const double m = n * width;
      for (const double v : {m, std::nextafter(m, -1e300), std::nextafter(m, 1e300), m + 0.5, m - 1e-13})
        values.push_back(v);
    }
    std::uniform_real_distribution<double> column(0.0, 2.0 * width), offset(-80.0 * width, 80.0 * width);
    for (int i = 0; i < 200000; ++i) values.push_back(column(random) + offset(random));
    for (const double a : values) {
      const double want = stepped(a, width), got = TPlanetMapper::WrapColumn(a, width);
      ASSERT_TRUE(got == want && std::signbit(got) == std::signbit(want))
          << std::hexfloat << a << " width " << width << ": " << got << " for " << want;
    }
  }
}

#if defined(__x86_64__)
TEST(PlanetMapperDraw, TheAvx2RowsEqualTheOnePointAtATimeRows) {
  // The rows of a real map (with empty points set among them), a texture of
  // random texels, at offsets small and large of either sign, on whole
  // pixels and halves, and beyond the 64 widths where Wrap takes fmod.
  if (!HaveAvx2()) GTEST_SKIP() << "no AVX2 here";
  TPlanetMapper m;
  m.SetWidth(50);
  m.SetHeight(50);
  m.SetAngleX(45);
  m.SetAngleZ(-50);
  m.SetLightY(0.4);
  m.SetLightZ(0.8);
  m.Update();
  std::mt19937 random(11);
  const std::int32_t tw = 100, th = 50;
  std::vector<std::uint32_t> texels(tw * th);
  for (auto& t : texels) t = static_cast<std::uint32_t>(random());
  std::vector<TMapPoint> points;
  for (std::int32_t i = 0; i < m.MapHeight(); ++i)
    for (std::int32_t j = 0; j < m.MapWidth(); ++j) points.push_back(m.Point(j, i));
  for (std::size_t i = 0; i < points.size(); i += 37) points[i].U = TPlanetMapper::kEmptyU;
  std::vector<std::uint32_t> plain(points.size()), vector(points.size());
  std::uniform_real_distribution<double> wide(-7000.0, 7000.0);
  std::vector<double> offsets = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 99.5, -100.0, 150.25, -6399.9, 6400.0, 6400.5, -6401.0, 1e6};
  for (int i = 0; i < 200; ++i) offsets.push_back(wide(random));
  for (const double offset : offsets) {
    for (const std::int32_t count : {static_cast<std::int32_t>(points.size()), 7, 3}) {
      std::fill(plain.begin(), plain.end(), 0x12345678u);
      std::fill(vector.begin(), vector.end(), 0x12345678u);
      planet::DrawPoints(points.data(), count, plain.data(), offset, texels.data(), tw, th);
      planet::DrawPointsAvx2(points.data(), count, vector.data(), offset, texels.data(), tw, th);
      ASSERT_EQ(vector, plain) << "offset " << offset << " count " << count;
    }
  }
}
#endif

}  // namespace
}  // namespace vt
