// The palette is set to the console's exact colours, so a cell's RGB
// identifies its console colour number without guessing.
#include "common/VtermScreen.h"

#include <vterm.h>

#include <map>
#include <utility>

#include "console/Cp437.h"

namespace vt::test {

namespace {

const std::map<char32_t, std::uint8_t>& UnicodeToCp437() {
  static const std::map<char32_t, std::uint8_t> table = [] {
    std::map<char32_t, std::uint8_t> t;
    // Counts down so that the lowest code wins if several map to one character. Code 0 is left
    // out, so a lookup never gives it.
    for (int c = 255; c >= 1; --c) t[Cp437ToUnicode(static_cast<std::uint8_t>(c))] = static_cast<std::uint8_t>(c);
    return t;
  }();
  return table;
}

// Takes the colour by value because the conversion to RGB rewrites it in place. Gives 0..15, or -1
// when no palette entry matches exactly.
int ConsoleColor(const VTermScreen* screen, VTermColor color) {
  vterm_screen_convert_color_to_rgb(screen, &color);
  for (int i = 0; i < 16; ++i) {
    const TRgb& p = kConsolePalette[i];
    if (color.rgb.red == p.R && color.rgb.green == p.G && color.rgb.blue == p.B) return i;
  }
  return -1;
}

std::int32_t GivenColor(const VTermColor& c, bool fore) {
  // Asked first, since a default colour also carries an indexed or RGB form and would otherwise be
  // reported as that.
  if (fore ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return TVtermScreen::kDefault;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  // The flag lies above the 24 colour bits: pure red gives 0x1FF0000, and RGB black gives
  // 0x1000000, distinct from index 0.
  return TVtermScreen::kRgb | (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue;
}

int OnProp(VTermProp prop, VTermValue* value, void* user) {
  auto* props = static_cast<TVtermProps*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) props->CursorVisible = value->boolean != 0;
  if (prop == VTERM_PROP_TITLE) props->Title = value->string ? value->string : "";
  return 1;
}

const VTermScreenCallbacks kCallbacks = [] {
  VTermScreenCallbacks c{};
  c.settermprop = &OnProp;
  return c;
}();

}  // namespace

TVtermScreen::TVtermScreen(int columns, int rows)
    : Columns_(columns), Rows_(rows), Vt_(vterm_new(rows, columns)), Screen_(vterm_obtain_screen(Vt_)) {
  vterm_set_utf8(Vt_, 1);
  // libvterm keeps the address of Props_, so the object must stay where it is. Set before the
  // reset, so that properties reported by the reset arrive there too.
  vterm_screen_set_callbacks(Screen_, &kCallbacks, &Props_);
  vterm_screen_enable_altscreen(Screen_, 1);
  vterm_screen_reset(Screen_, 1);
  VTermState* state = vterm_obtain_state(Vt_);
  for (int ansi = 0; ansi < 16; ++ansi) {
    const TRgb p = AnsiPalette()[ansi];
    VTermColor c;
    vterm_color_rgb(&c, p.R, p.G, p.B);
    vterm_state_set_palette_color(state, ansi, &c);
  }
  // Cell can number the default colours only if they equal palette entries; with others, untouched
  // cells would read as 0xFFFF.
  VTermColor fg, bg;
  vterm_color_rgb(&fg, 192, 192, 192);
  vterm_color_rgb(&bg, 0, 0, 0);
  vterm_state_set_default_colors(state, &fg, &bg);
}

// Screen_ belongs to Vt_ and goes with it.
TVtermScreen::~TVtermScreen() { vterm_free(Vt_); }

void TVtermScreen::Feed(std::string_view bytes) { vterm_input_write(Vt_, bytes.data(), bytes.size()); }

void TVtermScreen::Resize(int columns, int rows) {
  vterm_set_size(Vt_, rows, columns);
  Columns_ = columns;
  Rows_ = rows;
}

TVtermScreen::TShown TVtermScreen::At(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(Screen_, VTermPos{row, column}, &cell);
  const char32_t c = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  return {c, GivenColor(cell.fg, true), GivenColor(cell.bg, false)};
}

TConsoleCell TVtermScreen::Cell(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(Screen_, VTermPos{row, column}, &cell);
  TConsoleCell out;
  out.Char = ' ';
  bool known = true;
  if (cell.chars[0] != 0) {
    const auto& table = UnicodeToCp437();
    const auto it = table.find(cell.chars[0]);
    // A second character in the cell is a combining mark, which no single CP437 code can stand
    // for.
    if (it == table.end() || cell.chars[1] != 0) {
      known = false;
    } else {
      out.Char = it->second;
    }
  }
  int fore = ConsoleColor(Screen_, cell.fg);
  int back = ConsoleColor(Screen_, cell.bg);
  if (cell.attrs.reverse) std::swap(fore, back);
  // Foreground 14 on background 1 gives 0x1E. Two colours of 0..15 fill only the low byte, so
  // 0xFFFF can't be mistaken for a real attribute.
  out.Attr = (known && fore >= 0 && back >= 0) ? static_cast<std::uint16_t>(fore | (back << 4)) : 0xFFFF;
  return out;
}

std::string TVtermScreen::RowText(int row) const {
  std::string text;
  // A character outside CP437 comes out of Cell as a space, so at the row's end it is dropped as
  // well.
  for (int x = 0; x < Columns_; ++x) text += static_cast<char>(Cell(x, row).Char);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Asks the emulator's state directly, counting from 0, so bytes already fed are reflected without
// a callback.
int TVtermScreen::CursorColumn() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(Vt_), &p);
  return p.col;
}

int TVtermScreen::CursorRow() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(Vt_), &p);
  return p.row;
}

}  // namespace vt::test
