// The command line: every option's accepted forms, the one-line errors and
// the steps a run covers.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

// Takes the vector by value so that each call can pass a braced list of literals, which holds only
// the arguments and no program name. The views point at string literals, so they stay valid after
// the vector is gone. With no table given, the program's own options apply; the tests with a small
// table call ParseCommandLine with it as a second argument.
TParseResult Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

TEST(Options, NoArgumentsMeansThePlainShow) {
  const TParseResult r = Parse({});
  ASSERT_TRUE(r.Ok());
  // The reference stays valid because r lives to the end of the test; binding it to a member of a
  // temporary result through a function call would not be as plain.
  const TOptions& o = r.Options;
  EXPECT_FALSE(o.Help || o.Version || o.NoSound || o.Offline());
  // These ask whether a value was given, not what it is. A title or a frame limit of 0 counts as
  // given, so absence needs a state of its own and cannot be told by comparing with zero.
  EXPECT_FALSE(o.Steps || o.Seed || o.Title || o.MaxFps);
  // Automatic colours are the absence of a value, while automatic cells are an enumerator of their
  // own. Code that reads the two must test them differently.
  EXPECT_EQ(o.Colors, std::nullopt);
  EXPECT_EQ(o.Cells, TCellMode::ceAuto);
}

TEST(Options, AcceptsEveryOptionInBothForms) {
  // One command line mixes "--name value" with "--name=value" to show that the forms can alternate
  // freely. Neither --help nor --version stops the parsing: the options after them still have to
  // arrive. The combination also has to satisfy the rules between options, so --record is there
  // for --audio-out, and --screenshots for --every.
  const TParseResult r = Parse({"--record", "a.cast", "--steps=120", "--screenshots", "shots", "--every", "30",
                                "--seed=4294967295", "--title", "", "--max-fps", "30", "--colors=16",
                                "--help", "--version", "--audio-out=a.wav", "--contact-sheet", "s.png",
                                "--sheet-columns", "5", "--sheet-scale=2", "--cells=blocks"});
  ASSERT_TRUE(r.Ok()) << r.Error;
  const TOptions& o = r.Options;
  EXPECT_EQ(o.RecordFile, "a.cast");
  EXPECT_EQ(o.ScreenshotDir, "shots");
  EXPECT_EQ(o.Every, 30);
  EXPECT_EQ(o.Steps, 120);
  // The largest seed accepted, 2^32 - 1, which a signed 32-bit number could not hold. One more,
  // 4294967296, is among the refused values in the next test.
  EXPECT_EQ(o.Seed, 4294967295u);
  EXPECT_EQ(o.Title, "");  // an empty title is a title
  EXPECT_EQ(o.MaxFps, 30);
  EXPECT_EQ(o.Colors, TColorMode::cmAnsi16);
  EXPECT_EQ(o.AudioOutFile, "a.wav");
  EXPECT_EQ(o.ContactSheetFile, "s.png");
  EXPECT_EQ(o.SheetColumns, 5);
  EXPECT_EQ(o.SheetScale, 2);
  EXPECT_EQ(o.Cells, TCellMode::ceBlocks);
  EXPECT_TRUE(o.Help && o.Version && o.Offline());
  // Parsed by itself because --audio-out, present in the long line above, excludes --no-sound.
  EXPECT_TRUE(Parse({"--no-sound"}).Options.NoSound);
  // Either kind of picture output is enough for --every; here the contact sheet stands without
  // --screenshots.
  EXPECT_TRUE(Parse({"--contact-sheet", "s.png", "--every", "120"}).Ok());
  EXPECT_TRUE(Parse({"--contact-sheet", "s.png"}).Options.Offline());
  EXPECT_EQ(Parse({"--colors", "truecolor"}).Options.Colors, TColorMode::cmTrueColor);
  EXPECT_EQ(Parse({"--max-fps", "0"}).Options.MaxFps, 0);  // 0 is a value: the loop without waiting
  // A repeated option takes its last value. The second --colors must therefore clear the 16 set by
  // the first; an "auto" that merely left the field alone would keep cmAnsi16.
  EXPECT_EQ(Parse({"--colors", "16", "--colors", "auto"}).Options.Colors, std::nullopt);
  EXPECT_EQ(Parse({"--cells", "wide"}).Options.Cells, TCellMode::ceWide);
  EXPECT_EQ(Parse({"--cells", "text"}).Options.Cells, TCellMode::ceText);
  // The same rule for cells, where going back to auto means storing ceAuto over ceWide.
  EXPECT_EQ(Parse({"--cells", "wide", "--cells", "auto"}).Options.Cells, TCellMode::ceAuto);
  EXPECT_TRUE(Parse({"--screenshots", "d"}).Options.Offline());
  // The file ending is matched without regard to case, yet the name is kept as typed, since it is
  // the name of the file to write. Words such as those of --cells are stricter: "Wide" is refused
  // below.
  const TParseResult video = Parse({"--video", "show.WEBM", "--video-scale=3"});
  ASSERT_TRUE(video.Ok()) << video.Error;
  EXPECT_EQ(video.Options.VideoFile, "show.WEBM");
  EXPECT_EQ(video.Options.VideoScale, 3);
  EXPECT_TRUE(video.Options.Offline());
  // The scale holds its default of 2 when only --video is given, matching the 1280 by 800 pictures
  // promised in the help.
  EXPECT_EQ(Parse({"--video", "a.mkv"}).Options.VideoScale, 2);
  EXPECT_EQ(Parse({"--title=a=b"}).Options.Title, "a=b");  // only the first '=' splits
}

