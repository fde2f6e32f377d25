// A real terminal emulator (libvterm) for tests: feed it terminal output and
// read every cell back as a console cell (CP437 character and attribute).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/ConsoleHost.h"

struct VTerm;

namespace vt {

class TVtermScreen {
 public:
  // cols x rows terminal whose 16 colours are the console palette.
  TVtermScreen(int cols, int rows);
  ~TVtermScreen();
  TVtermScreen(const TVtermScreen&) = delete;
  TVtermScreen& operator=(const TVtermScreen&) = delete;

  void Feed(std::string_view bytes);
  // The cell as the console would store it: character 0x20 for an empty
  // cell, High 0; attribute from the exact colours (0xFFFF when a colour
  // is not one of the sixteen, or the character is no CP437 character).
  TConsoleCell Cell(int x, int y) const;
  // The row's characters as CP437 text, trailing spaces dropped.
  std::string RowText(int y) const;
  int Cols() const { return Cols_; }
  int Rows() const { return Rows_; }

 private:
  VTerm* Vt_;
  int Cols_;
  int Rows_;
};

// A console cell as a terminal can show it: character 0 looks like a space.
inline TConsoleCell Shown(TConsoleCell cell) {
  if (cell.Char == 0) cell.Char = ' ';
  return cell;
}

}  // namespace vt
