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

class TContactSheet {
 public:
  static constexpr int kGap = 4;  // pixels between pictures and around the grid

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

  // Writes the sheet as a PNG, one row of the grid at a time, so a long run
  // never needs the whole picture in memory. Raises vt::Exception ("Could
  // not write picture <path>"; "No pictures for the contact sheet <path>"
  // when nothing was added).
  void Write(const std::string& path) const;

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
