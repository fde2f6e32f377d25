// The real program's recordings in each presentation mode: replayed into
// libvterm, a wide or blocks recording shows after every step the console's
// cells (the text recording of the same run) as the mode maps them, and
// the wide one shows the loading lines as text.
#include <gtest/gtest.h>

#include "CastReplay.h"
#include "ProgramFixture.h"
#include "common/ModeShown.h"
#include "common/VtermScreen.h"

namespace vt {
namespace {

using test::TReplay;
using test::TVtermScreen;

constexpr int kSteps = 240;

TEST_F(ProgramFixture, RecordingsInEachModeShowTheConsoleAsTheModeMapsIt) {
  for (const char* colors : {"16", "truecolor"}) {
    const std::string options = std::string(" --steps ") + std::to_string(kSteps) + " --seed 3 --colors " + colors;
    for (const char* mode : {"text", "wide", "blocks"}) {
      const TRun run = Run(std::string("--record ../") + mode + ".cast --cells " + mode + options);
      ASSERT_EQ(run.Status, 0) << mode << " " << run.Err;
    }
    const TColorMode colorMode = std::string(colors) == "16" ? TColorMode::cmAnsi16 : TColorMode::cmTrueColor;
    for (const auto& [name, cells] : {std::pair{"wide", TCellMode::ceWide}, std::pair{"blocks", TCellMode::ceBlocks}}) {
      SCOPED_TRACE(std::string(name) + ", colours " + colors);
      TReplay console(Dir / "text.cast");
      TReplay mapped(Dir / (std::string(name) + ".cast"));
      ASSERT_TRUE(console.Ok() && mapped.Ok());
      // Loading happens before the first step.
      if (cells == TCellMode::ceWide) {
        EXPECT_TRUE(mapped.AnyUntil(0, [](const TVtermScreen& t) { return t.RowText(0) == "Loading..."; }));
      }
      const test::TModeView view{cells, colorMode, TScreenContent::scPicture, ModeSize(cells, {80, 50}), true};
      int failed = 0;
      // (The last step's events also give the terminal back.)
      for (int step = 1; step < kSteps; ++step) {
        const std::int64_t t = static_cast<std::int64_t>(step) * 1'000'000 / 60;
        const TVtermScreen& shown = console.Until(t);
        std::vector<TConsoleCell> screen;
        for (int y = 0; y < 50; ++y)
          for (int x = 0; x < 80; ++x) screen.push_back(shown.Cell(x, y));
        const std::string difference = test::Difference(mapped.Until(t), test::ModeShown(screen, {80, 50}, view));
        if (!difference.empty() && ++failed <= 3) ADD_FAILURE() << "step " << step << ": " << difference;
      }
      EXPECT_EQ(failed, 0);
    }
  }
}

}  // namespace
}  // namespace vt
