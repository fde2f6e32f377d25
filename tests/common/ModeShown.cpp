// The modes' rules, cell by cell.
#include "common/ModeShown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/Cp437.h"
#include "console/Cp437Ink.h"

namespace vt::test {

namespace {

using TShown = TVtermScreen::TShown;

// Red goes to bits 16 to 23, green to 8 to 15, blue to 0 to 7: 1, 2, 3 gives 0x010203 under the
// kRgb mark.
std::int32_t Rgb(TRgb c) { return TVtermScreen::kRgb | (c.R << 16) | (c.G << 8) | c.B; }

std::int32_t ConsoleColor(TColorMode colors, int console) {
  if (colors == TColorMode::cmAnsi16) return AnsiIndex(static_cast<std::uint8_t>(console));
  return Rgb(kConsolePalette[console]);
}

// Blends each channel by the character's ink: at 32 of 64, a foreground of 170 over 0 gives 85.
// True colour returns the blend itself, 16 colours the nearest palette entry.
std::int32_t BlockColor(TColorMode colors, TConsoleCell c) {
  const double ink = Cp437Ink(c.Char) / 64.0;
  const TRgb f = kConsolePalette[c.Attr & 15], b = kConsolePalette[(c.Attr >> 4) & 15];
  auto mix = [ink](int fore, int back) { return static_cast<std::uint8_t>(std::lround(back + (fore - back) * ink)); };
  const TRgb m{mix(f.R, b.R), mix(f.G, b.G), mix(f.B, b.B)};
  if (colors == TColorMode::cmTrueColor) return Rgb(m);
  int best = 0;
  double bestDistance = 1e18;
  for (int i = 0; i < 16; ++i) {
    const TRgb& p = kConsolePalette[i];
    // 25, 64 and 9 are the squares of the weights 5, 8 and 3. Squared distances order the same way
    // as distances, so no root is needed.
    const double d = 25.0 * (p.R - m.R) * (p.R - m.R) + 64.0 * (p.G - m.G) * (p.G - m.G) + 9.0 * (p.B - m.B) * (p.B - m.B);
    // Strictly less, so on a tie the lower index wins.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return AnsiIndex(static_cast<std::uint8_t>(best));
}

std::string Describe(const TShown& s) {
  // Three 32-bit values in hex take at most 28 characters with the text between them, so 64 bytes
  // hold them.
  char text[64];
  std::snprintf(text, sizeof text, "U+%04X %X/%X", static_cast<unsigned>(s.Char), static_cast<unsigned>(s.Fore),
                static_cast<unsigned>(s.Back));
  return text;
}

}  // namespace

// Expects size.X by size.Y cells in `screen`, row by row. Everything starts as a default-coloured
// blank, and only the shown area is overwritten, which leaves the border.
std::vector<TShown> ModeShown(std::span<const TConsoleCell> screen, TCoord size, const TModeView& view) {
  const TCoord t = view.Terminal;
  std::vector<TShown> out(static_cast<std::size_t>(t.X) * t.Y, TShown{U' ', TVtermScreen::kDefault, TVtermScreen::kDefault});
  const bool asText = view.Mode == TCellMode::ceText ||
                      (view.Mode == TCellMode::ceWide && view.Content == TScreenContent::scText);
  const bool wide = view.Mode == TCellMode::ceWide && !asText;
  const bool blocks = view.Mode == TCellMode::ceBlocks;
  // The console cells shown, and the terminal cells they take.
  const int cols = std::min(size.X, wide ? t.X / 2 : t.X);
  // Blocks fit two console rows into one terminal row.
  const int rows = std::min(size.Y, blocks ? 2 * t.Y : t.Y);
  const int width = wide ? 2 * cols : cols;
  // Rounded up, so that an odd last row keeps its own terminal row: 25 rows take 13.
  const int height = blocks ? (rows + 1) / 2 : rows;
  // Centred by the whole buffer where it fits, else from the top left.
  const int left = view.Centred ? std::max((t.X - (wide ? 2 * size.X : size.X)) / 2, 0) : 0;
  // 25 console rows as blocks on a 50-row terminal take 13 rows and start at row (50 - 13) / 2 =
  // 18.
  const int top = view.Centred ? std::max((t.Y - (blocks ? (size.Y + 1) / 2 : size.Y)) / 2, 0) : 0;
  auto cell = [&](int x, int y) { return screen[static_cast<std::size_t>(y) * size.X + x]; };
  for (int r = 0; r < height; ++r) {
    for (int k = 0; k < width; ++k) {
      TShown& s = out[static_cast<std::size_t>(top + r) * t.X + left + k];
      if (blocks) {
        // With an odd number of rows the last terminal row has no lower cell, and an empty one
        // stands in.
        const TConsoleCell lower = 2 * r + 1 < rows ? cell(k, 2 * r + 1) : TConsoleCell{};
        s = {U'\u2580', BlockColor(view.Colors, cell(k, 2 * r)), BlockColor(view.Colors, lower)};
        continue;
      }
      const TConsoleCell c = cell(wide ? k / 2 : k, r);
      std::uint8_t ch = c.Char;
      // Plain doubling would turn a half block into two stripes; a full column beside a blank one
      // keeps its shape at double width.
      if (wide && ch == 0xDD) ch = k % 2 == 0 ? 0xDB : ' ';
      if (wide && ch == 0xDE) ch = k % 2 == 0 ? ' ' : 0xDB;
      s = {Cp437ToUnicode(ch), ConsoleColor(view.Colors, c.Attr & 15), ConsoleColor(view.Colors, (c.Attr >> 4) & 15)};
    }
  }
  return out;
}

// `want` is indexed by the terminal's own width, so it must have been made for a terminal of this
// size.
std::string Difference(const TVtermScreen& term, const std::vector<TShown>& want) {
  int differ = 0;
  std::string first;
  for (int y = 0; y < term.Rows(); ++y) {
    for (int x = 0; x < term.Columns(); ++x) {
      const TShown got = term.At(x, y);
      const TShown& w = want[static_cast<std::size_t>(y) * term.Columns() + x];
      if (LookSame(got, w)) continue;
      // Only the first difference is described; later ones just count.
      if (differ++ == 0) first = "cell " + std::to_string(x) + "," + std::to_string(y) + ": " + Describe(got) + ", want " + Describe(w);
    }
  }
  return differ == 0 ? "" : std::to_string(differ) + " cells differ, the first " + first;
}

}  // namespace vt::test
