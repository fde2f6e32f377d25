// The song is over when the show ends: the built module, rendered as the
// show plays it (TModuleRenderer), lasts no longer than the show (310.55 s,
// 310.6 s to the tenth), its last half second is below -50 dBFS (the last
// chord has faded out) and no 2 s window before that is silent. It prints
// the level of the last five seconds in half seconds, for listening by
// numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "music/ModuleRenderer.h"
#include "music/MusicFixture.h"

namespace vt {
namespace {

constexpr double kShowEnd = 18633 / 60.0;
constexpr double kLongest = 310.6;        // the show's length to the tenth of a second
constexpr double kEndBelowDb = -50.0;     // the last half second, peak
constexpr double kSilentBelowDb = -50.0;  // a 2 s window this quiet (RMS) is silent
constexpr std::size_t kBlock = TModuleRenderer::kSampleRate / 100;  // 10 ms
constexpr std::size_t kHalfSecond = 50, kWindow = 200;               // in blocks

double Db(double amplitude) { return 20 * std::log10(amplitude + 1e-10); }

// The energy and peak of every 10 ms of the rendered song.
struct TLevels {
  std::vector<double> Energy, Peak;  // per block: sum of squares of both sides, largest magnitude
  std::size_t Frames = 0;

  // RMS over blocks [from, to), in dBFS.
  double RmsDb(std::size_t from, std::size_t to) const {
    double sum = 0;
    for (std::size_t b = from; b < to; ++b) sum += Energy[b];
    const auto frames = static_cast<double>(std::min(to * kBlock, Frames) - from * kBlock);
    return Db(std::sqrt(sum / (2 * frames)));
  }
  double PeakDb(std::size_t from, std::size_t to) const {
    return Db(*std::max_element(Peak.begin() + static_cast<std::ptrdiff_t>(from),
                                Peak.begin() + static_cast<std::ptrdiff_t>(to)));
  }
};

TLevels RenderBuiltModule(TModuleRenderer& music) {
  TLevels levels;
  std::vector<float> piece(kBlock * TModuleRenderer::kChannels);
  for (;;) {
    const std::size_t got = music.Render(piece);
    if (got == 0) break;
    double energy = 0, peak = 0;
    for (std::size_t i = 0; i < got * TModuleRenderer::kChannels; ++i) {
      energy += static_cast<double>(piece[i]) * piece[i];
      peak = std::max(peak, static_cast<double>(std::abs(piece[i])));
    }
    levels.Energy.push_back(energy);
    levels.Peak.push_back(peak);
    levels.Frames += got;
    if (got < kBlock) break;  // the module's end
  }
  return levels;
}

TEST(SongEnd, OverWhenTheShowEnds) {
  TModuleRenderer music;
  ASSERT_TRUE(music.Load(test::BuiltModule().string())) << test::BuiltModule();
  const double seconds = music.Seconds();
  EXPECT_LE(seconds, kLongest);
  EXPECT_GE(seconds, kShowEnd - 1.0);  // and not over long before it

  const TLevels levels = RenderBuiltModule(music);
  const std::size_t blocks = levels.Energy.size();
  const double rendered = static_cast<double>(levels.Frames) / TModuleRenderer::kSampleRate;
  ASSERT_GT(blocks, kWindow + kHalfSecond);
  EXPECT_LE(rendered, seconds);
  EXPECT_GE(rendered, kShowEnd - 1.0);

  // The last half second: the blocks that hold its 22050 frames (the first
  // of them may start up to 10 ms before it).
  const std::size_t endFrom = (levels.Frames - kHalfSecond * kBlock) / kBlock;
  EXPECT_LT(levels.PeakDb(endFrom, blocks), kEndBelowDb);

  // Every 2 s window (in 10 ms steps) of whole blocks before it.
  double quietest = 0;
  std::size_t quietestAt = 0;
  for (std::size_t from = 0; from + kWindow <= endFrom; ++from) {
    const double db = levels.RmsDb(from, from + kWindow);
    if (db < quietest) {
      quietest = db;
      quietestAt = from;
    }
  }
  EXPECT_GT(quietest, kSilentBelowDb) << "silent from " << static_cast<double>(quietestAt) / 100 << " s";

  std::printf("module %.2f s, rendered %.3f s; quietest 2 s window %.1f dBFS at %.2f s\n", seconds, rendered,
              quietest, static_cast<double>(quietestAt) / 100);
  for (std::size_t step = 10; step > 0; --step) {  // the last five seconds
    const std::size_t to = blocks - (step - 1) * kHalfSecond, from = to - kHalfSecond;
    std::printf("  %7.2f s .. %7.2f s  rms %6.1f dBFS  peak %6.1f dBFS\n", static_cast<double>(from) / 100,
                static_cast<double>(std::min(to * kBlock, levels.Frames)) / TModuleRenderer::kSampleRate,
                levels.RmsDb(from, to), levels.PeakDb(from, to));
  }
}

}  // namespace
}  // namespace vt
