// The title as text from the user's locale, through both places it goes:
// the terminal's window title (OSC 2, read back by libvterm) and the
// recording's header (read back by the strict JSON checker). Valid UTF-8
// passes through, invalid bytes show as U+FFFD, control characters are left
// out of the terminal title and escaped in the header, and nothing ends the
// title sequence early or makes the header invalid JSON.
#include <gtest/gtest.h>

#include <string>

#include "CastCheck.h"
#include "CastFile.h"
#include "app/MainLoop.h"
#include "common/TestFolders.h"
#include "common/VtermScreen.h"
#include "console/TerminalEncoder.h"
#include "console/recording/RecordingHost.h"
#include "platform/Clock.h"

namespace vt {
namespace {

using test::TVtermScreen;

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

#define FFFD "\xEF\xBF\xBD"

struct TTitleCase {
  const char* Name;
  std::string Title;     // as given with --title
  std::string Shown;     // the terminal's window title
  std::string InHeader;  // the header's "title" as a JSON reader gives it
};

const TTitleCase kTitleCases[] = {
    {"plain ASCII", "Vorthalune", "Vorthalune", "Vorthalune"},
    {"Greek, a check mark and CJK", "Ωμέγα ✓ 日本", "Ωμέγα ✓ 日本", "Ωμέγα ✓ 日本"},
    {"0xFF and a cut-off 0xC3", "a\xFF" "b\xC3", "a" FFFD "b" FFFD, "a" FFFD "b" FFFD},
    {"a lone 0x9b (8-bit CSI)", "\x9b" "2J", FFFD "2J", FFFD "2J"},
    {"U+009B (C1 CSI as a code point)", "\xC2\x9b" "2J", "2J", "\xC2\x9b" "2J"},
    {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80", Repeat(FFFD, 5), Repeat(FFFD, 5)},
    {"ESC ] inside", "x\x1b]0;owned\x07y", "x]0;ownedy", "x\x1b]0;owned\x07y"},
    {"BEL, ST, tab and DEL", "a\x07" "b\x1b\\c\td\x7f", "ab\\cd", "a\x07" "b\x1b\\c\td\x7f"},
    {"quotes and backslashes", "say \"hi\" \\o/", "say \"hi\" \\o/", "say \"hi\" \\o/"},
    {"very long", Repeat("Ω\x9b", 2000), Repeat("Ω" FFFD, 2000), Repeat("Ω" FFFD, 2000)},
};

TEST(TitleText, TerminalTitleIsTheTextWithoutControlsOrInvalidBytes) {
  for (const TTitleCase& c : kTitleCases) {
    SCOPED_TRACE(c.Name);
    std::string out;
    AppendTitleSequence(c.Title, out);
    EXPECT_EQ(out, "\x1b]2;" + c.Shown + "\a");
    TVtermScreen term(20, 2);
    term.Feed(out);
    term.Feed("z");
    EXPECT_EQ(term.Title(), c.Shown);
    // Nothing of the title reached the screen: the z is the first thing there.
    EXPECT_EQ(term.RowText(0), "z");
  }
}

TEST(TitleText, RecordingHeaderIsValidJsonWithTheTitle) {
  const test::TTempDir dir("title");
  for (const TTitleCase& c : kTitleCases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.File("t.cast");
    {
      TVirtualClock clock;
      TRecordingHostSettings settings;
      settings.RecordFile = path;
      settings.CastTitle = c.Title;
      TRecordingHost host(clock, settings);
      ASSERT_TRUE(host.SetTitle(FrameRateTitle(c.Title, 60)));
      host.Close();
    }
    const TCastCheck check = CheckCastFile(path);
    ASSERT_TRUE(check.Ok()) << check.Error;
    EXPECT_EQ(check.Title, c.InHeader);
    // The title event in the recording is the terminal's title sequence.
    const TCastFile cast = ReadCastFile(path);
    ASSERT_TRUE(cast.Ok);
    bool found = false;
    for (const TCastEvent& e : cast.Events) found = found || e.Bytes == "\x1b]2;" + c.Shown + "    FPS: 60\a";
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace vt
