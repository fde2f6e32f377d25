// A strict little reader for the event lines the recorder writes.
#include "CastFile.h"

#include <fstream>

namespace vt {

namespace {
// Parses a JSON string starting at s[i] == '"'; advances i past it.
bool ParseString(const std::string& s, std::size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  for (++i; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      // Bytes outside escapes are copied as they are, so multi-byte UTF-8 passes through
      // untouched.
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u': {
        if (i + 4 >= s.size()) return false;
        const unsigned long code = std::stoul(s.substr(i + 1, 4), nullptr, 16);
        if (code > 0x7F) return false;  // the writer escapes control characters only
        out += static_cast<char>(code);
        // Stops on the last hex digit; the loop's own ++i then steps past it.
        i += 4;
        break;
      }
      default: return false;
    }
  }
  return false;
}

bool ParseEvent(const std::string& line, TCastEvent& event) {
  // [S.UUUUUU, "o", "..."]
  const std::size_t dot = line.find('.');
  const std::size_t comma = line.find(", \"o\", ");
  if (line.size() < 2 || line[0] != '[' || dot == std::string::npos || comma == std::string::npos ||
      comma != dot + 7 || line.back() != ']') {
    return false;
  }
  // Six fraction digits are whole microseconds, so integers suffice: "[1.500000" gives 1 * 1000000
  // + 500000 = 1500000.
  event.Microseconds = std::stoll(line.substr(1, dot - 1)) * 1'000'000 + std::stoll(line.substr(dot + 1, 6));
  std::size_t i = comma + 7;
  if (!ParseString(line, i, event.Bytes)) return false;
  // Only the final ']' may follow the closing quote.
  return i + 1 == line.size();
}
}  // namespace

TCastReader::TCastReader(const std::string& path) : In_(path, std::ios::binary) {
  // A missing or empty file fails here, so Next returns false at once.
  Failed_ = !std::getline(In_, Header_);
}

bool TCastReader::Next(TCastEvent& event) {
  // Running out of lines leaves Failed_ false, while a bad line sets it for good.
  if (Failed_ || !std::getline(In_, Line_)) return false;
  // ParseString appends, so a reused event must be emptied first.
  event.Bytes.clear();
  Failed_ = !ParseEvent(Line_, event);
  return !Failed_;
}

TCastFile ReadCastFile(const std::string& path) {
  TCastFile cast;
  TCastReader reader(path);
  cast.Header = reader.Header();
  TCastEvent event;
  while (reader.Next(event)) cast.Events.push_back(event);
  // Events read before a bad line stay in the result even when Ok is false.
  cast.Ok = !reader.Failed();
  return cast;
}

std::int64_t HeaderNumber(const std::string& header, const std::string& key) {
  const std::string needle = "\"" + key + "\": ";
  const std::size_t at = header.find(needle);
  if (at == std::string::npos) return -1;
  // stoll stops at the first non-digit, so "80, ..." gives 80.
  return std::stoll(header.substr(at + needle.size()));
}

}  // namespace vt
