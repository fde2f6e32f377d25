// How the console's cells reach the terminal (--cells). The console keeps
// its size; a mode only maps its cells to terminal cells:
//   wide: each console cell is two terminal columns, the pair carrying the
//     cell's ink (the character doubled; the left and right half blocks as
//     a full block beside a blank), so a picture keeps its proportions in
//     terminal cells about twice as tall as wide;
//   text: one terminal cell per console cell;
//   blocks: two console cells above each other in one terminal cell, the
//     upper half block in the upper cell's colour on the lower's, each
//     cell's colour its two colours mixed by its character's ink.
// auto takes the first of wide, text and blocks that fits the terminal.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/ConsoleHost.h"
#include "console/Cp437.h"
#include "console/TerminalEncoder.h"

namespace vt {

enum class TCellMode { ceAuto, ceWide, ceText, ceBlocks };

// The console auto chooses by until the program sizes its buffer: the
// show's 80 by 50.
inline constexpr TCoord kShowConsoleSize{80, 50};

// The terminal cells a console of `console` cells takes in mode (wide,
// text or blocks).
TCoord ModeSize(TCellMode mode, TCoord console);
// The terminal as console cells in mode: the console cells it can show.
TCoord ConsoleTerminal(TCellMode mode, TCoord terminal);
// The first of wide, text and blocks in which `console` fits `terminal`;
// blocks when none does.
TCellMode ChooseCellMode(TCoord console, TCoord terminal);

// The two columns of a wide cell: the same ink as the one cell.
struct TWidePair {
  std::uint8_t Left, Right;
};
TWidePair WidePair(std::uint8_t code);

// A cell's colour in blocks: its foreground and background (attribute's
// low byte) mixed by its character's ink, exact.
TRgb BlockColor(std::uint8_t code, std::uint32_t attr);
// The console colour nearest to it (the 16-colour blocks), by the
// converters' channel weights.
std::uint8_t NearestConsoleColor(TRgb color);

// The console viewport's cells (screen is size.X by size.Y) in terminal
// cells of the mode, row by row: wide 2 view.Size.X by view.Size.Y, blocks
// view.Size.X by half view.Size.Y rounded up (a missing lower cell black).
void MapWide(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view, std::vector<TConsoleCell>& out);
// The blocks as the upper half block with console colours (16 colours).
void MapBlocks16(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view,
                 std::vector<TConsoleCell>& out);
// The blocks in 24-bit colour.
void MapBlocksRgb(std::span<const TConsoleCell> screen, TCoord size, const TViewport& view,
                  std::vector<TBlockCell>& out);

}  // namespace vt
