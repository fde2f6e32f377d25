// Contact sheet layout and painting: per grid row a strip of tiles, each a
// label line over a (reduced) picture, on a dark background.
#include "console/recording/ContactSheet.h"

#include <algorithm>

#include "base/Exception.h"
#include "console/recording/OutputFile.h"

namespace vt {

namespace {
// Collects cell pictures with their labels and writes them as one PNG grid. Add brings each
// picture to a common size, so the geometry follows from the first picture, the count and the
// scale. Write then reuses one strip for each grid row: it is cleared, PaintTile draws the row's
// tiles into it, and its pixel rows go to the PNG writer in order.
constexpr std::uint8_t kBackground = 0x30;  // dark grey between the tiles
constexpr std::uint16_t kLabelAttribute = 0x0F;  // bright white on black

void FillRgb(TRgbImage& image, std::uint8_t value) { std::fill(image.Pixels.begin(), image.Pixels.end(), value); }
}  // namespace

TContactSheet::TContactSheet(const TPsfFont& font, int columns, int scale)
    : Font_(font), Painter_(font), Columns_(columns), Scale_(scale) {
  if (columns < 1 || (scale != 1 && scale != 2 && scale != 4)) throw Exception("Bad contact sheet layout");
}

void TContactSheet::Add(std::span<const TConsoleCell> cells, int cols, int rows, std::string label) {
  const std::size_t count = static_cast<std::size_t>(std::max(cols, 0)) * std::max(rows, 0);
  if (count == 0 || cells.size() < count) return;
  // Cells_ and Labels_ grow together and share their index, so an empty label list means this is
  // the first picture.
  if (Labels_.empty()) {
    Cols_ = cols;
    Rows_ = rows;
  }
  // Stored at the first picture's size, so every tile is painted alike.
  std::vector<TConsoleCell> kept(static_cast<std::size_t>(Cols_) * Rows_);
  for (int y = 0; y < std::min(rows, Rows_); ++y) {
    // Source rows are `cols` apart, kept rows Cols_ apart: of a 100-column picture on an 80-column
    // sheet, row 1 is read from cell 100 and stored at cell 80. A smaller picture leaves default
    // cells to the right and below.
    const auto row = cells.subspan(static_cast<std::size_t>(y) * cols, static_cast<std::size_t>(std::min(cols, Cols_)));
    std::ranges::copy(row, kept.begin() + static_cast<std::ptrdiff_t>(y) * Cols_);
  }
  Cells_.push_back(std::move(kept));
  Labels_.push_back(std::move(label));
}

// At least 1 even with no pictures, because GridRows divides by it.
int TContactSheet::GridColumns() const { return std::max(1, std::min<int>(Columns_, static_cast<int>(Count()))); }

int TContactSheet::GridRows() const {
  const int n = static_cast<int>(Count());
  // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
  return (n + GridColumns() - 1) / GridColumns();
}

void TContactSheet::PaintTile(std::size_t index, TRgbImage& strip, int x0, TRgbImage& full) const {
  // The label: one line of cells as wide as the picture.
  const int labelCols = PictureWidth() / TPsfFont::Width();
  std::vector<TConsoleCell> line(static_cast<std::size_t>(labelCols));
  const std::string& label = Labels_[index];
  for (int i = 0; i < labelCols; ++i) {
    // The unsigned cast keeps code page 437 bytes above 127 from turning negative; short labels
    // are padded with blanks.
    const auto code = i < static_cast<int>(label.size()) ? static_cast<std::uint8_t>(label[i]) : std::uint8_t{' '};
    line[static_cast<std::size_t>(i)] = {code, 0, kLabelAttribute};
  }
  Painter_.Paint(line, labelCols, 1, strip, x0, kGap);

  const int y0 = kGap + Font_.Height();
  if (Scale_ == 1) {
    Painter_.Paint(Cells_[index], Cols_, Rows_, strip, x0, y0);
    return;
  }
  // Kept pictures all have the same size, so each one covers `full` completely and nothing of the
  // previous tile remains.
  Painter_.Paint(Cells_[index], Cols_, Rows_, full, 0, 0);
  const int area = Scale_ * Scale_;
  for (int y = 0; y < PictureHeight(); ++y) {
    std::uint8_t* out = strip.Row(y0 + y) + static_cast<std::size_t>(x0) * 3;
    for (int x = 0; x < PictureWidth(); ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < Scale_; ++dy) {
          const std::uint8_t* in = full.Row(y * Scale_ + dy) + static_cast<std::size_t>(x) * Scale_ * 3 + c;
          for (int dx = 0; dx < Scale_; ++dx) sum += in[dx * 3];
        }
        *out++ = static_cast<std::uint8_t>((sum + area / 2) / area);
      }
    }
  }
}

TSheetSize TContactSheet::SizeFor(std::int64_t pictures, int columns, int scale, int cols, int rows, int fontHeight) {
  // Must agree with Width() and Height(). Ten 80 by 25 pictures, 4 columns, scale 2 and an 8 by 16
  // font make 3 grid rows: 4 + 4 * (320 + 4) = 1300 wide, 4 + 3 * (16 + 200 + 4) = 664 high.
  const std::int64_t gridColumns = std::max<std::int64_t>(1, std::min<std::int64_t>(columns, pictures));
  const std::int64_t gridRows = (pictures + gridColumns - 1) / gridColumns;
  const std::int64_t width = kGap + gridColumns * (cols * TPsfFont::Width() / scale + kGap);
  const std::int64_t height = kGap + gridRows * (fontHeight + rows * fontHeight / scale + kGap);
  return {width, height, pictures * cols * rows * static_cast<std::int64_t>(sizeof(TConsoleCell))};
}

bool TSheetSize::Fits() const {
  return Width <= TContactSheet::kMaxSide && Height <= TContactSheet::kMaxSide && KeptBytes <= TContactSheet::kMaxKeptBytes;
}

void TContactSheet::Write(const std::string& path) const {
  TOutputFile out(path, "Could not write picture " + path);
  Write(out);
  out.Commit();
}

void TContactSheet::Write(TOutputFile& out) const {
  if (Count() == 0) throw Exception("No pictures for the contact sheet " + out.Target().string());
  TPngRowWriter writer(out, Width(), Height());
  const int tileWidth = PictureWidth() + kGap;
  TRgbImage strip(Width(), kGap + TileHeight());
  TRgbImage full(Cols_ * TPsfFont::Width(), Rows_ * Font_.Height());
  for (int row = 0; row < GridRows(); ++row) {
    // Clearing also keeps the previous row's tiles out of the empty places in a last row that is
    // not full.
    FillRgb(strip, kBackground);
    for (int col = 0; col < GridColumns(); ++col) {
      const std::size_t index = static_cast<std::size_t>(row) * GridColumns() + col;
      if (index >= Count()) break;
      PaintTile(index, strip, kGap + col * tileWidth, full);
    }
    // The strip holds the gap above its tiles but not the one below, so the rows written add up to
    // Height() only with the final gap; Close raises on any other number.
    for (int y = 0; y < strip.Height; ++y) writer.WriteRow(strip.Row(y));
  }
  // The gap below the last row.
  for (int y = 0; y < kGap; ++y) writer.WriteRow(strip.Row(0));
  writer.Close();
}

}  // namespace vt
