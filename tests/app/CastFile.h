// Reads an asciicast v2 file back for tests: the header line as text and
// the output events with their times and bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct TCastEvent {
  std::int64_t Microseconds = 0;
  std::string Bytes;
};

struct TCastFile {
  std::string Header;  // the first line, unparsed
  std::vector<TCastEvent> Events;
  // False when a line is not [seconds, "o", "text"] in the form the writer uses.
  bool Ok = false;
};

TCastFile ReadCastFile(const std::string& path);

// The integer value of "key": N in a one-line JSON object; -1 when absent.
std::int64_t HeaderNumber(const std::string& header, const std::string& key);

}  // namespace vt
