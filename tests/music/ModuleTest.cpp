// The composed module as the build wrote it: it loads without a warning,
// is long and wide enough, and rendered whole it is never silent for long,
// never reaches full scale and keeps its loudness in a sensible band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "music/MusicFixture.h"

namespace vt {
namespace {

constexpr int kRate = 44100;
constexpr double kShowEnd = 18633 / 60.0;  // the song lasts as long (SongEndTest)

class BuiltModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Data_ = new std::vector<std::uint8_t>(test::ReadBytes(test::BuiltModule())); }
  static void TearDownTestSuite() { delete Data_; }
  static const std::vector<std::uint8_t>& Data() { return *Data_; }

 private:
  static inline std::vector<std::uint8_t>* Data_ = nullptr;
};

TEST_F(BuiltModule, LoadsWithoutWarnings) {
  ASSERT_FALSE(Data().empty()) << test::BuiltModule();
  std::ostringstream log;
  openmpt::module mod(Data(), log);
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(mod.get_metadata("warnings"), "");
  EXPECT_EQ(mod.get_metadata("type"), "it");
  EXPECT_EQ(mod.get_metadata("title"), "Vorthalune");
  EXPECT_GE(mod.get_duration_seconds(), kShowEnd - 1.0);
  EXPECT_GE(mod.get_num_channels(), 8);
  EXPECT_GE(mod.get_num_instruments(), 8);
  EXPECT_EQ(mod.get_num_subsongs(), 1);
}

// One pass over the whole song: the longest near-silent stretch, the peak,
// the mean of each side and the loudness of every four seconds.
TEST_F(BuiltModule, RendersAudibleBalancedAndBelowFullScale) {
  std::ostringstream log;
  openmpt::module mod(Data(), log);
  mod.ctl_set_text("play.at_end", "stop");
  std::vector<float> buffer(2 * 4096);
  const std::size_t window = 4 * kRate;
  double peak = 0, sumL = 0, sumR = 0, windowEnergy = 0, quietest = 0, loudest = -200;
  std::size_t frames = 0, quiet = 0, longestQuiet = 0, inWindow = 0;
  std::vector<double> windows;
  for (;;) {
    std::size_t got = mod.read_interleaved_stereo(kRate, 4096, buffer.data());
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      double l = buffer[2 * i], r = buffer[2 * i + 1];
      double a = std::max(std::abs(l), std::abs(r));
      peak = std::max(peak, a);
      quiet = a < 0.001 ? quiet + 1 : 0;  // -60 dBFS
      longestQuiet = std::max(longestQuiet, quiet);
      sumL += l;
      sumR += r;
      windowEnergy += (l * l + r * r) / 2;
      if (++inWindow == window) {
        windows.push_back(10 * std::log10(windowEnergy / static_cast<double>(window) + 1e-20));
        inWindow = 0;
        windowEnergy = 0;
      }
    }
    frames += got;
  }
  // The last chord's fade begins in the last whole window (and ends in the
  // part after it, which makes none); that window may be quiet.
  if (!windows.empty()) windows.pop_back();
  quietest = *std::min_element(windows.begin(), windows.end());
  loudest = *std::max_element(windows.begin(), windows.end());
  std::printf("rendered %.2f s, peak %.4f (%.2f dBFS), longest quiet %.2f s, windows %.1f .. %.1f dBFS\n",
              static_cast<double>(frames) / kRate, peak, 20 * std::log10(peak),
              static_cast<double>(longestQuiet) / kRate, quietest, loudest);

  EXPECT_GE(static_cast<double>(frames) / kRate, kShowEnd - 1.0);
  EXPECT_LE(static_cast<double>(longestQuiet) / kRate, 2.0);
  EXPECT_LT(peak, 1.0);
  EXPECT_GT(peak, 0.25);  // a healthy level, not a whisper
  EXPECT_LT(std::abs(sumL / static_cast<double>(frames)), 1e-3);  // no DC offset
  EXPECT_LT(std::abs(sumR / static_cast<double>(frames)), 1e-3);
  // Quiet sections stay audible and loud ones leave headroom.
  EXPECT_GT(quietest, -32.0);
  EXPECT_LT(loudest, -12.0);
}

}  // namespace
}  // namespace vt
