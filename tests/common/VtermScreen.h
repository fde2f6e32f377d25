// A real terminal emulator (libvterm) for tests: feed it terminal output
// and read every cell back, either as shown (character and the colours as
// the terminal holds them) or as the console would store it (CP437
// character and attribute); also the cursor, its visibility and the title.
// Its sixteen colours are the console palette and it has an alternate
// screen, as the terminals the show runs in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/ConsoleHost.h"
#include "console/ShownColours.h"

struct VTerm;
struct VTermScreen;

namespace vt::test {

// What the terminal reports besides its cells.
struct TVtermProps {
  bool CursorVisible = true;
  std::string Title;
};

class TVtermScreen {
 public:
  // A colour as read back: an ANSI index 0..15, an RGB value (0xRRGGBB,
  // flagged with kRgb), or kDefault.
  static constexpr std::int32_t kDefault = -1;
  static constexpr std::int32_t kRgb = 0x1000000;

  struct TShown {
    char32_t Char;
    std::int32_t Fore;
    std::int32_t Back;
  };

  TVtermScreen(int columns, int rows);
  ~TVtermScreen();
  TVtermScreen(const TVtermScreen&) = delete;
  TVtermScreen& operator=(const TVtermScreen&) = delete;

  void Feed(std::string_view bytes);
  // A resized terminal: the cells that still fit keep what they show.
  void Resize(int columns, int rows);

  // The character (a space for an empty cell) and its colours as given.
  TShown At(int column, int row) const;
  // The cell as the console would store it: character 0x20 for an empty
  // cell, High 0; attribute from the exact colours (0xFFFF when a colour
  // is not one of the sixteen, or the character is no CP437 character).
  TConsoleCell Cell(int column, int row) const;
  // The row's characters as CP437 text, trailing spaces dropped.
  std::string RowText(int row) const;

  int CursorColumn() const;
  int CursorRow() const;
  bool CursorVisible() const { return Props_.CursorVisible; }
  const std::string& Title() const { return Props_.Title; }
  int Columns() const { return Columns_; }
  int Rows() const { return Rows_; }

 private:
  int Columns_, Rows_;
  VTerm* Vt_;
  VTermScreen* Screen_;
  TVtermProps Props_;
};

// Whether two cells as read back look the same to a viewer: the same
// character and the colours of it that show (ShownColours) equal, or both
// solid (a space or a full block) in the same colour.
inline bool LookSame(const TVtermScreen::TShown& a, const TVtermScreen::TShown& b) {
  if (IsSolid(a.Char) && IsSolid(b.Char)) {
    auto colour = [](const TVtermScreen::TShown& s) { return ShownColours(s.Char).Back ? s.Back : s.Fore; };
    return colour(a) == colour(b);
  }
  const TShownColours shown = ShownColours(a.Char);
  return a.Char == b.Char && (!shown.Fore || a.Fore == b.Fore) && (!shown.Back || a.Back == b.Back);
}

// A console cell as a terminal can show it: character 0 looks like a space.
inline TConsoleCell Shown(TConsoleCell cell) {
  if (cell.Char == 0) cell.Char = ' ';
  return cell;
}

}  // namespace vt::test
