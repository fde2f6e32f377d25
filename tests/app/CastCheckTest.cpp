// The asciicast checker itself: it must accept what the format allows and
// catch each kind of damage, or the whole-show check proves nothing.
#include "CastCheck.h"

#include <gtest/gtest.h>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

// Exercises the checker at both entry points: single lines through CheckCastLine, and whole files
// written to a temporary folder through CheckCastFile. This valid header, with sixteen palette
// colours, serves the accepting test and the file test. The damage table compares the start of
// each message, so rewording the checker's errors can break these tests.
constexpr const char* kHeader =
    R"({"version": 2, "width": 80, "height": 50, "title": "Vorthalune", "env": {"TERM": "xterm-256color"}, )"
    R"("theme": {"fg": "#c0c0c0", "bg": "#000000", "palette": )"
    R"("#000000:#800000:#008000:#808000:#000080:#800080:#008080:#c0c0c0:#808080:#ff0000:#00ff00:#ffff00:#0000ff:#ff00ff:#00ffff:#ffffff"}})";

// Runs one line against a fresh result. last is a copy and the counts are dropped, so calls do not
// affect each other.
std::string Check(const std::string& line, bool header, double last = 0) {
  TCastCheck into;
  return CheckCastLine(line, header, last, into);
}

TEST(CastCheck, AcceptsHeadersAndEventsTheFormatAllows) {
  TCastCheck into;
  double last = 0;
  EXPECT_EQ(CheckCastLine(kHeader, true, last, into), "");
  EXPECT_EQ(into.Width, 80);
  EXPECT_EQ(into.Height, 50);
  EXPECT_EQ(into.Title, "Vorthalune");
  // Near the smallest header allowed: title, env and theme are left out, and 1 is the lowest size
  // accepted.
  EXPECT_EQ(Check(R"({"version": 2, "width": 1, "height": 1, "timestamp": 1700000000})", true), "");
  // The events share last, so their order matters: the times 0, 1.5, 2 and 2e0 do not go back, and
  // the final pair shows that equal times pass.
  for (const char* event : {R"([0.000000, "o", "\u001b[?1049h"])", R"([1.5, "o", "Loading...\r\n"])",
                            R"([2, "o", "█▓ é \ud83d\ude00 \"\\\/\b\f\n\r\t"])", R"([ 2e0 , "o" , "" ])"}) {
    EXPECT_EQ(CheckCastLine(event, false, last, into), "") << event;
  }
  EXPECT_EQ(into.Events, 4);
  EXPECT_EQ(into.LastTime, 2.0);
}

TEST(CastCheck, CatchesEachKindOfDamage) {
  struct Case {
    std::string line;
    bool header;
    const char* error;  // the start of the expected error
  };
  // The repeated version is caught by the parser before the header rules run. The bytes e2 96 are
  // followed by the closing quote, so they fail on a bad continuation byte, not as truncated text.
  const Case cases[] = {
      {R"({"version": 1, "width": 80, "height": 50})", true, "version is not 2"},
      {R"({"version": 2, "height": 50})", true, "width is not a size"},
      {R"({"version": 2, "width": 80.5, "height": 50})", true, "width is not a size"},
      {R"({"version": 2, "width": 80, "height": 50, "title": 3})", true, "title is not a string"},
      {R"({"version": 2, "width": 80, "height": 50, "env": {"TERM": 1}})", true, "env TERM is not a string"},
      {R"({"version": 2, "width": 80, "height": 50, "theme": {"fg": "#c0c0c0", "bg": "#000000", "palette": "#000000"}})",
       true, "theme palette is not 8 or 16 colours"},
      {R"({"version": 2, "width": 80, "height": 50, "version": 2})", true, "not JSON: duplicate member"},
      {R"([1, "o", "x"])", true, "the header is not an object"},
      {R"([1.0, "o", "x"] x)", false, "not JSON: text after the value"},
      {R"([1.0, "o", "x")", false, "not JSON: unterminated array"},
      {R"([1.0, "o"])", false, "an event is not an array of three"},
      {R"(["1.0", "o", "x"])", false, "the event time is not a number"},
      {R"([-1, "o", "x"])", false, "the event time is not a number"},
      {R"([01, "o", "x"])", false, "not JSON"},
      {R"([1., "o", "x"])", false, "not JSON: bad fraction"},
      {R"([1.0, "i", "x"])", false, "the event type is not \"o\""},
      {R"([1.0, "o", 5])", false, "the event data is not a string"},
      {"[1.0, \"o\", \"a\x01\"]", false, "not JSON: raw control character"},
      {"[1.0, \"o\", \"a\xff\"]", false, "not JSON: invalid UTF-8"},
      {"[1.0, \"o\", \"\xc0\xaf\"]", false, "not JSON: invalid UTF-8"},          // overlong '/'
      {"[1.0, \"o\", \"\xed\xa0\x80\"]", false, "not JSON: invalid UTF-8"},      // a surrogate
      {"[1.0, \"o\", \"\xe2\x96\"]", false, "not JSON: invalid UTF-8"},          // cut short
      {R"([1.0, "o", "\ud83d"])", false, "not JSON: lone high surrogate"},
      {R"([1.0, "o", "\ude00"])", false, "not JSON: lone low surrogate"},
      {R"([1.0, "o", "\x41"])", false, "not JSON: bad escape"},
      {R"([1.0, "o", "\u12G4"])", false, "not JSON: bad \\u escape"},
  };
  for (const Case& c : cases) {
    const std::string error = Check(c.line, c.header);
    // rfind from position 0 can match only at the start, which makes this a prefix test; parser
    // messages go on with a column that the table leaves out.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.line << " -> " << error;
  }
  EXPECT_EQ(Check(R"([0.5, "o", "x"])", false, 1.0), "the event time goes back");
}

TEST(CastCheck, ChecksAWholeFileLineByLine) {
  const test::TTempDir dir("castcheck");
  const std::string path = dir.File("a.cast");
  auto write = [&](const std::string& text) { test::WriteText(path, text); };
  write(std::string(kHeader) + "\n[0.0, \"o\", \"a\"]\n[0.5, \"o\", \"b\"]\n");
  TCastCheck ok = CheckCastFile(path);
  EXPECT_TRUE(ok.Ok()) << ok.Error;
  EXPECT_EQ(ok.Lines, 3);
  EXPECT_EQ(ok.LastTime, 0.5);
  // The same content without its last newline: each line passes, and the ending alone is reported.
  write(std::string(kHeader) + "\n[0.0, \"o\", \"a\"]\n[0.5, \"o\", \"b\"]");
  EXPECT_EQ(CheckCastFile(path).Error, "the last line has no newline");
  // The second newline makes an empty third line, which the parser refuses because it finds no
  // value there.
  write(std::string(kHeader) + "\n[0.0, \"o\", \"a\"]\n\n");
  EXPECT_EQ(CheckCastFile(path).Error.rfind("line 3: not JSON", 0), 0u);
  write("");
  EXPECT_EQ(CheckCastFile(path).Error, "empty file");
}

}  // namespace
}  // namespace vt
