// The impact scene against small sheets in a show archive made for the
// test: which cells each step shows, the frozen end and the black picture
// when the record is missing or damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ShowArchive.h"
#include "archive/XarqWriter.h"
#include "ascii/ShowMapperIndex.h"
#include "parts/DemoPartE.h"
#include "parts/GfxFixture.h"
#include "sequencing/DemoFx.h"

namespace vt {
namespace {

// Grey level of cell c of the test sheet.
constexpr std::uint32_t CellGrey(int c) { return 40u * static_cast<std::uint32_t>(c + 1); }

// A picture record (kind byte, then a top-down 32-bit TGA) of a sheet of
// columns x rows cells of 80 x 50, cell c filled with grey CellGrey(c).
std::vector<std::uint8_t> SheetRecord(int columns, int rows) {
  const int w = columns * 80, h = rows * 50;
  std::vector<std::uint8_t> r = {static_cast<std::uint8_t>(ikTarga)};
  const std::uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8),
                                   static_cast<std::uint8_t>(h & 0xFF), static_cast<std::uint8_t>(h >> 8), 32, 0x20};
  r.insert(r.end(), header, header + 18);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto g = static_cast<std::uint8_t>(CellGrey(y / 50 * columns + x / 80));
      r.insert(r.end(), {g, g, g, 255});
    }
  return r;
}

class ImpactPart : public test::GfxFolderFixture {
 protected:
  // Writes gfx\vorthalune.gfx with the show's settings holding `records`
  // and opens the program's archive on it.
  void OpenArchive(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& records) {
    TXarqBuildSettings settings;
    settings.Password = std::string(kShowArchiveDefaultPassword);
    TXarqWriter writer(settings);
    for (const auto& [name, data] : records) writer.Add(name, data);
    writer.Save("gfx/vorthalune.gfx");
    ASSERT_EQ(OpenShowArchive(Archive(), kShowArchiveDefaultPassword), 0);
  }
};

std::uint32_t Grey(const TBitmapEx& image, int x, int y) { return (image.GetPixel(x, y) >> 8) & 0xFF; }

void Step(TDemoPart& part, int steps) {
  for (int i = 0; i < steps; ++i) part.Process();
}

TEST_F(ImpactPart, OddStepsShowTheNextCellEvenStepsMixTwo) {
  OpenArchive({{kImpactRecordName, SheetRecord(2, 2)}});  // 4 cells: numbers wrap
  TDemoPartE part;
  part.Restart();
  ASSERT_EQ(part.LoadResult(), 0);
  EXPECT_EQ(part.Duration(), 1920);
  EXPECT_EQ(part.MapperIndex(), kShades64Mapper);
  struct TCase {
    int N;
    int Cell;   // the cell shown at odd steps
    int Mixed;  // at even steps: cells k and k + 1
  };
  for (const TCase c : {TCase{0, -1, 0}, TCase{1, 1, -1}, TCase{2, -1, 1}, TCase{7, 0, -1},
                        TCase{10, -1, 1}, TCase{1915, 2, -1}}) {
    Step(part, c.N - part.Counter());
    part.Render();
    const std::uint32_t g = Grey(part.Image(), 40, 25);
    if (c.Cell >= 0) {
      // Weight 255 over what was there: the cell's grey, or one below it.
      EXPECT_LE(g, CellGrey(c.Cell)) << "n = " << c.N;
      EXPECT_GE(g + 1, CellGrey(c.Cell)) << "n = " << c.N;
    } else {
      const std::uint32_t mean = (CellGrey(c.Mixed) + CellGrey((c.Mixed + 1) % 4)) / 2;
      EXPECT_NEAR(static_cast<double>(g), mean, 2.0) << "n = " << c.N;
    }
    EXPECT_EQ(Grey(part.Image(), 0, 0), g);
    EXPECT_EQ(Grey(part.Image(), 79, 49), g);
  }
  // Rendering again at the same step moves no byte by more than one level.
  const std::uint32_t once = Grey(part.Image(), 40, 25);
  part.Render();
  EXPECT_LE(std::abs(static_cast<int>(Grey(part.Image(), 40, 25)) - static_cast<int>(once)), 1);
}

TEST_F(ImpactPart, FromStep1916TheLastFrameStaysAndTheCounterStopsAt1920) {
  OpenArchive({{kImpactRecordName, SheetRecord(2, 2)}});
  TDemoPartE part;
  part.Restart();
  Step(part, 1915);
  part.Render();
  const std::uint32_t last = part.Image().GetPixel(40, 25);
  Step(part, 1);
  part.Render();  // would show cell 958 + 1 mixed in
  EXPECT_EQ(part.Image().GetPixel(40, 25), last);
  Step(part, 20);
  EXPECT_EQ(part.Counter(), 1920);
  part.Render();
  EXPECT_EQ(part.Image().GetPixel(40, 25), last);
}

TEST_F(ImpactPart, AMissingOrDamagedRecordShowsBlack) {
  for (const bool damaged : {false, true}) {
    if (damaged) {
      OpenArchive({{kImpactRecordName, {static_cast<std::uint8_t>(ikJPEG), 0xFF, 0xD8, 0x00, 0x11}}});
    } else {
      OpenArchive({{"other.jpg", SheetRecord(1, 1)}});
    }
    TDemoPartE part;
    part.Restart();
    EXPECT_EQ(part.LoadResult(), kLoadFromArchiveFailed);
    EXPECT_EQ(part.Sheet().Width(), 0);
    for (int n = 0; n < 4; ++n) {
      part.Render();
      for (const auto& [x, y] : {std::pair{0, 0}, std::pair{40, 25}, std::pair{79, 49}})
        EXPECT_EQ(part.Image().GetPixel(x, y) & 0xFFFFFF, 0u) << "damaged " << damaged << " n " << n;
      part.Process();
    }
  }
}

}  // namespace
}  // namespace vt
