// Draws console cells as a picture: each cell is one glyph of a console
// font, foreground and background from the cell's attribute in the 16
// standard colours. Screenshots and contact sheets are painted with it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Colors.h"
#include "console/ConsoleHost.h"
#include "console/recording/PsfFont.h"

namespace vt {

// An 8-bit RGB picture, rows top-down, 3 bytes a pixel.
struct TRgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  TRgbImage() = default;
  TRgbImage(int width, int height)
      : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height * 3, 0) {}
  std::uint8_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width * 3; }
  const std::uint8_t* Row(int y) const { return Pixels.data() + static_cast<std::size_t>(y) * Width * 3; }
};

// The 16 colours indexed by the console's attribute numbering (bit 0 blue,
// bit 1 green, bit 2 red, bit 3 bright), as graphics-library colours.
using TConsolePalette = std::array<TColor, 16>;
const TConsolePalette& StandardConsolePalette();

class TCellPainter {
 public:
  explicit TCellPainter(const TPsfFont& font, const TConsolePalette& palette = StandardConsolePalette())
      : Font_(font), Palette_(palette) {}

  int CellWidth() const { return TPsfFont::Width(); }
  int CellHeight() const { return Font_.Height(); }

  // cells: cols * rows console cells, row by row. Paints them with the
  // top-left corner at pixel (x0, y0) of `image`; what falls outside the
  // image is clipped. Character 0 is drawn blank, as a terminal shows it.
  void Paint(std::span<const TConsoleCell> cells, int cols, int rows, TRgbImage& image, int x0 = 0,
             int y0 = 0) const;

  // A new picture of exactly the cells.
  TRgbImage Paint(std::span<const TConsoleCell> cells, int cols, int rows) const;

 private:
  const TPsfFont& Font_;
  TConsolePalette Palette_;
};

class TOutputFile;

// Writes an 8-bit RGB PNG row by row, top first, for pictures too large to
// hold whole. Raises vt::Exception ("Could not write picture <path>", or
// the output file's error) when the file cannot be written, also from
// Close when rows are missing.
class TPngRowWriter {
 public:
  // Into the file named: Close renames it over the old one (TOutputFile).
  TPngRowWriter(const std::string& path, int width, int height);
  // Into an output file made before: Close completes it; the caller commits.
  TPngRowWriter(TOutputFile& out, int width, int height);
  ~TPngRowWriter();
  TPngRowWriter(const TPngRowWriter&) = delete;
  TPngRowWriter& operator=(const TPngRowWriter&) = delete;

  // `rgb`: width * 3 bytes.
  void WriteRow(const std::uint8_t* rgb);
  void Close();

 private:
  TPngRowWriter(std::unique_ptr<TOutputFile> owned, int width, int height);

  struct TState;
  std::string Error_;
  int Height_;
  int Rows_ = 0;
  std::unique_ptr<TState> State_;
};

// Writes `image` as an 8-bit RGB PNG into `out` and completes it (the
// caller commits), or into the file named. Raises vt::Exception ("Could not
// write picture <path>") when the file cannot be written.
void WritePng(TOutputFile& out, const TRgbImage& image);
void WritePng(const std::string& path, const TRgbImage& image);

}  // namespace vt
