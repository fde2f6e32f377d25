// asciicast v2 output. Timestamps come from integer microseconds so the
// text does not depend on floating-point formatting.
#include "console/recording/AsciicastWriter.h"

#include <cinttypes>

#include "base/Exception.h"
#include "console/Cp437.h"
#include "console/Utf8Text.h"

namespace vt {

namespace {
// A JSON string (RFC 8259) of UTF-8 text: quote and backslash escaped,
// control characters (C0, DEL, C1) as \u00XX, invalid bytes as U+FFFD, so
// any bytes give valid JSON. ASCII is copied without decoding.
void AppendJsonString(std::string& out, std::span<const char> bytes) {
  static const char kHex[] = "0123456789abcdef";
  const std::string_view text(bytes.data(), bytes.size());
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    // A run of printable ASCII other than the quote and the backslash (most
    // of a frame's bytes) passes through in one append.
    std::size_t end = at;
    while (end < text.size() && text[end] >= 0x20 && text[end] < 0x7F && text[end] != '"' && text[end] != '\\') ++end;
    if (end > at) {
      out.append(text.substr(at, end - at));
      at = end;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[at]);
    const TUtf8Step step = c < 0x80 ? TUtf8Step{c, 1, true} : ReadUtf8(text, at);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += text[at];
    } else if (!step.Valid) {
      out.append(kReplacementUtf8);
    } else if (IsControl(step.Code)) {
      out += "\\u00";
      out += kHex[step.Code >> 4];
      out += kHex[step.Code & 15];
    } else {
      out.append(text.substr(at, step.Length));
    }
    at += step.Length;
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
