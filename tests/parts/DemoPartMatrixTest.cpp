// The opening scene's timeline: the half-rate counter, active drops, rain
// glyphs, the group's name, the fade-out, the restart seed and checkpoints
// of the second half.
#include "parts/DemoPartMatrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ascii/ShowMapperIndex.h"
#include "base/Random.h"
#include "base/StateVisitor.h"
#include "parts/GfxFixture.h"

namespace vt {
namespace {

// RunTo makes two Process calls per counted step.
using MatrixPart = test::PartFixture<TDemoPartMatrix>;

// The first call of each pair leaves the counter and the drops alone, and the second does the
// step. ActiveCodes is the index of the last moving drop, not a number of drops: 0 means that drop
// 0 moves by its Speed while drop 1 stays.
TEST_F(MatrixPart, AdvancesOnEverySecondCallOnly) {
  EXPECT_EQ(part->MapperIndex(), kFourGraysMapper);
  EXPECT_EQ(part->Duration(), 760);
  part->Process();
  EXPECT_EQ(part->Counter(), 0);
  EXPECT_EQ(part->Codes(0).PosY(), 0.0);
  part->Process();
  EXPECT_EQ(part->Counter(), 1);
  EXPECT_EQ(part->ActiveCodes(), 0);
  EXPECT_EQ(part->Codes(0).PosY(), part->Codes(0).Speed()) << "drop 0 moved";
  EXPECT_EQ(part->Codes(1).PosY(), 0.0) << "drop 1 did not";
  EXPECT_EQ(part->Phase(), 2);
}

TEST_F(MatrixPart, ActiveDropsFollowTheCurtainCurve) {
  struct Case {
    std::int32_t t, n;
  };
  // The steps must ascend, since RunTo only plays forward. Pairs of neighbouring steps pin the
  // jumps: 29 becomes 89 from 239 to 240, and 1 becomes -1, no active drop, from 624 to 625.
  for (const Case& k : {Case{239, 29}, Case{240, 89}, Case{441, 299}, Case{442, 299},
                        Case{624, 1}, Case{625, -1}}) {
    RunTo(k.t);
    EXPECT_EQ(part->ActiveCodes(), k.n) << "T = " << k.t;
  }
  // From here on no drop moves.
  std::vector<double> rows;
  // The rows can be compared exactly later, because a drop that is not moved has no arithmetic
  // done on its position.
  for (std::int32_t i = 0; i < TDemoPartMatrix::kCodeCount; ++i) rows.push_back(part->Codes(i).PosY());
  RunTo(700);
  for (std::int32_t i = 0; i < TDemoPartMatrix::kCodeCount; ++i) {
    EXPECT_EQ(part->Codes(i).PosY(), rows[static_cast<std::size_t>(i)]) << "drop " << i;
  }
  // The counter stops at the part's length.
  for (int i = 0; i < 400; ++i) part->Process();
  // From step 700 the end is 60 steps or 120 calls away, so the rest of the 400 calls run against
  // the stop.
  EXPECT_EQ(part->Counter(), 760);
}

TEST_F(MatrixPart, FirstBrightGlyphFallsAtStep241) {
  RunTo(240);
  EXPECT_EQ(part->Letters().Count(), 0);
  RunTo(241);
  ASSERT_EQ(part->Letters().Count(), 1);
  const TMatrixLetter& g = part->Letters().Items(0);
  EXPECT_EQ(g.FontIndex(), 1);
  EXPECT_EQ(g.Letter(), 0) << "(0 * 101) mod 94";
  EXPECT_EQ(g.Speed(), 3.0);
  // A new glyph stands at row -60, so -57 means it has already made one move of 3 when the counter
  // first reads 241.
  EXPECT_EQ(g.Y(), -57.0);
  EXPECT_EQ(part->BrightTicks(), 90) << "N + 1 = 90 ticks";
  EXPECT_EQ(part->DimTicks(), 0) << "dim glyphs wait for T > 300";
}

TEST_F(MatrixPart, NameGlyphsComeToRestOnTwoRows) {
  RunTo(572);
  // Opaque white with font index 0 picks the name out of the list; the bright rain glyph of step
  // 241 has font index 1. The pointers are collected anew on each call, so none is held while
  // steps change the list.
  auto names = [&] {
    std::vector<const TMatrixLetter*> v;
    for (std::int32_t i = 0; i < part->Letters().Count(); ++i) {
      const TMatrixLetter& g = part->Letters().Items(i);
      if (g.Color1() == 0xFFFFFFFF && g.FontIndex() == 0) v.push_back(&g);
    }
    return v;
  };
  ASSERT_EQ(names().size(), 12u);
  // 19.5 is 1.5 rows short of this letter's resting row 21.
  EXPECT_EQ(names().back()->Y(), 19.5) << "the last letter still falls at T = 572";
  RunTo(574);
  const auto v = names();
  ASSERT_EQ(v.size(), 12u);
  std::string word;
  // The list keeps the order of creation: seven letters for the row at 3, then five for the row at
  // 21, where the columns start again at 7.
  const std::int32_t xs[12] = {-1, 9, 22, 28, 44, 56, 68, 7, 22, 37, 45, 60};
  for (std::size_t i = 0; i < v.size(); ++i) {
    word += v[i]->Letter();
    EXPECT_EQ(v[i]->X(), xs[i]) << i;
    EXPECT_EQ(v[i]->Y(), i < 7 ? 3.0 : 21.0) << i;
    EXPECT_EQ(v[i]->Speed(), 0.0) << i;
  }
  EXPECT_EQ(word, "VELTRISVASHT");
}

TEST_F(MatrixPart, FadeOutChangesTheConverterAndDeletesTheNameAt703) {
  RunTo(630);
  EXPECT_EQ(part->MapperIndex(), kFourGraysMapper);
  ASSERT_EQ(part->Letters().Count(), 12) << "only the name is left by now";
  RunTo(631);
  EXPECT_EQ(part->MapperIndex(), kShades96Mapper);
  EXPECT_EQ(part->Letters().Items(0).Color1(), 0xFFFFFFFFu) << "d = 0 at T = 631";
  RunTo(632);
  // The fade lives in the top byte, the alpha, which goes from 255 to 254 in this step while the
  // colour bytes stay white.
  EXPECT_EQ(part->Letters().Items(0).Color1(), 0xFEFFFFFFu);
  RunTo(702);
  ASSERT_EQ(part->Letters().Count(), 12);
  EXPECT_GE(part->Letters().Items(0).Color1() >> 24, 5u);
  RunTo(703);
  EXPECT_EQ(part->Letters().Count(), 0);
}

// Restart has to seed the generator itself and draw the columns in drop order. A draw of 0 must
// stay 0, although SetPosX would turn it into 1.
TEST_F(MatrixPart, RestartSeedGivesTheSameColumnsEveryTime) {
  RandSeed() = TDemoPartMatrix::kRestartSeed;
  std::vector<double> expected;
  for (std::int32_t i = 0; i < TDemoPartMatrix::kCodeCount; ++i) expected.push_back(RandomInt(80));

  RunTo(300);
  // A foreign seed here makes the test fail if Restart relies on whatever the generator holds.
  RandSeed() = 12345;
  part->Restart();
  EXPECT_EQ(part->Counter(), 0);
  EXPECT_EQ(part->Phase(), 0);
  EXPECT_EQ(part->Letters().Count(), 0);
  for (std::int32_t i = 0; i < TDemoPartMatrix::kCodeCount; ++i) {
    EXPECT_EQ(part->Codes(i).PosX(), expected[static_cast<std::size_t>(i)]) << "drop " << i;
    EXPECT_EQ(part->Codes(i).PosY(), 0.0);
  }
}

TEST_F(MatrixPart, RenderCopiesTheRainOneUpAndLeft) {
  RunTo(200);
  part->Render();
  part->Render();
  const TBitmapEx& rain = part->RainBitmap();
  int lit = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      // Picture pixel (0, 0) is rain pixel (1, 1), so the rain bitmap must reach column 80 and row
      // 50, and its row 0 and column 0 stay out of the picture.
      ASSERT_EQ(part->Image().GetPixel(x, y), rain.GetPixel(x + 1, y + 1)) << x << "," << y;
      lit += (rain.GetPixel(x + 1, y + 1) & 0xFFFFFF) != 0 ? 1 : 0;
    }
  }
  EXPECT_GT(lit, 20) << "some trails are visible";
  for (int x = 0; x < 80; ++x) EXPECT_EQ(rain.GetPixel(x, 0), 0u) << "row 0 is blacked";
}

