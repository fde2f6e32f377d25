// The two cloud scenes: set-up, the moving light of the first, the
// cross-fade and the cloud fade of the second, and how the planet, the
// stars and the cloud shell are put together.
#include <gtest/gtest.h>

#include "ascii/ShowMapperIndex.h"
#include "parts/DemoPart1.h"
#include "parts/DemoPart2.h"
#include "parts/GfxFixture.h"

namespace vt {
namespace {

using CloudParts = test::GfxFolderFixture;

std::uint32_t Rgb(std::uint32_t p) { return p & 0xFFFFFF; }

// Largest difference of the three colour bytes.
int ByteDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8)
    d = std::max(d, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
  return d;
}

TEST(CloudWeights, CrossFadeAndCloudFadeAtTheirTurningPoints) {
  struct TCase {
    std::int32_t N, Texture, Cloud;
  };
  const TCase cases[] = {{0, 0, 255},      {846, 254, 255},  {847, 255, 255}, {1275, 255, 255},
                         {1276, 255, 255}, {1280, 255, 254}, {1912, 255, 128}, {2550, 255, 0},
                         {2610, 255, 0}};
  for (const TCase& c : cases) {
    EXPECT_EQ(TDemoPart2::TextureWeight(c.N), c.Texture) << "n = " << c.N;
    EXPECT_EQ(TDemoPart2::CloudWeight(c.N), c.Cloud) << "n = " << c.N;
  }
}

TEST_F(CloudParts, FirstPartSetsUpItsMappersAndSwingsTheLightToTheFront) {
  TDemoPart1 part;
  part.Restart();
  EXPECT_EQ(part.Duration(), 1950);
  EXPECT_EQ(part.MapperIndex(), kShades64Mapper);
  for (const TPlanetMapper* m : {&part.PlanetMapper(), &part.CloudMapper()}) {
    EXPECT_EQ(m->LightX(), 3.4);
    EXPECT_EQ(m->LightY(), 2.4);
    EXPECT_EQ(m->LightZ(), -4.4);
    EXPECT_EQ(m->AngleX(), 21);
    EXPECT_EQ(m->AngleZ(), 30);
    EXPECT_FALSE(m->NeedsUpdate());
  }
  EXPECT_EQ(part.PlanetMapper().MapWidth(), 46);
  EXPECT_EQ(part.CloudMapper().MapWidth(), 50);
  EXPECT_EQ(part.Stars().Direction(), -1);

  // At the start the light is behind: the middle of the disc is dim.
  part.Render();
  const std::uint32_t before = part.Image().GetPixel(38, 24);
  EXPECT_LT(ByteDistance(before, 0), 12);
  for (int i = 0; i < 1950; ++i) part.Process();
  EXPECT_NEAR(part.PlanetMapper().LightZ(), -4.4 + 0.0067 * 1950, 1e-9);
  EXPECT_NEAR(part.Phase(), 0.05 * 1950, 1e-9);
  EXPECT_FALSE(part.CloudMapper().NeedsUpdate());
  part.Render();
  // Nearly frontal light: the middle shows the lit texture plus the shell.
  EXPECT_GT(static_cast<int>((part.Image().GetPixel(38, 24) >> 16) & 0xFF), 150);
}

TEST_F(CloudParts, FirstPartAddsTheShellOverThePlanetAndLeavesTheCornersOfTheLayerBlack) {
  TDemoPart1 part;
  for (int i = 0; i < 1000; ++i) part.Process();
  part.Render();
  // Outside the 50-pixel disc the layer stays black (alpha 255 from the fill).
  EXPECT_EQ(Rgb(part.CloudLayer().GetPixel(0, 0)), 0u);
  EXPECT_EQ(Rgb(part.CloudLayer().GetPixel(49, 49)), 0u);
  // Inside the planet the picture is the planet's pixel plus 126/256 of the shell's.
  TPlanetMapper planet;
  planet.SetLightX(3.4);
  planet.SetLightY(2.4);
  planet.SetLightZ(part.PlanetMapper().LightZ());
  planet.SetAngleX(21);
  planet.SetAngleZ(30);
  planet.SetWidth(46);
  planet.SetHeight(46);
  planet.Update();
  TBitmapEx texture(92, 46), alone(80, 50);
  texture.Fill(test::kPlanetTexel1);
  alone.Fill(0);
  planet.Draw(texture, alone, part.Phase() / 2, 16, 2);
  const std::uint32_t shell = part.CloudLayer().GetPixel(38 - 14, 24);
  for (int s = 0; s < 24; s += 8) {
    const int expected = std::min(255, static_cast<int>((alone.GetPixel(38, 24) >> s) & 0xFF) +
                                           static_cast<int>(((shell >> s) & 0xFF) * 126 / 256));
    EXPECT_EQ(static_cast<int>((part.Image().GetPixel(38, 24) >> s) & 0xFF), expected) << "byte " << s / 8;
  }
}

TEST_F(CloudParts, SecondPartCrossFadesItsTexturesAndFadesItsShellOut) {
  TDemoPart2 part;
  part.Restart();
  EXPECT_EQ(part.Duration(), 2550);
  EXPECT_EQ(part.MapperIndex(), kShades64Mapper);
  EXPECT_EQ(part.Stars().Direction(), 1);
  EXPECT_EQ(part.Phase(), -20.0);
  EXPECT_EQ(part.PlanetMapper().AngleX(), -21);
  EXPECT_EQ(part.CloudMapper().AngleX(), 45);
  EXPECT_EQ(part.CloudMapper().AngleZ(), -50);
  EXPECT_EQ(part.PlanetBlend().Width(), 92);
  EXPECT_EQ(part.CloudBlend().Width(), 100);

  part.Render();
  EXPECT_LE(ByteDistance(part.PlanetBlend().GetPixel(10, 10), test::kPlanetTexel1), 1);
  EXPECT_LE(ByteDistance(part.CloudBlend().GetPixel(10, 10), test::kCloudTexel1), 1);
  const std::uint32_t withClouds = part.Image().GetPixel(38, 30);

  for (int i = 0; i < 847; ++i) part.Process();
  part.Render();
  EXPECT_LE(ByteDistance(part.PlanetBlend().GetPixel(10, 10), test::kPlanetTexel2), 1);
  EXPECT_LE(ByteDistance(part.CloudBlend().GetPixel(10, 10), test::kCloudTexel2), 1);
  EXPECT_NEAR(part.Phase(), -20.0 - 84.7, 1e-9);

  // From 2550 on the shell adds nothing: the picture is the planet alone.
  for (int i = 847; i < 2550; ++i) part.Process();
  part.Render();
  TBitmapEx blend, alone(80, 50);
  blend.Assign(part.PlanetBlend());
  alone.Fill(0);
  part.PlanetMapper().Draw(blend, alone, part.Phase() / 2, 16, 2);
  EXPECT_EQ(Rgb(part.Image().GetPixel(38, 30)), Rgb(alone.GetPixel(38, 30)));
  EXPECT_NE(Rgb(withClouds), Rgb(part.Image().GetPixel(38, 30)));
}

}  // namespace
}  // namespace vt
