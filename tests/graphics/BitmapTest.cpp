// The base bitmap: sizes that keep pixels and fill white, format
// conversion, row access, pattern cells, checked pixels and flips.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/ImageBytes.h"

namespace vt {
namespace {

using namespace test;

// Pixel (x, y) := value derived from the position, so moved pixels show.
void Number(TBitmapEx& b) {
  // The row number is stored twice: as y + 1 in the alpha byte and as y in green, with x in blue.
  // Conversion to 24 bits loses alpha, but green and blue still identify the pixel.
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, 0x01000000u * (y + 1) + 0x100u * y + x);
}

TEST(BitmapSizeTest, NewAreaIsWhiteAndOldPixelsStayAtTheirPlaces) {
  TBitmapEx b;
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  b.SetWidth(3);
  b.SetHeight(2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.GetPixel(x, y), 0xFFFFFFFFu);
  Number(b);
  // Widening from 3 to 4 changes the row length, so the old rows have to be moved one by one.
  // Copying the buffer as a single block would put the first pixel of row 1 at the end of row 0.
  b.SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool old = x < 3 && y < 2;
      EXPECT_EQ(b.GetPixel(x, y), old ? 0x01000000u * (y + 1) + 0x100u * y + x : 0xFFFFFFFFu)
          << x << "," << y;
    }
  b.SetWidth(2);
  EXPECT_EQ(b.GetPixel(1, 1), 0x02000101u);

  TBitmapEx rgb(2, 1, pf24bit);
  // Two pixels of three bytes make exactly 6: rows are not padded to a multiple of four.
  EXPECT_EQ(rgb.BytesPerLine(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rgb.ScanLine(0)[i], 255);
}

TEST(BitmapSizeTest, SizesThatCannotBeAPictureRaise) {
  TBitmapEx b(2, 2);
  // Both the side and the area are limited. 65536 is one past the longest side, while 4097 x 4097
  // has short sides but more pixels than the 4096 x 4096 accepted below. 65535 x 65535 is
  // 4294836225, which does not fit in 32 signed bits, so the area needs a wider type.
  for (const auto& [w, h] : {std::pair{-1, 1}, {1, -1}, {65536, 1}, {4097, 4097}, {65535, 65535}})
    EXPECT_THROW(b.SetSize(w, h), Exception) << w << "x" << h;
  // A refused size leaves the bitmap as it was.
  EXPECT_EQ(b.Width(), 2);
  EXPECT_NO_THROW(b.SetSize(65535, 2));
  EXPECT_NO_THROW(b.SetSize(4096, 4096));
}

TEST(BitmapFormatTest, ConversionKeepsColoursAndGives32BitPixelsAlphaZero) {
  TBitmapEx b(2, 1, pf24bit);
  std::uint8_t* row = b.ScanLine(0);
  // Bytes are stored blue, green, red, so 1, 2, 3 reads back as 0x00030201.
  const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  std::copy(bytes, bytes + 6, row);
  b.SetPixelFormat(pf32bit);
  EXPECT_EQ(b.BytesPerPixel(), 4);
  EXPECT_EQ(b.GetPixel(0, 0), 0x00030201u);
  EXPECT_EQ(b.GetPixel(1, 0), 0x00060504u);
  b.SetPixel(1, 0, 0x7F0A0B0Cu);
  b.SetPixelFormat(pf24bit);
  // Pixel 1 now starts at byte 3: blue 0x0C comes first, red 0x0A is at byte 5, and the alpha 0x7F
  // is gone.
  EXPECT_EQ(b.Row(0)[3], 0x0C);
  EXPECT_EQ(b.Row(0)[5], 0x0A);
  // The two accessors report a wrong format with different exception types, and callers that catch
  // one will not necessarily catch the other.
  EXPECT_THROW(b.GetPixel(0, 0), std::out_of_range);  // not 32-bit
  EXPECT_THROW(b.ScanLine32(0), Exception);
}

TEST(BitmapAccessTest, RowsAreTopDownAndCheckedAccessRejectsOutsidePixels) {
  TBitmapEx b(3, 2);
  Number(b);
  EXPECT_EQ(b.ScanLine32(1)[2], b.GetPixel(2, 1));
  // Row 1 follows row 0 in memory at a positive distance, so callers may step forward by
  // BytesPerLine.
  EXPECT_EQ(b.ScanLine(1), b.ScanLine(0) + b.BytesPerLine());
  EXPECT_EQ(b.Row32(1).size(), 3u);
  EXPECT_EQ(b.Pixels(2, 1), 0x02000102u);
  for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
    EXPECT_THROW(b.GetPixel(x, y), std::out_of_range);
    EXPECT_THROW(b.SetPixel(x, y, 0), std::out_of_range);
  }
  EXPECT_THROW(b.ScanLine(2), Exception);
  EXPECT_THROW(b.ScanLine(-1), Exception);
}