// The show's checkpoint test plays Duration + 60 process calls, so the
// half-rate Counter stops near 410 there: the name, the fade and the
// deletions are checked here, restored over the part's state at its end.
TEST_F(MatrixPart, CheckpointsOfTheNameAndTheFadePlayOnAsTheUninterruptedRun) {
  constexpr int kCalls = 40;  // process calls compared after each moment
  // One saved moment and what followed it. The seed is kept beside the state because the generator
  // is global and must be put back separately.
  struct TMoment {
    std::int32_t Counter = 0;  // the name falling, the fade's start, the deletion
    std::vector<std::uint8_t> State;
    std::uint32_t Seed = 0;
    std::vector<std::vector<std::uint8_t>> Pictures;
    std::vector<std::int32_t> Mappers;
  };
  std::vector<TMoment> moments(3);
  // 40 calls are 20 steps, so the windows are 560 to 580, 625 to 645 and 700 to 720. They contain
  // the name coming to rest by 574, the mapper change at 631 and the deletion at 703.
  moments[0].Counter = 560;
  moments[1].Counter = 625;
  moments[2].Counter = 700;
  // Recording and replay share this rhythm of one Process and two Render calls, so their pictures
  // can be compared call by call.
  auto play = [&] {
    part->Process();
    part->Render();
    part->Render();
  };
  auto picture = [&] {
    std::vector<std::uint8_t> bytes;
    for (std::int32_t y = 0; y < part->Image().Height(); ++y) {
      const auto row = part->Image().Row(y);
      bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
  };
  for (TMoment& m : moments) {
    while (part->Counter() < m.Counter) play();
    TStateWriter writer(m.State);
    part->VisitState(writer);
    m.Seed = RandSeed();
    for (int k = 0; k < kCalls; ++k) {
      play();
      m.Pictures.push_back(picture());
      m.Mappers.push_back(part->MapperIndex());
    }
  }
  while (part->Counter() < part->Duration()) play();
  ASSERT_EQ(part->Letters().Count(), 0);

  // Going from the latest moment to the earliest makes each restore go back in time, over a part
  // that has already played past that moment.
  for (auto m = moments.rbegin(); m != moments.rend(); ++m) {
    SCOPED_TRACE(m->Counter);
    TStateReader reader(m->State);
    part->VisitState(reader);
    // Nothing may be left over: reading has to consume exactly the bytes that writing produced.
    EXPECT_EQ(reader.Remaining(), 0u);
    RandSeed() = m->Seed;
    for (int k = 0; k < kCalls; ++k) {
      play();
      ASSERT_EQ(part->MapperIndex(), m->Mappers[static_cast<std::size_t>(k)]) << "call " << k + 1;
      // Comparing inside ASSERT_TRUE keeps a failure message to the call number instead of two
      // dumps of picture bytes.
      ASSERT_TRUE(picture() == m->Pictures[static_cast<std::size_t>(k)])
          << "the picture after " << k + 1 << " calls differs";
    }
  }
}

}  // namespace
}  // namespace vt
