// An asciicast v2 checker of our own, independent of the writer: every line
// is parsed as strict JSON (RFC 8259, strings valid UTF-8 with correct
// escapes), the first must be the header object with its fields, every
// other an [seconds, "o", "text"] event with times that never go back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

struct TCastCheck {
  std::string Error;  // empty when the file is valid; else "line N: why"
  std::int64_t Lines = 0;
  std::int64_t Events = 0;
  double LastTime = 0;  // the time of the last event
  int Width = 0;
  int Height = 0;
  std::string Title;
  bool Ok() const { return Error.empty(); }
};

// Checks one whole file, line by line (streams it; never holds it whole).
TCastCheck CheckCastFile(const std::string& path);

// The checks of one line, for the checker's own tests. `header`: the first
// line; otherwise `lastTime` is the previous event's time and is updated.
std::string CheckCastLine(std::string_view line, bool header, double& lastTime, TCastCheck& into);

}  // namespace vt
