// The composed module keeps time with the show: each section of the song
// starts while its scene dissolves in, and the last chord fades out with
// the greetings' text. Section starts are read from the built module by the player
// itself (pattern breaks and odd pattern lengths included); the patterns
// are found by their names in the song text.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <string>

#include "Song.h"
#include "music/MusicFixture.h"

namespace vt {
namespace {

// Scene times as the whole-show run measures them at 60 steps a second:
// the step a scene becomes current, less the 120 steps of the dissolve
// that brings it in.
constexpr double DissolveStart(int currentStep) { return (currentStep - 120) / 60.0; }
constexpr double kFireStart = DissolveStart(10830);
constexpr double kShowEnd = 18633 / 60.0;
// The greetings' text starts to fade 2700 steps into the part, which counts
// from its dissolve start.
constexpr double kTextFades = (15810 - 120 + 2700) / 60.0;

struct TCue {
  const char* What;
  const char* Pattern;  // the first order position playing it
  int Row;
  double Scene;  // seconds
};

const TCue kCues[] = {
    {"title", "title1", 0, DissolveStart(1520)},
    {"first cloud scene", "planet_a", 0, DissolveStart(2500)},
    {"impact", "impact1", 0, DissolveStart(4390)},
    {"water", "water1", 0, DissolveStart(6250)},
    {"second cloud scene", "planet_a2", 0, DissolveStart(8340)},
    {"fire", "fire_a1", 0, kFireStart},
    // The fire's own phases, measured from its dissolve start.
    {"fire dies", "fire_death", 0, kFireStart + 13.37},
    {"glowing figures", "figures1", 0, kFireStart + 17.47},
    {"fire returns", "fire_b1", 0, kFireStart + 37.77},
    {"credits", "credits", 0, DissolveStart(14190)},
    {"first card", "cards1", 0, DissolveStart(14490)},
    {"second card, its crash", "cards1", 56, DissolveStart(14920)},
    {"third card, its crash", "cards2", 48, DissolveStart(15350)},
    {"greetings", "close1", 0, DissolveStart(15810)},
    {"the last chord's fade, with the text's", "final", 37, kTextFades},
};

TEST(SongCues, SectionsStartWithTheirScenes) {
  TSong song = ParseSong(test::ReadText(test::SongSource()));
  const std::vector<std::uint8_t> data = test::ReadBytes(test::BuiltModule());
  ASSERT_FALSE(data.empty()) << test::BuiltModule();
  std::ostringstream log;
  openmpt::module mod(data, log);
  // The module must be the one this song text makes, order for order.
  ASSERT_EQ(static_cast<std::size_t>(mod.get_num_orders()), song.Orders.size());
  for (std::size_t i = 0; i < song.Orders.size(); ++i)
    ASSERT_EQ(mod.get_order_pattern(static_cast<std::int32_t>(i)), song.Orders[i]) << "order " << i;

  for (const TCue& cue : kCues) {
    std::int32_t order = -1;
    for (std::size_t i = 0; i < song.Orders.size() && order < 0; ++i)
      if (song.Patterns[static_cast<std::size_t>(song.Orders[i])].Name == cue.Pattern) order = static_cast<std::int32_t>(i);
    ASSERT_GE(order, 0) << cue.Pattern << " is not in the order list";
    double start = mod.set_position_order_row(order, cue.Row);
    EXPECT_NEAR(start, cue.Scene, 1.5) << cue.What << ": " << cue.Pattern << " row " << cue.Row;
  }
  // Long enough for the show (SongEndTest: and over when it ends).
  EXPECT_GE(mod.get_duration_seconds(), kShowEnd - 1.0);
}

}  // namespace
}  // namespace vt
