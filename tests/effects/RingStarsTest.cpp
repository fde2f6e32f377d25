// The ring star field: which half of the ring is drawn, where a star lands
// and how bright, a star at depth 0, the direction and the angle wrap.
#include "effects/RingStars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "base/Random.h"

namespace vt::ring {
namespace {

constexpr double kPi = std::numbers::pi;

// A field whose stars all sit at angle 0 (not drawn) except star 0.
TStarEffect OneStar(double angle, double radius, double depth, int height) {
  TStarEffect field;
  // Zero Speed pins the other stars at angle 0 however often Process runs. With direction -1 even
  // a tiny step would wrap them to just under two pi, into the drawn half, and spoil the pixel
  // counts.
  for (int i = 0; i < TStarEffect::kStarCount; ++i) {
    field.Stars(i).Angle = 0.0;
    field.Stars(i).Speed = 0.0;
  }
  TRingStar& s = field.Stars(0);
  s.Angle = angle;
  s.Radius = radius;
  s.Depth = depth;
  // Speed has to follow Depth by the same formula as in a newly created field, because brightness
  // depends on it as well as motion.
  s.Speed = std::sqrt(depth) / 200.0;
  s.Height = height;
  return field;
}

// Counts by colour and ignores alpha, so the image must be filled with 0 beforehand, and a star
// blended in at opacity 0 counts as not drawn.
int LitPixels(const TBitmapEx& b) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += (b.GetPixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
  return n;
}

TEST(RingStars, CreationDrawsFiveValuesPerStarInOrder) {
  RandSeed() = 12345u;
  const TStarEffect field;
  RandSeed() = 12345u;
  // Declarators in one declaration are evaluated left to right, which fixes the draw order as
  // radius, depth, angle. Splitting or reordering them would compare the wrong values.
  const double radius = RandomInt(60), depth = RandomInt(100), angle = RandomReal() * 2 * kPi;
  const int height = RandomInt(70) - 35;
  EXPECT_EQ(field.Stars(0).Radius, radius);
  EXPECT_EQ(field.Stars(0).Depth, depth);
  EXPECT_EQ(field.Stars(0).Angle, angle);
  EXPECT_EQ(field.Stars(0).Height, height);
  EXPECT_DOUBLE_EQ(field.Stars(0).Speed, std::sqrt(depth) / 200.0);
  // Four draws were made by hand above, so starting at 4 brings the total to five per star. The
  // range passed here need not match the constructor's as long as each draw advances the seed
  // equally.
  for (int i = 4; i < 5 * TStarEffect::kStarCount; ++i) RandomInt(5);
  const std::uint32_t afterAll = RandSeed();
  RandSeed() = 12345u;
  const TStarEffect again;
  EXPECT_EQ(RandSeed(), afterAll);
  EXPECT_EQ(field.Direction(), -1);
}

TEST(RingStars, OnlyAnglesFromPiUpToTwoPiAreDrawn) {
  struct TCase {
    double Angle;
    bool Drawn;
  };
  for (const TCase c : {TCase{0.0, false}, TCase{kPi, true}, TCase{1.5 * kPi, true},
                        TCase{2.0 * kPi, false}, TCase{0.5 * kPi, false}}) {
    TStarEffect field = OneStar(c.Angle, 30, 40, 10);
    TBitmapEx image(80, 50);
    image.Fill(0);
    field.SetTarget(&image);
    field.Render();
    EXPECT_EQ(LitPixels(image), c.Drawn ? 1 : 0) << "angle " << c.Angle;
  }
}

TEST(RingStars, AStarAtPiLandsByPerspectiveWithItsGreyAndOpacity) {
  // x = -30, z = 20: column 40 + 30 * 200 / 180 = 73.3, row 25 - 10 * 200 / 180 = 13.9;
  // grey (20 + 80) * 40 / 80 = 50; opacity sqrt(40) / 200 * 4000 = 126.5 -> 126.
  TStarEffect field = OneStar(kPi, 30, 40, 10);
  TBitmapEx image(80, 50), expected(80, 50);
  image.Fill(0);
  expected.Fill(0);
  field.SetTarget(&image);
  field.Render();
  // Opacity 126 is 0x7E and grey 50 is 0x32. Blending onto an equally black image gives the
  // expected value without repeating the rounding of the blend.
  expected.BlendPixel(73, 14, 0x7E323232u);
  EXPECT_EQ(image.GetPixel(73, 14), expected.GetPixel(73, 14));
  // Without this check two black pixels would also compare equal.
  EXPECT_NE(image.GetPixel(73, 14) & 0xFFFFFF, 0u);
}

TEST(RingStars, AStarAtDepthZeroNeverMovesAndLeavesBlackBlack) {
  // The angle lies in the drawn half, so the black image must come from the star's opacity:
  // sqrt(0) / 200 is 0, which also stops its motion.
  TStarEffect field = OneStar(1.5 * kPi, 30, 0, 5);
  TBitmapEx image(80, 50);
  image.Fill(0);
  field.SetTarget(&image);
  for (int i = 0; i < 10; ++i) field.Process();
  EXPECT_EQ(field.Stars(0).Angle, 1.5 * kPi);
  field.Render();
  EXPECT_EQ(LitPixels(image), 0);
}

TEST(RingStars, DirectionIsTheSignAndZeroFreezesTheRing) {
  TStarEffect field;
  // Zero comes last on purpose: the field keeps that direction for the Process call below.
  for (const auto& [value, expected] : {std::pair{-7, -1}, std::pair{5, 1}, std::pair{0, 0}}) {
    field.SetDirection(value);
    EXPECT_EQ(field.Direction(), expected) << value;
  }
  const double before = field.Stars(3).Angle;
  field.Process();
  EXPECT_EQ(field.Stars(3).Angle, before);
}

TEST(RingStars, AnglesWrapIntoOneTurn) {
  TStarEffect field = OneStar(0.001, 10, 100, 0);  // Speed 0.05, half of it per step
  field.Process();                                 // direction -1
  // 0.001 - 0.025 is -0.024, so one full turn is added. In the other direction, 2 pi - 0.001 +
  // 0.025 passes the end and comes back as 0.024.
  EXPECT_NEAR(field.Stars(0).Angle, 2 * kPi + 0.001 - 0.025, 1e-12);
  field.Stars(0).Angle = 2 * kPi - 0.001;
  field.SetDirection(1);
  field.Process();
  EXPECT_NEAR(field.Stars(0).Angle, 0.024, 1e-12);
}

TEST(RingStars, RenderWithoutTargetDrawsNothing) {
  TStarEffect field;
  EXPECT_NO_THROW(field.Render());
  TBitmapEx small(10, 10);
  small.Fill(0);
  field.SetTarget(&small);
  EXPECT_NO_THROW(field.Render());  // a target smaller than the frame is cut
}

}  // namespace
}  // namespace vt::ring
