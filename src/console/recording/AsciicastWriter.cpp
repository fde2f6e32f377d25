// asciicast v2 output. Timestamps come from integer microseconds so the
// text does not depend on floating-point formatting.
#include "console/recording/AsciicastWriter.h"

#include <cinttypes>

#include "base/Exception.h"
#include "console/Cp437.h"

namespace vt {

namespace {
void AppendJsonString(std::string& out, std::span<const char> bytes) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;  // UTF-8 passes through unchanged
    }
  }
  out += '"';
}

std::string JsonText(const std::string& s) { return TAsciicastWriter::JsonString({s.data(), s.size()}); }
}  // namespace

std::string TAsciicastWriter::JsonString(std::span<const char> bytes) {
  std::string out;
  AppendJsonString(out, bytes);
  return out;
}

std::string TAsciicastWriter::HexColor(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

TAsciicastWriter::TAsciicastWriter(const std::string& path, const TAsciicastHeader& header)
    : Out_(std::make_unique<TOutputFile>(path, "Could not write recording " + path)) {
  std::string line = "{\"version\": 2, \"width\": " + std::to_string(header.Width) +
                     ", \"height\": " + std::to_string(header.Height);
  if (!header.Title.empty()) line += ", \"title\": " + JsonText(header.Title);
  if (!header.Env.empty()) {
    line += ", \"env\": {";
    for (std::size_t i = 0; i < header.Env.size(); ++i) {
      if (i) line += ", ";
      line += JsonText(header.Env[i].first) + ": " + JsonText(header.Env[i].second);
    }
    line += "}";
  }
  line += ", \"theme\": {\"fg\": \"" + HexColor(header.Foreground) + "\", \"bg\": \"" +
          HexColor(header.Background) + "\", \"palette\": \"";
  // In ANSI order; the red and blue bits swap back the same way.
  for (std::uint8_t ansi = 0; ansi < 16; ++ansi) {
    if (ansi) line += ':';
    line += HexColor(header.Palette[AnsiIndex(ansi)]);
  }
  line += "\"}}\n";
  Put(line);
}

TAsciicastWriter::~TAsciicastWriter() = default;

void TAsciicastWriter::Put(const std::string& text) {
  if (!Failed_ && std::fwrite(text.data(), 1, text.size(), Out_->Stream()) != text.size()) Failed_ = true;
}

void TAsciicastWriter::Output(std::int64_t microseconds, std::span<const char> bytes) {
  if (!Out_ || bytes.empty()) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%" PRId64 ".%06" PRId64 ", \"o\", ", microseconds / 1000000,
                microseconds % 1000000);
  Line_.assign(stamp);
  AppendJsonString(Line_, bytes);
  Line_ += "]\n";
  Put(Line_);
}

void TAsciicastWriter::Close() {
  if (!Out_) return;
  const std::unique_ptr<TOutputFile> out = std::move(Out_);
  if (Failed_) throw Exception(out->Error());
  out->Commit();
}

void TAsciicastWriter::Discard() { Out_.reset(); }

}  // namespace vt
