// The presentation modes' sizes and their cell mappings.
#include "console/CellModes.h"

#include <algorithm>
#include <array>

#include "console/Cp437Ink.h"

namespace vt {

namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kLeftHalf = 0xDD;
constexpr std::uint8_t kRightHalf = 0xDE;
constexpr std::uint8_t kUpperHalf = 0xDF;

bool Fits(TCoord size, TCoord terminal) { return size.X <= terminal.X && size.Y <= terminal.Y; }

// Red lands in bits 16-23 and blue in the low byte, the reverse of TColor.
std::uint32_t Packed(TRgb c) { return (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B; }

// The attribute's foreground over its background by ink in 64ths,
// rounded.
TRgb MixByInk(std::uint32_t attr, std::int32_t ink) {
  const TRgb fore = kConsolePalette[attr & 15], back = kConsolePalette[(attr >> 4) & 15];
  // Adding 32, half the divisor, rounds to nearest: f = 255, b = 0, ink = 32 gives 8192 / 64 =
  // 128. Ink 0 returns b exactly and ink 64 returns f.
  auto mix = [ink](int f, int b) { return static_cast<std::uint8_t>((b * (64 - ink) + f * ink + 32) / 64); };
  return {mix(fore.R, back.R), mix(fore.G, back.G), mix(fore.B, back.B)};
}

// The nearest console colour of every mix: by ink (0..64) and attribute.
using TNearestTable = std::array<std::array<std::uint8_t, 256>, 65>;

// Filled on the first call and shared afterwards, so a cell costs one lookup instead of sixteen
// distance computations.
const TNearestTable& NearestTable() {
  static const TNearestTable kTable = [] {
    TNearestTable t{};
    for (std::int32_t ink = 0; ink <= 64; ++ink)
      for (std::uint32_t attr = 0; attr < 256; ++attr) t[ink][attr] = NearestConsoleColor(MixByInk(attr, ink));
    return t;
  }();
  return kTable;
}

// The cell of the viewport at (x, y), or a blank one below it.
TConsoleCell ViewCell(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view, std::int32_t x,
                      std::int32_t y) {
  if (y >= view.Size.Y) return {};
  // Cells lie row by row, size.X to a row. Only the viewport's bottom edge is tested above, so the
  // caller must keep Source plus Size within the screen.
  return screen[static_cast<std::size_t>(view.Source.Y + y) * size.X + view.Source.X + x];
}

template <typename Cell, typename Make>
void MapBlocks(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view, std::vector<Cell>& out,
               Make&& make) {
  // Rounds up so an odd last row still gets a block: 25 rows give 13, the last with a blank lower
  // half.
  const std::int32_t rows = (view.Size.Y + 1) / 2;
  out.resize(static_cast<std::size_t>(view.Size.X) * rows);
  Cell* to = out.data();
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t x = 0; x < view.Size.X; ++x)
      *to++ = make(ViewCell(screen, size, view, x, 2 * r), ViewCell(screen, size, view, x, 2 * r + 1));
}

}  // namespace

// An 80 x 25 console takes 160 x 25 in ceWide and 80 x 13 in ceBlocks.
TCoord ModeSize(TCellMode mode, TCoord console) {
  switch (mode) {
    case TCellMode::ceWide:
      return {2 * console.X, console.Y};
    case TCellMode::ceBlocks:
      return {console.X, (console.Y + 1) / 2};
    default:
      return console;
  }
}

// The reverse of ModeSize: the largest console a terminal can hold. An odd column is dropped in
// ceWide, so 81 columns hold 40.
TCoord ConsoleTerminal(TCellMode mode, TCoord terminal) {
  switch (mode) {
    case TCellMode::ceWide:
      return {terminal.X / 2, terminal.Y};
    case TCellMode::ceBlocks:
      return {terminal.X, 2 * terminal.Y};
    default:
      return terminal;
  }
}

// Tries the widest presentation first; ceBlocks is the fallback and is returned without a fit
// test. An 80 x 25 console in a 120 x 30 terminal gets ceText, because ceWide needs 160 columns.
TCellMode ChooseCellMode(TCoord console, TCoord terminal) {
  for (const TCellMode mode : {TCellMode::ceWide, TCellMode::ceText}) {
    if (Fits(ModeSize(mode, console), terminal)) return mode;
  }
  return TCellMode::ceBlocks;
}

// Side halves become one full and one blank cell, keeping their shape at double width; other codes
// are simply repeated.
TWidePair WidePair(std::uint8_t code) {
  if (code == kLeftHalf) return {kFullBlock, kBlank};
  if (code == kRightHalf) return {kBlank, kFullBlock};
  return {code, code};
}

TRgb BlockColor(std::uint8_t code, std::uint32_t attr) { return MixByInk(attr, Cp437Ink(code)); }

std::uint8_t NearestConsoleColor(TRgb color) {
  std::uint8_t best = 0;
  // Negative means no candidate yet, so colour 0 is always taken first.
  std::int32_t bestDistance = -1;
  for (std::uint8_t c = 0; c < 16; ++c) {
    const TRgb& p = kConsolePalette[c];
    const std::int32_t dr = p.R - color.R, dg = p.G - color.G, db = p.B - color.B;
    // 0.3125, 0.5 and 0.1875 times sixteen, squared.
    const std::int32_t d = 25 * dr * dr + 64 * dg * dg + 9 * db * db;
    // The strict comparison leaves ties with the lowest index. Squared distances order the same as
    // their roots, and the largest, 98 * 255 * 255, fits in 32 bits.
    if (bestDistance < 0 || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

void MapWide(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view, std::vector<TConsoleCell>& out) {
  out.resize(static_cast<std::size_t>(2 * view.Size.X) * view.Size.Y);
  TConsoleCell* to = out.data();
  for (std::int32_t y = 0; y < view.Size.Y; ++y) {
    for (std::int32_t x = 0; x < view.Size.X; ++x) {
      const TConsoleCell c = ViewCell(screen, size, view, x, y);
      // Both halves keep the cell's attribute, so the blank half of a split block shows its
      // background colour.
      const TWidePair pair = WidePair(c.Char);
      *to++ = {pair.Left, 0, c.Attr};
      *to++ = {pair.Right, 0, c.Attr};
    }
  }
}

void MapBlocks16(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view,
                 std::vector<TConsoleCell>& out) {
  const TNearestTable& nearest = NearestTable();
  MapBlocks(screen, size, view, out, [&nearest](TConsoleCell upper, TConsoleCell lower) {
    // The mask keeps the index within the table's 256 attributes.
    const std::uint8_t u = nearest[Cp437Ink(upper.Char)][upper.Attr & 0xFF];
    const std::uint8_t l = nearest[Cp437Ink(lower.Char)][lower.Attr & 0xFF];
    // The foreground paints the upper half and the background the lower: u = 12 and l = 1 give
    // attribute 0x1C.
    return TConsoleCell{kUpperHalf, 0, static_cast<std::uint16_t>(u | (l << 4))};
  });
}

void MapBlocksRgb(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view,
                  std::vector<TBlockCell>& out) {
  // Keeps the mixed colours in full instead of reducing them to the sixteen console colours, so no
  // table is needed.
  MapBlocks(screen, size, view, out, [](TConsoleCell upper, TConsoleCell lower) {
    return TBlockCell{Packed(BlockColor(upper.Char, upper.Attr)), Packed(BlockColor(lower.Char, lower.Attr))};
  });
}

}  // namespace vt
