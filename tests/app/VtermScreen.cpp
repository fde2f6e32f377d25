// libvterm wrapper: the palette is set to the console's exact colours, so a
// cell's RGB identifies its console colour number without guessing.
#include "VtermScreen.h"

#include <vterm.h>

#include <array>
#include <map>

#include "console/Cp437.h"

namespace vt {

namespace {
// Turns terminal output into console cells by letting libvterm interpret the bytes and then
// translating its screen on demand. The constructor loads the console's colours as RGB, Feed
// advances the emulator, and Cell maps a character through the reverse CP437 table and colours
// through an exact palette search. RowText is built on Cell, so it shares its rules for empty and
// unknown cells.
const std::map<char32_t, std::uint8_t>& UnicodeToCp437() {
  static const std::map<char32_t, std::uint8_t> table = [] {
    std::map<char32_t, std::uint8_t> t;
    // Counts down so that the lowest code wins if several share a Unicode character.
    for (int c = 255; c >= 1; --c) t[Cp437ToUnicode(static_cast<std::uint8_t>(c))] = static_cast<std::uint8_t>(c);
    return t;
  }();
  return table;
}

// Takes the colour by value because the conversion rewrites it in place; returns -1 when no
// palette entry matches exactly.
int ConsoleColor(const VTermScreen* screen, VTermColor color) {
  vterm_screen_convert_color_to_rgb(screen, &color);
  for (int i = 0; i < 16; ++i) {
    const TRgb& p = kConsolePalette[i];
    if (color.rgb.red == p.R && color.rgb.green == p.G && color.rgb.blue == p.B) return i;
  }
  return -1;
}
}  // namespace

TVtermScreen::TVtermScreen(int cols, int rows) : Vt_(vterm_new(rows, cols)), Cols_(cols), Rows_(rows) {
  vterm_set_utf8(Vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(Vt_);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  VTermState* state = vterm_obtain_state(Vt_);
  for (int ansi = 0; ansi < 16; ++ansi) {
    // The index here is the ANSI number, but ConsoleColor returns a kConsolePalette index; the RGB
    // value links the two orders.
    const TRgb p = AnsiPalette()[ansi];
    VTermColor c;
    vterm_color_rgb(&c, p.R, p.G, p.B);
    vterm_state_set_palette_color(state, ansi, &c);
  }
  VTermColor fg, bg;
  // The defaults must equal palette entries, or unstyled cells would read as 0xFFFF.
  vterm_color_rgb(&fg, 192, 192, 192);
  vterm_color_rgb(&bg, 0, 0, 0);
  vterm_state_set_default_colors(state, &fg, &bg);
}

TVtermScreen::~TVtermScreen() { vterm_free(Vt_); }

void TVtermScreen::Feed(std::string_view bytes) { vterm_input_write(Vt_, bytes.data(), bytes.size()); }

TConsoleCell TVtermScreen::Cell(int x, int y) const {
  const VTermScreen* screen = vterm_obtain_screen(Vt_);
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{y, x}, &cell);
  TConsoleCell out;
  out.Char = ' ';
  bool known = true;
  if (cell.chars[0] != 0) {
    const auto& table = UnicodeToCp437();
    const auto it = table.find(cell.chars[0]);
    // A second code point means a combining mark, which one CP437 byte cannot hold.
    if (it == table.end() || cell.chars[1] != 0) {
      known = false;
    } else {
      out.Char = it->second;
    }
  }
  int fore = ConsoleColor(screen, cell.fg);
  int back = ConsoleColor(screen, cell.bg);
  if (cell.attrs.reverse) std::swap(fore, back);
  // Foreground 15 on background 1 gives 15 | 16 = 0x1F. An unknown character keeps its space, so
  // only the attribute reveals it.
  out.Attr = (known && fore >= 0 && back >= 0) ? static_cast<std::uint16_t>(fore | (back << 4)) : 0xFFFF;
  return out;
}

std::string TVtermScreen::RowText(int y) const {
  std::string text;
  for (int x = 0; x < Cols_; ++x) text += static_cast<char>(Cell(x, y).Char);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace vt
