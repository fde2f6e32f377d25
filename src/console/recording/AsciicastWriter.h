// Writes an asciicast v2 recording: one JSON header line, then one
// [seconds, "o", text] line per piece of terminal output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/recording/CellPainter.h"

namespace vt {

struct TAsciicastHeader {
  int Width = 80;
  int Height = 50;
  std::string Title;  // left out when empty
  std::vector<std::pair<std::string, std::string>> Env;
  // The theme: 16 colours in the console's numbering, written in ANSI order.
  TConsolePalette Palette = StandardConsolePalette();
  TColor Foreground = clSilver;
  TColor Background = clBlack;
};

class TAsciicastWriter {
 public:
  // Creates (truncates) `path` and writes the header. No wall-clock
  // timestamp is written, so equal runs give equal files.
  // Raises vt::Exception("Could not write recording <path>").
  TAsciicastWriter(const std::string& path, const TAsciicastHeader& header);
  ~TAsciicastWriter();
  TAsciicastWriter(const TAsciicastWriter&) = delete;
  TAsciicastWriter& operator=(const TAsciicastWriter&) = delete;

  // One output event at `microseconds` since the start; empty output is
  // skipped. `bytes` is UTF-8 terminal output.
  void Output(std::int64_t microseconds, std::span<const char> bytes);
  // Flushes and closes; when anything could not be written, removes the
  // file (RemoveUnfinished) and raises as above.
  void Close();
  // Closes and removes the file (RemoveUnfinished): the run it records
  // failed. Nothing once closed.
  void Discard();

  // JSON text of a string value, quotes included (exposed for tests).
  static std::string JsonString(std::span<const char> bytes);
  // "#rrggbb"
  static std::string HexColor(TColor color);

 private:
  std::string Path_;
  std::FILE* File_ = nullptr;
  bool Failed_ = false;
  std::string Line_;  // reused for every event
};

}  // namespace vt
