// asciicast v2 output. Timestamps come from integer microseconds so the
// text does not depend on floating-point formatting.
#include "console/recording/AsciicastWriter.h"

#include <cinttypes>
#include <cstring>

#include "base/Exception.h"
#include "console/Cp437.h"
#include "console/Utf8Text.h"

namespace vt {

namespace {
// The JSON text of each byte below 0x80: itself, or a backslash and the
// byte (quote, backslash), a backslash and a letter (the controls JSON has
// short escapes for: the frames' cursor moves), or \u00XX. Eight bytes an
// entry, so a piece is written with one eight-byte copy and Size says how
// many of them count.
struct TAsciiPiece {
  char Text[7] = {};
  std::uint8_t Size = 0;
};
static_assert(sizeof(TAsciiPiece) == 8);

struct TAsciiPieces {
  TAsciiPiece Of[128] = {};
  constexpr TAsciiPieces() {
    constexpr char kHex[] = "0123456789abcdef";
    for (int b = 0; b < 128; ++b) {
      TAsciiPiece& p = Of[b];
      if (b < 0x20 || b == 0x7F) {
        const char text[6] = {'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 15]};
        for (int i = 0; i < 6; ++i) p.Text[i] = text[i];
        p.Size = 6;
      } else if (b == '"' || b == '\\') {
        p.Text[0] = '\\';
        p.Text[1] = static_cast<char>(b);
        p.Size = 2;
      } else {
        p.Text[0] = static_cast<char>(b);
        p.Size = 1;
      }
    }
    const char shorts[][2] = {{'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\f', 'f'}, {'\r', 'r'}};
    for (const auto& [control, letter] : shorts) {
      TAsciiPiece& p = Of[static_cast<unsigned char>(control)];
      p = TAsciiPiece{};
      p.Text[0] = '\\';
      p.Text[1] = letter;
      p.Size = 2;
    }
  }
};
constexpr TAsciiPieces kAsciiPieces;

bool Continuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

char* WriteControl(char* out, char32_t code) {
  static const char kHex[] = "0123456789abcdef";
  std::memcpy(out, "\\u00", 4);
  out[4] = kHex[code >> 4];
  out[5] = kHex[code & 15];
  return out + 6;
}

// A JSON string (RFC 8259) of UTF-8 text: quote and backslash escaped,
// BS, HT, LF, FF and CR by their short escapes, the other control
// characters (C0, DEL, C1) as \u00XX, invalid bytes as U+FFFD, so
// any bytes give valid JSON. Writes within JsonRoom(size) bytes from out
// and returns the end. The common two- and three-byte sequences are checked
// here; the rest are read by ReadUtf8.
char* WriteJsonString(char* out, std::string_view text) {
  *out++ = '"';
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size;) {
    const unsigned char c = bytes[at];
    if (c < 0x80) {
      const TAsciiPiece& piece = kAsciiPieces.Of[c];
      std::memcpy(out, &piece, sizeof piece);
      out += piece.Size;
      ++at;
      continue;
    }
    // Two bytes, U+00A0 .. U+07FF (U+0080 .. U+009F are C1 controls).
    if (c >= 0xC2 && c <= 0xDF && at + 1 < size && Continuation(bytes[at + 1]) &&
        (c != 0xC2 || bytes[at + 1] >= 0xA0)) {
      std::memcpy(out, bytes + at, 2);
      out += 2;
      at += 2;
      continue;
    }
    // Three bytes whose lead allows every continuation (not E0, not ED).
    if (c >= 0xE1 && c <= 0xEF && c != 0xED && at + 2 < size && Continuation(bytes[at + 1]) &&
        Continuation(bytes[at + 2])) {
      std::memcpy(out, bytes + at, 3);
      out += 3;
      at += 3;
      continue;
    }
    const TUtf8Step step = ReadUtf8(text, at);
    if (!step.Valid) {
      std::memcpy(out, kReplacementUtf8.data(), kReplacementUtf8.size());
      out += kReplacementUtf8.size();
    } else if (IsControl(step.Code)) {
      out = WriteControl(out, step.Code);
    } else {
      std::memcpy(out, bytes + at, step.Length);
      out += step.Length;
    }
    at += step.Length;
  }
  *out++ = '"';
  return out;
}

// Room WriteJsonString needs at most: six bytes for each byte (a control
// as \u00XX; U+FFFD takes three for each invalid byte) and the quotes,
// with one byte more where the eight-byte copy of a last short piece ends.
std::size_t JsonRoom(std::size_t size) { return 6 * size + 3; }

std::string JsonText(const std::string& s) { return TAsciicastWriter::JsonString({s.data(), s.size()}); }
}  // namespace

std::string TAsciicastWriter::JsonString(std::span<const char> bytes) {
  std::string out(JsonRoom(bytes.size()), '\0');
  char* end = WriteJsonString(out.data(), std::string_view(bytes.data(), bytes.size()));
  out.resize(static_cast<std::size_t>(end - out.data()));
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

void TAsciicastWriter::Put(std::string_view text) {
  if (!Failed_ && std::fwrite(text.data(), 1, text.size(), Out_->Stream()) != text.size()) Failed_ = true;
}

void TAsciicastWriter::Output(std::int64_t microseconds, std::span<const char> bytes) {
  if (!Out_ || bytes.empty()) return;
  char stamp[48];
  const int stampSize = std::snprintf(stamp, sizeof stamp, "[%" PRId64 ".%06" PRId64 ", \"o\", ",
                                      microseconds / 1000000, microseconds % 1000000);
  const std::size_t room = sizeof stamp + JsonRoom(bytes.size()) + 2;
  if (Line_.size() < room) Line_.resize(room);  // grows to the largest event, then stays
  char* out = Line_.data();
  std::memcpy(out, stamp, static_cast<std::size_t>(stampSize));
  out = WriteJsonString(out + stampSize, std::string_view(bytes.data(), bytes.size()));
  std::memcpy(out, "]\n", 2);
  out += 2;
  Put(std::string_view(Line_.data(), static_cast<std::size_t>(out - Line_.data())));
}

void TAsciicastWriter::Close() {
  if (!Out_) return;
  const std::unique_ptr<TOutputFile> out = std::move(Out_);
  if (Failed_) throw Exception(out->Error());
  out->Commit();
}

void TAsciicastWriter::Discard() { Out_.reset(); }

}  // namespace vt