TEST(Options, RejectsBadCommandLinesWithOneLine) {
  // Each case pairs the arguments with the whole expected message, so a change of wording in the
  // parser or in an option's expected values has to be made here too.
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // The cases run from malformed arguments through bad values to options that clash or lack a
  // partner. An unknown option is named without its value, so --frob=1 is reported as '--frob'.
  // The argument after an option that needs a value is taken as that value even when it starts
  // with a dash: "--steps -3" is a bad number, not an unknown option -3. The sheet's scale is a
  // set and not a range, so 3 is refused although 2 and 4 pass.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate' (try --help)"},
      {{"--frob=1"}, "unknown option '--frob' (try --help)"},
      {{"-x"}, "unknown option '-x' (try --help)"},
      {{"show"}, "unexpected argument 'show' (try --help)"},
      {{"--steps"}, "option --steps needs a value"},
      {{"--steps", "0"}, "invalid value '0' for --steps (expected a whole number of steps, at least 1)"},
      {{"--steps", "12x"}, "invalid value '12x' for --steps (expected a whole number of steps, at least 1)"},
      {{"--steps", "-3"}, "invalid value '-3' for --steps (expected a whole number of steps, at least 1)"},
      {{"--seed", "4294967296"}, "invalid value '4294967296' for --seed (expected a number from 0 to 4294967295)"},
      {{"--max-fps", "-1"}, "invalid value '-1' for --max-fps (expected 0 to 100000)"},
      {{"--max-fps", "100001"}, "invalid value '100001' for --max-fps (expected 0 to 100000)"},
      {{"--colors", "256"}, "invalid value '256' for --colors (expected auto, 16 or truecolor)"},
      {{"--cells", "Wide"}, "invalid value 'Wide' for --cells (expected auto, wide, text or blocks)"},
      {{"--record", ""}, "invalid value '' for --record (expected a file name)"},
      {{"--help=yes"}, "option --help takes no value"},
      {{"--every", "5"}, "--every needs --screenshots or --contact-sheet"},
      {{"--audio-out", "a.wav"}, "--audio-out needs --record"},
      {{"--audio-out", "a.wav", "--screenshots", "d"}, "--audio-out needs --record"},
      {{"--record", "a.cast", "--audio-out", "a.wav", "--no-sound"}, "--audio-out and --no-sound exclude each other"},
      {{"--audio-out", ""}, "invalid value '' for --audio-out (expected a file name)"},
      {{"--contact-sheet="}, "invalid value '' for --contact-sheet (expected a file name)"},
      {{"--sheet-columns", "3"}, "--sheet-columns and --sheet-scale need --contact-sheet"},
      {{"--contact-sheet", "s.png", "--sheet-scale", "3"}, "invalid value '3' for --sheet-scale (expected 1, 2 or 4)"},
      {{"--contact-sheet", "s.png", "--sheet-columns", "0"}, "invalid value '0' for --sheet-columns (expected 1 to 100)"},
      {{"--video", "a.avi"}, "invalid value 'a.avi' for --video (expected a file name ending in .mp4, .webm or .mkv)"},
      {{"--video", ""}, "invalid value '' for --video (expected a file name ending in .mp4, .webm or .mkv)"},
      {{"--video", "a.mp4", "--video-scale", "4"}, "invalid value '4' for --video-scale (expected 1, 2 or 3)"},
      {{"--video-scale", "2"}, "--video-scale needs --video"},
      {{"--video", "a.mp4", "--no-sound"}, "--video and --no-sound exclude each other"},
  };
  for (const Case& c : cases) {
    // The arguments are copied into the call, which leaves c.args intact for the failure message
    // below.
    const TParseResult r = Parse(c.args);
    EXPECT_EQ(r.Error, c.error) << c.args[0];
    // As the message already equals the expected text, this holds the table itself to one line per
    // error.
    EXPECT_EQ(r.Error.find('\n'), std::string::npos);
  }
}

