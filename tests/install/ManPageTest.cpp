// The manual page's roff: escaping, the sections, every option of the table.
#include "ManPage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vt {
namespace {

// getline drops each newline, so a final newline adds no empty last entry, while an empty line in
// the middle is kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool SetNothing(TOptions&, std::string_view) { return true; }

// The hyphen in the folder names makes the escaping visible: a path must reach the page as
// "games\-1", so the raw path would not be found there.
const TManPageFolders kFolders{"/opt/my games-1/bin", "/opt/my games-1/lib/vorthalune",
                               "/opt/my games-1/share/vorthalune"};

TEST(ManPage, RoffTextEscapesWhatRoffWouldRead) {
  // Each "\\" here is one backslash in the text. Roff prints "\e" as a backslash, and "\&" has no
  // width, so a dot or quote behind it no longer stands first on its line.
  const struct {
    std::string_view in, out;
  } cases[] = {
      {"", ""},
      {"plain words", "plain words"},
      {"--sheet-columns", "\\-\\-sheet\\-columns"},
      {"a\\b", "a\\eb"},
      {".TH not a request", "\\&.TH not a request"},
      {"'also not", "\\&'also not"},
      {"one\n.two", "one\n\\&.two"},
      {"a.b 'c' d.", "a.b 'c' d."},  // only at a line's start
  };
  for (const auto& c : cases) EXPECT_EQ(RoffText(c.in), c.out) << c.in;
}

// Every line is text or one of the requests the page uses, so no help text
// can turn into a request.
TEST(ManPage, HasTheSectionsInOrderAndOnlyItsOwnRequests) {
  // One row has a short name and a value, the other neither, and their help texts begin with the
  // two characters that open a roff request.
  constexpr TOptionRow kOdd[] = {
      {"--odd-name", "V-AL", "", ".starts with a dot, has a \\ and a hyphen-word", SetNothing, "-o"},
      {"--flag", "", "", "'quoted start", SetNothing},
  };
  const std::string page = ManPageText(kOdd, kFolders);
  std::vector<std::string> sections;
  for (const std::string& line : Lines(page)) {
    if (line.starts_with(".SH ")) sections.push_back(line.substr(4));
    // An escaped text line begins with a backslash and passes by; a bare ".starts with" would
    // yield the request ".starts" and fail. For a request without arguments find returns npos, and
    // substr then takes the whole line.
    if (line.starts_with('.') || line.starts_with('\'')) {
      const std::string request = line.substr(0, line.find(' '));
      EXPECT_TRUE(request == ".TH" || request == ".SH" || request == ".TP" || request == ".PP" ||
                  request == ".RS" || request == ".RE" || request == ".nh")
          << line;
    }
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "ENVIRONMENT",
                                                "FILES", "EXIT STATUS", "EXAMPLES"}));
  EXPECT_NE(page.find(".TP\n\\fB\\-o\\fR, \\fB\\-\\-odd\\-name\\fR \\fIV\\-AL\\fR\n"
                      "\\&.starts with a dot, has a \\e and a hyphen\\-word\n"),
            std::string::npos);
  EXPECT_NE(page.find(".TP\n\\fB\\-\\-flag\\fR\n\\&'quoted start\n"), std::string::npos);
}

// The real table: each option with its value in OPTIONS, in the order of
// --help; the environment and the folders given.
TEST(ManPage, ListsEveryOptionOfTheHelpAndTheInstalledFolders) {
  const std::string page = ManPageText(OptionTable(), kFolders);
  const std::size_t options = page.find(".SH OPTIONS\n");
  const std::size_t environment = page.find(".SH ENVIRONMENT\n");
  const std::size_t files = page.find(".SH FILES\n");
  // A missing heading gives npos, the largest value, so the comparisons catch the first two; only
  // the last needs its own check.
  ASSERT_TRUE(options < environment && environment < files && files != std::string::npos);
  std::size_t at = options;
  for (const TOptionRow& option : OptionTable()) {
    // The tag leaves out the short name: for "-h, --help" it matches from the long name to the
    // line's end.
    std::string tag = "\\fB" + RoffText(option.Name) + "\\fR";
    if (option.TakesValue()) tag += " \\fI" + RoffText(option.Value) + "\\fR";
    const std::size_t found = page.find(tag + "\n" + RoffText(option.Help) + "\n", at);
    ASSERT_LT(found, environment) << option.Name;
    // The next search starts at this match, so an option listed before its predecessor is not
    // found, and npos fails the bound above.
    at = found;
  }
  EXPECT_NE(page.find("\\fB\\-h\\fR, \\fB\\-\\-help\\fR"), std::string::npos);
  for (const char* variable : {"VORTHALUNE_ARCHIVE_PASSWORD", "COLORTERM", "VORTHALUNE_DATA", "SDL_AUDIODRIVER"}) {
    const std::size_t found = page.find(".TP\n\\fB" + RoffText(variable) + "\\fR\n", environment);
    EXPECT_LT(found, files) << variable;
  }
  for (const std::string& path : {kFolders.Bin + "/vorthalune", kFolders.Lib + "/libCorvaneEx.so", kFolders.Lib + "/libVorthaluneVideo.so",
                                 kFolders.Data + "/gfx/", kFolders.Data + "/vorthalune.it"}) {
    EXPECT_NE(page.find(".TP\n\\fI" + RoffText(path) + "\\fR\n", files), std::string::npos) << path;
  }
  // The empty third argument keeps the date's place, so that the version stays the fourth.
  EXPECT_NE(page.find(".TH VORTHALUNE 6 \"\" \"" + VersionText() + "\" \"Games\"\n"), std::string::npos);
  // KEYS, between OPTIONS and ENVIRONMENT, tags each key --help names.
  const std::size_t keys = page.find(".SH KEYS\n");
  ASSERT_TRUE(options < keys && keys < environment);
  for (const char* key : {"Space", "Left", "Right", "Page Up", "[", "Page Down", "]", "Home", "q", "Escape"}) {
    // Each search starts again at the heading, so the order of the keys is free. These names hold
    // nothing that roff would read, so they are sought unescaped.
    const std::size_t found = page.find("\\fB" + std::string(key) + "\\fR", keys);
    EXPECT_LT(found, environment) << key;
    EXPECT_NE(UsageText().find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace vt
