// A contact sheet: console pictures taken during a run, laid out in a grid
// in one PNG, each with a line of text above it (its step and scene). The
// pictures are painted by the cell painter, as screenshots are; the labels
// are drawn with the same console font, so a label line is the console's
// own text in the pictures' square cells.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/recording/CellPainter.h"
#include "console/recording/PsfFont.h"

namespace vt {

class TOutputFile;

// A sheet's size in pixels and the bytes its pictures take while the run
// lasts.
struct TSheetSize {
  std::int64_t Width = 0, Height = 0, KeptBytes = 0;
  // Within kMaxSide by kMaxSide pixels and kMaxKeptBytes.
  bool Fits() const;
};

class TContactSheet {
 public:
  static constexpr int kGap = 4;  // pixels between pictures and around the grid
  // libpng's default limit for a picture's width and height (the format's
  // own is 2^31 - 1), and the memory the kept pictures may take.
  static constexpr std::int64_t kMaxSide = 1'000'000;
  static constexpr std::int64_t kMaxKeptBytes = std::int64_t{256} << 20;

  // columns: pictures in a row (at least 1). scale: 1, 2 or 4; pictures are
  // reduced by that factor (each pixel the mean of scale x scale), labels
  // keep the font's size. Raises vt::Exception for other values.
  TContactSheet(const TPsfFont& font, int columns, int scale);

  // Keeps a copy of `cells` (cols * rows console cells, row by row) and the
  // label (code page 437 text; cut to the picture's width when drawn). The
  // first picture fixes the size of every tile; others are clipped to it.
  void Add(std::span<const TConsoleCell> cells, int cols, int rows, std::string label);
  std::size_t Count() const { return Labels_.size(); }

  // Geometry of the sheet with the pictures added so far.
  int PictureWidth() const { return Cols_ * TPsfFont::Width() / Scale_; }
  int PictureHeight() const { return Rows_ * Font_.Height() / Scale_; }
  int TileHeight() const { return Font_.Height() + PictureHeight(); }
  int GridColumns() const;
  int GridRows() const;
  int Width() const { return kGap + GridColumns() * (PictureWidth() + kGap); }
  int Height() const { return kGap + GridRows() * (TileHeight() + kGap); }

  // The size a sheet of `pictures` pictures of cols by rows console cells
  // would have, known before any is taken.
  static TSheetSize SizeFor(std::int64_t pictures, int columns, int scale, int cols, int rows, int fontHeight);

  // Writes the sheet as a PNG, one row of the grid at a time, so a long run
  // never needs the whole picture in memory: into the file named (renamed
  // over the old one when complete), or into an output file made before,
  // completed and left to the caller to commit. Raises vt::Exception
  // ("Could not write picture <path>"; "No pictures for the contact sheet
  // <path>" when nothing was added).
  void Write(const std::string& path) const;
  void Write(TOutputFile& out) const;

 private:
  void PaintTile(std::size_t index, TRgbImage& strip, int x0, TRgbImage& full) const;

  const TPsfFont& Font_;
  TCellPainter Painter_;
  int Columns_;
  int Scale_;
  int Cols_ = 0;
  int Rows_ = 0;
  std::vector<std::vector<TConsoleCell>> Cells_;
  std::vector<std::string> Labels_;
};

}  // namespace vt