TEST(Options, HelpNamesEveryOption) {
  const std::string usage = UsageText();
  // The names are written out here rather than read from the option table, so an option dropped
  // from that table makes the test fail. The last entry is an environment variable, which the help
  // has to mention as well.
  for (const char* name : {"--help", "--version", "--record", "--steps", "--screenshots", "--every", "--colors",
                           "--seed", "--title", "--max-fps", "--cells", "--no-sound", "--audio-out", "--contact-sheet",
                           "--sheet-columns", "--sheet-scale", "--video", "--video-scale", "VORTHALUNE_ARCHIVE_PASSWORD"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix. The version number after it is left open.
  EXPECT_EQ(VersionText().rfind("vorthalune ", 0), 0u);
}

// The help, byte for byte: the table's lines in its order, each option's
// text in one column.
TEST(Options, HelpIsTheTableInColumns) {
  // The text column follows from the widest left part: "  --cells auto|wide|text|blocks" is 31
  // characters, and two spaces bring the text to an indent of 33. A longer option would move the
  // column and rewrap the text of every option, changing nearly all of these lines.
  const std::string expected =
      "Usage: vorthalune [OPTION]...\n"
      "Plays the show in this terminal; Escape or q ends it.\n"
      "\n"
      "  --colors auto|16|truecolor     colour mode (auto: 24-bit when COLORTERM is\n"
      "                                 truecolor or 24bit, else the 16 colours)\n"
      "  --cells auto|wide|text|blocks  how the console's 80 by 50 cells reach the\n"
      "                                 terminal: wide (two columns each: 160 by 50),\n"
      "                                 text (one each), blocks (two in one: 80 by\n"
      "                                 25); auto: the first that fits (text in\n"
      "                                 recordings)\n"
      "  --max-fps N                    draw at most N frames a second (default: one\n"
      "                                 for each of the show's 60 steps a second; 0:\n"
      "                                 as fast as the terminal takes them)\n"
      "  --no-sound                     play without sound\n"
      "  --seed N                       seed the random generator with N\n"
      "                                 (0-4294967295) instead of the clock, for\n"
      "                                 reproducible runs\n"
      "  --title TEXT                   title text shown before the frame rate\n"
      "  --record FILE.cast             write an asciicast v2 recording instead of\n"
      "                                 using the terminal; time runs one step per\n"
      "                                 frame\n"
      "  --audio-out FILE.wav           with --record: also write the soundtrack as a\n"
      "                                 WAV file (44100 Hz, 16-bit stereo) on the\n"
      "                                 recording's clock, to make a video with sound\n"
      "  --screenshots DIR              write PNG pictures of the console into DIR\n"
      "  --contact-sheet FILE.png       write one PNG with the pictures in a grid,\n"
      "                                 each labelled with its step and part\n"
      "  --sheet-columns N              pictures in a row of the contact sheet\n"
      "                                 (default 8)\n"
      "  --sheet-scale 1|2|4            reduce the sheet's pictures by this factor\n"
      "  --video FILE.mp4               write the show as a video with its sound\n"
      "                                 instead of using the terminal, 60 frames a\n"
      "                                 second: .mp4 (H.264 and AAC), .webm or .mkv\n"
      "                                 (AV1 or VP9 and Opus)\n"
      "  --video-scale 1|2|3            enlarge the video's 640 by 400 pictures this\n"
      "                                 many times (default 2: 1280 by 800)\n"
      "  --every N                      one picture every N process steps (default 60)\n"
      "  --steps N                      stop after N process steps (60 a second)\n"
      "  --start-at TIME|SCENE          start the show at TIME (m:ss[.f] or seconds\n"
      "                                 with an s: 4:01.5, 241.5s) or at the start of\n"
      "                                 SCENE (0-11 or its class name,\n"
      "                                 TDemoPartNardun); --steps counts from there\n"
      "  --help                         show this help and exit\n"
      "  --version                      show the version and exit\n"
      "\n"
      "Keys: Space pauses and resumes the picture and the music; Left and Right seek\n"
      "10 s back and forward; Page Up and Page Down (or [ and ]) jump to the start of\n"
      "the previous and the next scene (Page Up in the first 2 s of a scene: the one\n"
      "before it); Home starts the show again; q or Escape ends it.\n"
      "Environment: VORTHALUNE_ARCHIVE_PASSWORD sets the asset archive's password;\n"
      "COLORTERM chooses the colour mode when --colors is auto.\n"
      "Exit status: 0 when the show ends or Escape or q is pressed, 1 on an error,\n"
      "2 for a bad command line.\n";
  EXPECT_EQ(UsageText(), expected);
}

// A table of two options of its own: each is parsed and listed with no edit
// anywhere else, and whatever the table lacks is unknown.
bool SetShout(TOptions& o, std::string_view) {
  // A flag has no value to judge, so the setter ignores its second argument and always reports
  // success.
  o.NoSound = true;
  return true;
}
// Returning false refuses the value, and the parser then builds the message from the table row:
// "nobody" gives "invalid value 'nobody' for --name (expected somebody)". The title merely serves
// as a place to store the name; it is copied into a string because the argument is only a view.
bool SetName(TOptions& o, std::string_view value) {
  if (value == "nobody") return false;
  o.Title = std::string(value);
  return true;
}
// A row holds the long name, the word for the value in the help, the phrase after "expected" in
// errors, the help text, the setter and, if there is one, a short name. The second help text is
// long enough to force a line break.
constexpr TOptionRow kTinyTable[] = {
    {"--shout", "", "", "say it loudly", SetShout, "-s"},
    {"--name", "WHO", "somebody",
     "whom to greet, named in full as the town's register has it, with every one of the middle names and titles",
     SetName},
};

TEST(Options, AnOptionInATableIsParsedAndListed) {
  // Passing the table replaces the program's own options instead of adding to them, which is why
  // --record is unknown below.
  const auto parse = [](std::vector<std::string_view> args) { return ParseCommandLine(args, kTinyTable); };
  // The short name leads to the same setter as --shout, and the value after '=' may contain a
  // space.
  const TParseResult r = parse({"-s", "--name=Ann Lee"});
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_TRUE(r.Options.NoSound);
  EXPECT_EQ(r.Options.Title, "Ann Lee");
  EXPECT_EQ(parse({"--name", "Bo"}).Options.Title, "Bo");
  EXPECT_EQ(parse({"--name", "nobody"}).Error, "invalid value 'nobody' for --name (expected somebody)");
  EXPECT_EQ(parse({"--name"}).Error, "option --name needs a value");
  EXPECT_EQ(parse({"--shout=1"}).Error, "option --shout takes no value");
  EXPECT_EQ(parse({"--record", "a.cast"}).Error, "unknown option '--record' (try --help)");
  EXPECT_EQ(parse({"-h"}).Error, "unknown option '-h' (try --help)");

  // "  --name WHO" takes 12 characters, so the text starts after 14. The first line then ends at
  // 78 columns with "with"; adding " every" would make 84, past the limit of 79, so that word
  // opens the next line.
  const std::string usage = UsageText(kTinyTable);
  // Help words wrapped to 79 columns, under the first line's column.
  EXPECT_NE(usage.find("\n  --shout     say it loudly\n"
                       "  --name WHO  whom to greet, named in full as the town's register has it, with\n"
                       "              every one of the middle names and titles\n\nKeys:"),
            std::string::npos)
      << usage;
  // The listing, like the parsing, comes from the given table alone.
  EXPECT_EQ(usage.find("--record"), std::string::npos);
  EXPECT_EQ(usage.find(" -s"), std::string::npos);  // a short name stays out of the help
}

TEST(Options, RunStepsAreTheShowFromItsStartCutByStepsAtItsEnd) {
  // Start is already a step number and is handed to RunSteps directly, so --start-at does not
  // appear in the arguments: 241.5 s at 60 steps a second is step 14490. Last is the smaller of
  // Start plus --steps and the show's end: 14490 + 300 gives 14790, while 14490 + 5000 = 19490 is
  // cut to 18633.
  const struct {
    std::vector<std::string_view> Args;
    std::int64_t Start;
    std::int64_t Last;
  } cases[] = {
      {{}, 0, 18633},
      {{"--steps", "300"}, 0, 300},
      {{"--steps", "18633"}, 0, 18633},
      {{"--steps", "20000"}, 0, 18633},  // the show ends by itself before
      {{}, 14490, 18633},                // --start-at 241.5s
      {{"--steps", "300"}, 14490, 14790},
      {{"--steps", "5000"}, 14490, 18633},
  };
  for (const auto& c : cases) {
    // The show's length is passed in as the third argument, so the limit does not depend on the
    // options.
    const TStepRange range = RunSteps(Parse(c.Args).Options, c.Start, 18633);
    EXPECT_EQ(range.First, c.Start) << c.Last;
    EXPECT_EQ(range.Last, c.Last) << c.Last;
    // The count is the distance from First to Last, without one added: from 14490 to 14790 it is
    // the 300 steps asked for.
    EXPECT_EQ(range.Count(), c.Last - c.Start) << c.Last;
  }
}

}  // namespace
}  // namespace vt
