// Two recordings of the same show replayed side by side through libvterm
// (the test kit's terminal): at every moment either one writes (the events
// of one time stamp together), both screens look the same to a viewer
// (LookSame: the character and the colours of it that show) and the
// cursor is shown or hidden alike, at the same cell when shown. For an
// encoder change that must not change what the terminal shows.
//   cast_screens BEFORE.cast AFTER.cast
// Prints the moments compared and the first difference; exits 1 on one.
#include <cstdio>
#include <string>

#include "CastFile.h"
#include "common/VtermScreen.h"

namespace {

using vt::TCastEvent;
using vt::TCastReader;
using vt::test::TVtermScreen;

// The first cell that looks different, "" when none.
std::string Difference(const TVtermScreen& a, const TVtermScreen& b) {
  for (int y = 0; y < a.Rows(); ++y) {
    for (int x = 0; x < a.Columns(); ++x) {
      const TVtermScreen::TShown p = a.At(x, y), q = b.At(x, y);
      if (vt::test::LookSame(p, q)) continue;
      char text[160];
      std::snprintf(text, sizeof text, "cell %d,%d: U+%04X %d/%d against U+%04X %d/%d", x, y,
                    static_cast<unsigned>(p.Char), p.Fore, p.Back, static_cast<unsigned>(q.Char), q.Fore, q.Back);
      return text;
    }
  }
  if (a.CursorVisible() != b.CursorVisible()) return "cursor shown in one only";
  if (a.CursorVisible() && (a.CursorColumn() != b.CursorColumn() || a.CursorRow() != b.CursorRow()))
    return "cursor at different cells";
  return "";
}

// One recording's replay: its screen and the next event not yet fed.
struct TReplay {
  TCastReader Reader;
  TVtermScreen Screen;
  TCastEvent Next;
  bool More;
  TReplay(const std::string& path, int columns, int rows)
      : Reader(path), Screen(columns, rows), More(Reader.Next(Next)) {}
  // Feeds the events stamped `at`.
  void FeedUntil(std::int64_t at) {
    while (More && Next.Microseconds <= at) {
      Screen.Feed(Next.Bytes);
      More = Reader.Next(Next);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cast_screens BEFORE.cast AFTER.cast\n");
    return 2;
  }
  const TCastReader header(argv[1]);
  const int columns = static_cast<int>(vt::HeaderNumber(header.Header(), "width"));
  const int rows = static_cast<int>(vt::HeaderNumber(header.Header(), "height"));
  if (columns <= 0 || rows <= 0) {
    std::fprintf(stderr, "cast_screens: no terminal size in %s\n", argv[1]);
    return 2;
  }
  TReplay a(argv[1], columns, rows), b(argv[2], columns, rows);
  long moments = 0;
  while (a.More || b.More) {
    std::int64_t at = a.More ? a.Next.Microseconds : b.Next.Microseconds;
    if (b.More && b.Next.Microseconds < at) at = b.Next.Microseconds;
    a.FeedUntil(at);
    b.FeedUntil(at);
    ++moments;
    const std::string why = Difference(a.Screen, b.Screen);
    if (!why.empty()) {
      std::printf("screens differ at %.6f s (moment %ld): %s\n", static_cast<double>(at) / 1e6, moments, why.c_str());
      return 1;
    }
  }
  if (a.Reader.Failed() || b.Reader.Failed()) {
    std::fprintf(stderr, "cast_screens: a line not in the recorder's form\n");
    return 2;
  }
  std::printf("screens look the same at all %ld moments\n", moments);
  return 0;
}
