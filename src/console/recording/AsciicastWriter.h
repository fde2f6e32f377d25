// Writes an asciicast v2 recording: one JSON header line, then one
// [seconds, "o", text] line per piece of terminal output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/recording/CellPainter.h"
#include "console/recording/OutputFile.h"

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
  // Starts the recording in a temporary file beside `path` (TOutputFile)
  // and writes the header. No wall-clock timestamp is written, so equal
  // runs give equal files.
  // Raises vt::Exception("Could not write recording <path>").
  TAsciicastWriter(const std::string& path, const TAsciicastHeader& header);
  ~TAsciicastWriter();
  TAsciicastWriter(const TAsciicastWriter&) = delete;
  TAsciicastWriter& operator=(const TAsciicastWriter&) = delete;

  // One output event at `microseconds` since the start; empty output is
  // skipped. `bytes` is UTF-8 terminal output. After a failed write nothing
  // more is written and Failed answers true.
  void Output(std::int64_t microseconds, std::span<const char> bytes);
  bool Failed() const { return Failed_; }
  // Flushes, syncs and renames the file over `path`; when anything could
  // not be written, removes it (the old file stays) and raises as above.
  void Close();
  // Removes the temporary file: the run it records failed and the old
  // file stays. Nothing once closed.
  void Discard();

  // JSON text of a string value, quotes included (exposed for tests).
  static std::string JsonString(std::span<const char> bytes);
  // "#rrggbb"
  static std::string HexColor(TColor color);

 private:
  void Put(std::string_view text);

  std::unique_ptr<TOutputFile> Out_;  // null once closed or discarded
  bool Failed_ = false;
  std::vector<char> Line_;  // room for one event line, reused for every event
};

}  // namespace vt
