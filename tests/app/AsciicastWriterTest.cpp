// asciicast v2 output: the exact header with the theme in ANSI order, and
// events whose text is escaped JSON.
#include "console/recording/AsciicastWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>

#include "base/Exception.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"
#include "console/Utf8Text.h"

namespace vt {
namespace {

// The letter of JSON's short escape for a control, nullptr for the others.
const char* ShortEscape(char c) {
  static const char kControls[] = "\b\t\n\f\r", kLetters[] = "btnfr";
  const char* at = c == '\0' ? nullptr : std::strchr(kControls, c);
  return at ? kLetters + (at - kControls) : nullptr;
}

TEST(AsciicastWriter, WritesHeaderAndEvents) {
  const test::TTempDir dir("cast");
  const std::string path = dir.File("a.cast");
  TAsciicastHeader header;
  header.Title = "Vor\"thalune";
  header.Env = {{"TERM", "xterm-256color"}};
  {
    TAsciicastWriter writer(path, header);
    const std::string frame = "\x1b[2J\"a\\b\"\n\x7f\xe2\x96\x88";
    writer.Output(0, frame);
    writer.Output(16'666, std::string_view(""));  // nothing to write
    writer.Output(61'000'001, std::string_view("x"));
    writer.Close();
  }
  const std::string expected =
      "{\"version\": 2, \"width\": 80, \"height\": 50, \"title\": \"Vor\\\"thalune\", "
      "\"env\": {\"TERM\": \"xterm-256color\"}, \"theme\": {\"fg\": \"#c0c0c0\", \"bg\": \"#000000\", "
      "\"palette\": \"#000000:#800000:#008000:#808000:#000080:#800080:#008080:#c0c0c0:"
      "#808080:#ff0000:#00ff00:#ffff00:#0000ff:#ff00ff:#00ffff:#ffffff\"}}\n"
      "[0.000000, \"o\", \"\\u001b[2J\\\"a\\\\b\\\"\\n\\u007f\xe2\x96\x88\"]\n"
      "[61.000001, \"o\", \"x\"]\n";
  EXPECT_EQ(test::ReadText(path), expected);
}

TEST(AsciicastWriter, EveryByteBetweenPlainTextIsEscapedAsJsonAsks) {
  // Each byte between runs of plain text: printable ASCII as it is, the
  // quote and the backslash escaped, BS, HT, LF, FF and CR by their short
  // escapes, the other controls as \u00XX, a lone byte from 0x80 up (not
  // UTF-8) as U+FFFD.
  for (int b = 0; b < 256; ++b) {
    const char ch = static_cast<char>(b);
    std::string want;
    if (ch == '"' || ch == '\\') want = std::string("\\") + ch;
    else if (const char* letter = ShortEscape(ch)) want = std::string("\\") + *letter;
    else if (b < 0x20 || b == 0x7F) want = std::string("\\u00") + "0123456789abcdef"[b >> 4] + "0123456789abcdef"[b & 15];
    else if (b >= 0x80) want = "\xef\xbf\xbd";
    else want = std::string(1, ch);
    const std::string text = std::string("ab c") + ch + "d" + ch + ch + "ef";
    EXPECT_EQ(TAsciicastWriter::JsonString(text), "\"ab c" + want + "d" + want + want + "ef\"") << b;
  }
}

// The escaping read one code point at a time by ReadUtf8: what the writer's
// shortcuts for common sequences must equal.
std::string JsonByCodePoints(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const TUtf8Step step = ReadUtf8(text, at);
    if (text[at] == '"' || text[at] == '\\') {
      out += '\\';
      out += text[at];
    } else if (!step.Valid) {
      out += kReplacementUtf8;
    } else if (const char* letter = ShortEscape(text[at])) {
      out += '\\';
      out += *letter;
    } else if (IsControl(step.Code)) {
      out += "\\u00";
      out += "0123456789abcdef"[step.Code >> 4];
      out += "0123456789abcdef"[step.Code & 15];
    } else {
      out += text.substr(at, step.Length);
    }
    at += step.Length;
  }
  return out + "\"";
}

TEST(AsciicastWriter, EscapesEveryShortSequenceAsReadingCodePointsDoes) {
  // Every pair of bytes, whole and cut off by the end; every three bytes
  // after a lead of a three- or four-byte form, followed by a continuation
  // byte (a four-byte form's last) and plain text.
  for (int b0 = 0; b0 < 256; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      const std::string pair{static_cast<char>(b0), static_cast<char>(b1)};
      for (const std::string& text : {pair, "a" + pair + "b"})
        ASSERT_EQ(TAsciicastWriter::JsonString(text), JsonByCodePoints(text)) << b0 << " " << b1;
      if (b0 < 0xE0) continue;
      for (int b2 = 0; b2 < 256; ++b2) {
        const std::string text = pair + static_cast<char>(b2) + "\x90z";
        ASSERT_EQ(TAsciicastWriter::JsonString(text), JsonByCodePoints(text)) << b0 << " " << b1 << " " << b2;
      }
    }
  }
}

TEST(AsciicastWriter, EscapesLongTextsAsReadingCodePointsDoes) {
  // Runs of plain text of every length up to past 32 between the bytes that
  // stop a run, as terminal output has them (escapes, block glyphs,
  // quotes), and random bytes; each text also cut off at every end.
  const std::string stops[] = {"\x1b", "\"", "\\", "\x7f", "\xe2\x96\x91", "\xc2\x85", "\xc3\xa9",
                               "\xf0\x9f\x98\x80", "\xe2\x96", "\x80", "\xff", "\n"};
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    while (text.size() < 200) {
      if (round % 4 == 3) {
        text += static_cast<char>(random());
        continue;
      }
      text.append(random() % 40, static_cast<char>('a' + random() % 26));
      text += stops[random() % std::size(stops)];
    }
    for (std::size_t end = text.size() - 40; end <= text.size(); ++end) {
      const std::string_view cut(text.data(), end);
      ASSERT_EQ(TAsciicastWriter::JsonString(cut), JsonByCodePoints(cut)) << "round " << round << " end " << end;
    }
  }
}

TEST(AsciicastWriter, DiscardKeepsTheOldFileAndLeavesNoOther) {
  const test::TTempDir dir("cast");
  const std::string path = dir.File("a.cast");
  test::WriteText(path, "the old recording");
  TAsciicastWriter writer(path, TAsciicastHeader{});
  writer.Output(0, std::string_view("x"));
  EXPECT_EQ(test::ReadText(path), "the old recording") << "nothing is written in place";
  writer.Discard();
  EXPECT_EQ(test::ReadText(path), "the old recording");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  EXPECT_NO_THROW(writer.Close());  // nothing left to close
}

TEST(AsciicastWriter, ReportsAFileItCannotWrite) {
  EXPECT_THROW(TAsciicastWriter("/nonexistent/dir/a.cast", TAsciicastHeader{}), Exception);
  if (std::filesystem::exists("/dev/full")) {
    TAsciicastWriter writer("/dev/full", TAsciicastHeader{});
    writer.Output(0, std::string(100000, 'x'));
    EXPECT_TRUE(writer.Failed()) << "the first failed write is seen at once";
    EXPECT_THROW(writer.Close(), Exception);
  }
}

}  // namespace
}  // namespace vt
