// The module renderer on a small composed module: nothing without a module,
// one play to the end and then nothing, the same samples whatever the
// piece sizes the caller asks for, and a fresh start on a new load.
#include "music/ModuleRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "music/MusicFixture.h"

namespace vt {
namespace {

constexpr std::size_t kChannels = TModuleRenderer::kChannels;
constexpr float kUntouched = -7.0f;  // no sample of a module is out of -1 .. 1

class ModuleRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A square tone for 32 rows at 2 ticks of 2.5 / 125 s: 1.28 s.
    test::WriteSongModule(
        "title \"Tone\"\ntempo 125\nspeed 2\nglobalvolume 128\n"
        "instrument lead kind=tone wave=square cycle=0.2 release=0.05\n"
        "channel a instrument=lead pan=32\n"
        "pattern one 32\n  a C-5/31 ==\n"
        "order one\n",
        Module());
  }
  std::string Module() const { return Dir_.File("tone.it"); }

  // The whole module, rendered in pieces of the given frame counts in turn.
  static std::vector<float> RenderAll(TModuleRenderer& music, std::initializer_list<std::size_t> pieces) {
    std::vector<float> all, piece;
    for (;;) {
      for (const std::size_t frames : pieces) {
        piece.assign(frames * kChannels, kUntouched);
        const std::size_t got = music.Render(piece);
        all.insert(all.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got * kChannels));
        if (got < frames) return all;
      }
    }
  }

  test::TTempDir Dir_{"renderer"};
};

TEST_F(ModuleRendererTest, WithoutAModuleRendersNothing) {
  TModuleRenderer music;
  std::vector<float> out(64, kUntouched);
  EXPECT_EQ(music.Render(out), 0u);
  EXPECT_FALSE(music.Load(Dir_.File("missing.it")));
  EXPECT_FALSE(music.Loaded());
  EXPECT_EQ(music.Seconds(), 0.0);
  EXPECT_EQ(music.Render(out), 0u);
  ASSERT_TRUE(music.Load(Module()));
  music.Unload();
  EXPECT_EQ(music.Render(out), 0u);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == kUntouched; }));
}

TEST_F(ModuleRendererTest, PlaysOnceToItsEndThenNothing) {
  TModuleRenderer music;
  ASSERT_TRUE(music.Load(Module()));
  EXPECT_NEAR(music.Seconds(), 1.28, 0.01);
  std::vector<float> out(2 * TModuleRenderer::kSampleRate * kChannels, kUntouched);
  const std::size_t got = music.Render(out);
  EXPECT_TRUE(music.Ended());
  EXPECT_NEAR(static_cast<double>(got) / TModuleRenderer::kSampleRate, 1.28, 0.01);
  const auto end = out.begin() + static_cast<std::ptrdiff_t>(got * kChannels);
  // Both channels carry the tone, and nothing is written past the end.
  float left = 0, right = 0;
  for (auto s = out.begin(); s != end; s += kChannels) {
    left = std::max(left, std::abs(s[0]));
    right = std::max(right, std::abs(s[1]));
  }
  EXPECT_GT(left, 0.05f);
  EXPECT_GT(right, 0.05f);
  EXPECT_LE(std::max(left, right), 1.0f);
  EXPECT_TRUE(std::all_of(end, out.end(), [](float v) { return v == kUntouched; }));
  std::fill(out.begin(), out.end(), kUntouched);
  EXPECT_EQ(music.Render(out), 0u);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == kUntouched; }));
}

// The sound device asks for 1024 frames at a time, the offline soundtrack
// for up to 4096: both must hear the same module.
TEST_F(ModuleRendererTest, PiecesOfAnySizeGiveTheSameSamples) {
  TModuleRenderer whole, pieces;
  ASSERT_TRUE(whole.Load(Module()));
  ASSERT_TRUE(pieces.Load(Module()));
  const std::vector<float> once = RenderAll(whole, {1u << 20});
  const std::vector<float> inPieces = RenderAll(pieces, {1, 1000, 4096, 3, 1024});
  ASSERT_GT(once.size(), 44100u * kChannels);
  EXPECT_EQ(once, inPieces);
}

TEST_F(ModuleRendererTest, LoadingAgainStartsOver) {
  TModuleRenderer music;
  ASSERT_TRUE(music.Load(Module()));
  const std::vector<float> first = RenderAll(music, {4096});
  ASSERT_TRUE(music.Ended());
  ASSERT_TRUE(music.Load(Module()));
  EXPECT_FALSE(music.Ended());
  EXPECT_EQ(RenderAll(music, {4096}), first);
}

}  // namespace
}  // namespace vt
