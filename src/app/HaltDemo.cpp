// The stop routine and the globals it frees.
#include "app/HaltDemo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/Cp437.h"

namespace vt {

std::unique_ptr<TWinConsole> Console;
std::unique_ptr<TMusicSystem> Music;

namespace {
std::string gExitHint;
std::FILE* gStopTextOut = nullptr;

// The console's rows with their trailing blanks left out, blank rows
// skipped, the characters in UTF-8.
void WriteConsoleText(const TWinConsole& console, std::FILE* out) {
  const std::span<const TConsoleCell> cells = console.Cells();
  const auto width = static_cast<std::size_t>(std::max(console.Width(), 0));
  std::string line;
  for (std::size_t row = 0; width > 0 && row + width <= cells.size(); row += width) {
    std::size_t end = row + width;
    while (end > row && (cells[end - 1].Char == ' ' || cells[end - 1].Char == 0)) --end;
    if (end == row) continue;
    line.clear();
    for (std::size_t x = row; x < end; ++x) line += Cp437Utf8(cells[x].Char).View();
    std::fprintf(out, "%s\n", line.c_str());
  }
}
}  // namespace

void SetExitHint(std::string hint) { gExitHint = std::move(hint); }
void SetStopTextOut(std::FILE* out) { gStopTextOut = out; }

void FreeGlobals() {
  Music.reset();  // releases the sound library
  Console.reset();  // gives the terminal back
}

void HaltDemo() {
  if (Console && gStopTextOut) WriteConsoleText(*Console, gStopTextOut);
  FreeGlobals();
  if (!gExitHint.empty()) std::fprintf(stderr, "%s\n", gExitHint.c_str());
  std::exit(1);
}

}  // namespace vt
