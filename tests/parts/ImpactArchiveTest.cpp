// The show archive the build writes: it opens with the program's own
// settings, and its impact record decodes to a sheet the scene plays
// through without wrapping.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "archive/ShowArchive.h"
#include "graphics/BitmapEx.h"
#include "parts/DemoPartE.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Mean of the colour bytes of one cell.
double CellMean(const TBitmapEx& sheet, int cell) {
  const TRect r = sheet.GetPatternRect(cell);
  double sum = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const std::uint32_t p = sheet.GetPixel(x, y);
      sum += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
    }
  return sum / (3.0 * (r.Right - r.Left) * (r.Bottom - r.Top));
}

TEST(ShowArchive, TheImpactSheetOpensWithTheShowSettingsAndHoldsEnoughCells) {
  const fs::path show = VT_SHOW_DIR;
  // Checked first: opening a missing archive would create an empty one.
  ASSERT_TRUE(fs::exists(show / "gfx" / "vorthalune.gfx")) << "build the show_archive target";
  const fs::path previous = fs::current_path();
  fs::current_path(show);
  TXarq archive;
  const int opened = OpenShowArchive(archive, kShowArchiveDefaultPassword);
  std::vector<std::uint8_t> record;
  const int read = archive.ReadRecord(kImpactRecordName, record);
  TBitmapEx sheet;
  const int loaded = sheet.LoadFromArchive(archive, kImpactRecordName);
  fs::current_path(previous);

  ASSERT_EQ(opened, 0);
  ASSERT_EQ(read, 0);
  ASSERT_GT(record.size(), 3u);
  EXPECT_EQ(record[0], ikJPEG);
  EXPECT_EQ(record[1], 0xFF);  // the JPEG's start-of-image marker
  EXPECT_EQ(record[2], 0xD8);
  ASSERT_EQ(loaded, 0);
  EXPECT_EQ(sheet.Width() % 80, 0);
  EXPECT_EQ(sheet.Height() % 50, 0);
  EXPECT_LE(sheet.Width(), 65500);
  EXPECT_LE(sheet.Height(), 65500);
  EXPECT_GE((sheet.Width() / 80) * (sheet.Height() / 50), kImpactCellsPlayed);

  // The animation is there: a calm start, the flash of the impact, calm again.
  sheet.SetPatternWidth(80);
  sheet.SetPatternHeight(50);
  sheet.Ensure32Bit();
  const double calm = CellMean(sheet, 0);
  double brightest = 0;
  for (int c = 0; c < kImpactCellsPlayed; ++c) brightest = std::max(brightest, CellMean(sheet, c));
  EXPECT_GT(calm, 5.0);
  EXPECT_GT(brightest, 3.0 * calm);
  EXPECT_LT(CellMean(sheet, kImpactCellsPlayed - 1), 2.0 * calm);
}

}  // namespace
}  // namespace vt
