// The fire scene: black until the heat reaches the lowest shown row, a
// stateless render, and a fire that Restart does not reset.
#include "parts/DemoPart3.h"

#include <gtest/gtest.h>

#include <string>

#include "ascii/ShowMapperIndex.h"
#include "base/Random.h"

namespace vt {
namespace {

// The mask drops the alpha byte, so black counts as black whatever its alpha.
bool RowIsBlack(const TBitmapEx& image, int y) {
  for (int x = 0; x < image.Width(); ++x) {
    if ((image.Pixels(x, y) & 0x00FFFFFFu) != 0) return false;
  }
  return true;
}

TEST(DemoPart3, BlackForTwoStepsThenTheFireReachesTheBottomRow) {
  // Seeded before the part is built, so that the run does not depend on where earlier tests left
  // the shared generator.
  RandSeed() = 669;
  TDemoPart3 part;
  part.Restart();
  part.Restart();
  for (int step = 1; step <= 3; ++step) {
    part.Process();
    part.Render();
    // The second render must not advance the fire. If it did, heat could reach row 49 before step
    // 3.
    part.Render();
    for (int y = 0; y < 49; ++y) ASSERT_TRUE(RowIsBlack(part.Image(), y)) << "step " << step << " row " << y;
    EXPECT_EQ(RowIsBlack(part.Image(), 49), step < 3) << "step " << step;
  }
}

TEST(DemoPart3, RenderingTwiceGivesTheSameFrame) {
  RandSeed() = 1;
  TDemoPart3 part;
  // The targets are Counter values, so the second pass continues the same fire for 1200 more
  // steps.
  for (int step : {300, 1500}) {
    while (part.Counter() < step) part.Process();
    part.Render();
    TBitmapEx first;
    // The copy is needed because the next Render writes into the same image.
    first.Assign(part.Image());
    part.Render();
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 80; ++x) ASSERT_EQ(part.Image().Pixels(x, y), first.Pixels(x, y));
    }
    EXPECT_FALSE(RowIsBlack(part.Image(), 45)) << "a burning fire at step " << step;
  }
}

TEST(DemoPart3, RestartKeepsTheFireGoing) {
  TDemoPart3 part;
  EXPECT_EQ(part.Duration(), 3420);
  EXPECT_EQ(std::string(part.ClassName()), "TDemoPart3");
  for (int i = 0; i < 5; ++i) part.Process();
  // A different mapper is set first, so that the check after Restart proves it was put back.
  part.SetMapperIndex(kFourGraysMapper);
  part.Restart();
  EXPECT_EQ(part.Counter(), 0);
  EXPECT_EQ(part.MapperIndex(), kShades64Mapper);
  // Counter is 0 again, but the fire still remembers its five steps.
  EXPECT_EQ(part.Fire().StepCount(), 5);
}

}  // namespace
}  // namespace vt
