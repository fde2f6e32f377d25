// --start-at: the forms the command line takes and refuses, and the step
// each names in a show's timeline (or the command-line error when the show
// has no such time or scene).
#include "app/StartAt.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace vt {
namespace {

// Sends --start-at values through the command-line parser and resolves what it accepts against a
// small three-scene timeline. The two stages fail differently: a malformed value is a parse error
// that needs no show, while a well-formed one the show lacks parses and then resolves to nullopt,
// with StartAtRangeError wording the message.
TParseResult Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

// Three scenes starting at 0, 1402 and 2382; the show ends at step 3000.
TShowTimeline SmallShow() {
  TShowTimeline timeline;
  timeline.SceneStarts = {0, 1402, 2382};
  timeline.SceneNames = {"TDemoPartMatrix", "TDemoPartAfterM", "TDemoPartNardun"};
  timeline.Length = 3000;
  return timeline;
}

TEST(StartAt, GoodValuesNameTheirStep) {
  struct Case {
    std::string_view text;
    std::int64_t step;
  };
  // Times become steps at 60 a second, rounded to the nearest: 0:49.99 is 2999.4 and gives 2999,
  // 0:00.008 is 0.48 and gives 0, 0:00.009 is 0.54 and gives 1. A bare number is a scene index, so
  // "1" gives that scene's start, 1402.
  const Case cases[] = {
      {"0:00", 0},         {"0:01", 60},       {"0:40.5", 2430},     {"0:49.99", 2999},  {"0:00.008", 0},
      {"0:00.009", 1},     {"12.5s", 750},     {"0s", 0},            {"49.983s", 2999},  {"0", 0},
      {"1", 1402},         {"2", 2382},        {"02", 2382},         {"TDemoPartNardun", 2382},
      {"TDemoPartMatrix", 0},
  };
  for (const Case& c : cases) {
    const TParseResult r = Parse({"--start-at", c.text});
    ASSERT_TRUE(r.Ok()) << c.text << ": " << r.Error;
    ASSERT_TRUE(r.Options.StartAt);
    EXPECT_EQ(ResolveStartAt(*r.Options.StartAt, SmallShow()), c.step) << c.text;
  }
  // The show's own figures: 4:01.5 is 241.5 s, step 14,490.
  EXPECT_EQ(ParseStartAt("4:01.5")->Steps, 14490);
  EXPECT_EQ(ParseStartAt("241.5s")->Steps, 14490);
  // 600 s times 60; parsing alone sets no limit from a show's length.
  EXPECT_EQ(ParseStartAt("10:00")->Steps, 36000);
}

TEST(StartAt, MalformedValuesAreCommandLineErrors) {
  // "123" fails by its form, while "99" in the next test parses and is refused only against the
  // timeline.
  const std::string_view bad[] = {"",      "4:1",  "4:60",   "4:001",   "4:01.",  ":30",     "4:01.5s", "1.5",
                                  "s",     ".5s",  "-1s",    "12.5 s",  "1e3s",   "123",     "TDemo Part",
                                  "demo",  "T",    "4:01:00", "1.2345678s", "0x10", "+1"};
  for (std::string_view text : bad) {
    const TParseResult r = Parse({"--start-at", text});
    EXPECT_EQ(r.Error, "invalid value '" + std::string(text) + "' for --start-at (expected " +
                           std::string(kStartAtExpected) + ")")
        << text;
  }
  EXPECT_EQ(Parse({"--start-at"}).Error, "option --start-at needs a value");
}

TEST(StartAt, TimesAndScenesTheShowLacksAreRefused) {
  const TShowTimeline show = SmallShow();
  // 0:50 is step 3000, equal to Length and so one past the last valid step; "3" is likewise one
  // past the last scene. The final two names show that case counts and that a partial match is not
  // enough.
  for (std::string_view text : {"0:50", "50s", "3", "99", "TDemoPartCredits", "TDemoPartnardun", "TDemoParts"}) {
    const std::optional<TStartAt> start = ParseStartAt(text);
    ASSERT_TRUE(start) << text;
    EXPECT_EQ(ResolveStartAt(*start, show), std::nullopt) << text;
  }
  EXPECT_EQ(StartAtRangeError(*ParseStartAt("0:50"), show),
            "invalid value '0:50' for --start-at (expected a time before 0:50.00, a scene 0-2 or its class name)");
}

}  // namespace
}  // namespace vt