TEST(BitmapFlipTest, FlipVerticalSwapsRowsAndKeepsAnOddMiddleRow) {
  // height -> the source row that lands in each row
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {4, {3, 2, 1, 0}}, {5, {4, 3, 2, 1, 0}}, {1, {0}}, {0, {}}};
  for (const auto& [height, from] : cases) {
    for (const TPixelFormat format : {pf32bit, pf24bit}) {
      TBitmapEx b(2, height, pf32bit);
      Number(b);
      TBitmapEx original;
      original.Assign(b);
      // The flip runs in the format under test, then the bitmap returns to 32 bits because
      // GetPixel reads nothing else. That round trip clears alpha, hence the colour-only
      // comparison.
      b.SetPixelFormat(format);
      b.FlipVertical();
      b.SetPixelFormat(pf32bit);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < 2; ++x)
          EXPECT_EQ(b.GetPixel(x, y) & 0xFFFFFF, original.GetPixel(x, from[y]) & 0xFFFFFF)
              << "height " << height << " row " << y;
    }
  }
}

TEST(BitmapFlipTest, FlipHorizontalReversesEveryRowInBothFormats) {
  for (const TPixelFormat format : {pf32bit, pf24bit}) {
    // Width 1 must stay unchanged, 2 is a plain swap, and 3 has a middle pixel that stays put. In
    // 24-bit rows whole pixels must trade places, since reversing single bytes would exchange red
    // and blue.
    for (const int width : {1, 2, 3}) {
      TBitmapEx b(width, 2);
      Number(b);
      TBitmapEx original;
      original.Assign(b);
      b.SetPixelFormat(format);
      b.FlipHorizontal();
      b.SetPixelFormat(pf32bit);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width; ++x)
          EXPECT_EQ(b.GetPixel(x, y) & 0xFFFFFF, original.GetPixel(width - 1 - x, y) & 0xFFFFFF);
    }
  }
}

TEST(BitmapPatternTest, CellRectanglesWrapAround) {
  TBitmapEx b(80, 100);
  EXPECT_EQ(b.GetPatternSize(), Point(80, 100));
  EXPECT_EQ(b.GetPatternRect(5), Rect(0, 0, 80, 100));  // one cell: every number is cell 0
  b.SetPatternWidth(80);
  b.SetPatternHeight(50);
  EXPECT_EQ(b.GetPatternRect(0), Rect(0, 0, 80, 50));
  EXPECT_EQ(b.GetPatternRect(1), Rect(0, 50, 80, 100));
  EXPECT_EQ(b.GetPatternRect(2), Rect(0, 0, 80, 50));

  TBitmapEx sheet(70, 50);  // 3 x 2 cells of 22 x 24; the 4 columns and 2 rows left over belong to none
  sheet.SetPatternWidth(22);
  sheet.SetPatternHeight(24);
  // Cells are numbered along each row first, and the number wraps at 3 * 2 = 6. Cell 10 becomes 4,
  // which is column 1 of row 1, so its rectangle starts at 22, 24.
  const std::vector<std::pair<int, TRect>> cells = {{0, Rect(0, 0, 22, 24)},   {2, Rect(44, 0, 66, 24)},
                                                    {3, Rect(0, 24, 22, 48)},  {5, Rect(44, 24, 66, 48)},
                                                    {6, Rect(0, 0, 22, 24)},   {10, Rect(22, 24, 44, 48)}};
  for (const auto& [cell, rect] : cells) EXPECT_EQ(sheet.GetPatternRect(cell), rect) << cell;

  // With zero cells there is nothing to wrap the number by, so the result is an empty rectangle.
  // Negative cell sizes and an empty bitmap end the same way.
  sheet.SetPatternWidth(71);  // no whole cell fits
  EXPECT_TRUE(sheet.GetPatternRect(0).IsEmpty());
  sheet.SetPatternWidth(-4);
  EXPECT_TRUE(sheet.GetPatternRect(1).IsEmpty());
  EXPECT_TRUE(TBitmapEx().GetPatternRect(0).IsEmpty());
}

TEST(BitmapMatchSizeTest, TakesSizeAndFormatButNoPixels) {
  TBitmapEx source(5, 3, pf24bit);
  TBitmapEx b(2, 2);
  b.Fill(0x11223344u);
  // Matching both resizes and converts the target. Its own pixels keep their coordinates and
  // colours, while the alpha 0x11 is lost in the 24-bit format.
  b.MatchSize(source);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  b.SetPixelFormat(pf32bit);
  EXPECT_EQ(b.GetPixel(1, 1) & 0xFFFFFF, 0x223344u);  // kept in place
  EXPECT_EQ(b.GetPixel(4, 2) & 0xFFFFFF, 0xFFFFFFu);  // new area white
}

TEST(BitmapFillRectTest, CanvasFillClipsAndWritesAlphaZero) {
  TBitmapEx b(4, 3);
  b.Fill(kWhite);
  // The right and bottom edges are exclusive, so after clipping only columns 0 and 1 of rows 0 and
  // 1 are filled. The colour argument has red in its low byte, whereas a stored pixel has it in
  // bits 16 to 23, so 0x0000FF becomes 0x00FF0000.
  b.FillRect(Rect(-1, -1, 2, 2), 0x0000FF);  // red in graphics-library order
  EXPECT_EQ(b.GetPixel(0, 0), 0x00FF0000u);
  EXPECT_EQ(b.GetPixel(1, 1), 0x00FF0000u);
  EXPECT_EQ(b.GetPixel(2, 1), kWhite);
  EXPECT_EQ(b.GetPixel(0, 2), kWhite);
}

}  // namespace
}  // namespace vt
