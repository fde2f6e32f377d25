// Reads an asciicast v2 file back for tests: the header line as text and
// the output events with their times and bytes.
#pragma once

#include <cstdint>
#include <fstream>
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

// The same an event at a time, for recordings too large to hold.
class TCastReader {
 public:
  explicit TCastReader(const std::string& path);
  const std::string& Header() const { return Header_; }
  // The next event; false at the end or at a line not in the writer's
  // form (Failed tells them apart).
  bool Next(TCastEvent& event);
  bool Failed() const { return Failed_; }

 private:
  std::ifstream In_;
  std::string Header_;
  std::string Line_;
  bool Failed_ = false;
};

// The integer value of "key": N in a one-line JSON object; -1 when absent.
std::int64_t HeaderNumber(const std::string& header, const std::string& key);

}  // namespace vt
