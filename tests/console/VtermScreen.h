// A real terminal emulator (libvterm) to feed encoder output into and read
// every cell back: character, colours, cursor and its visibility.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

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

  TVtermScreen(int columns, int rows) : Columns_(columns), Rows_(rows) {
    Vt_ = vterm_new(rows, columns);
    vterm_set_utf8(Vt_, 1);
    Screen_ = vterm_obtain_screen(Vt_);
    Callbacks_ = {};
    Callbacks_.settermprop = &TVtermScreen::OnProp;
    vterm_screen_set_callbacks(Screen_, &Callbacks_, this);
    vterm_screen_reset(Screen_, 1);
  }
  ~TVtermScreen() { vterm_free(Vt_); }
  TVtermScreen(const TVtermScreen&) = delete;
  TVtermScreen& operator=(const TVtermScreen&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(Vt_, bytes.data(), bytes.size()); }

  TShown At(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(Screen_, VTermPos{row, column}, &cell);
    const char32_t c = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    return {c, Color(cell.fg, true), Color(cell.bg, false)};
  }
  int CursorColumn() const { return Cursor().col; }
  int CursorRow() const { return Cursor().row; }
  bool CursorVisible() const { return CursorVisible_; }
  const std::string& Title() const { return Title_; }
  int Columns() const { return Columns_; }
  int Rows() const { return Rows_; }

 private:
  static std::int32_t Color(const VTermColor& c, bool fore) {
    if (fore ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefault;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return kRgb | (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue;
  }
  VTermPos Cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(Vt_), &p);
    return p;
  }
  static int OnProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<TVtermScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->CursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_TITLE) self->Title_ = value->string ? value->string : "";
    return 1;
  }

  int Columns_, Rows_;
  VTerm* Vt_;
  VTermScreen* Screen_;
  VTermScreenCallbacks Callbacks_;
  bool CursorVisible_ = true;
  std::string Title_;
};

}  // namespace vt
