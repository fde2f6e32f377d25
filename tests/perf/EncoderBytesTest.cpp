// The console's terminal encoder gives exactly the bytes of the first,
// straightforward encoder (kept in ReferenceEncoder.cpp) on long random
// frame sequences: full redraws and diffs, both colour modes, pictures
// placed at the top left, centred or clipped, cursors inside and outside,
// runs of equal cells and colours, single changes and whole-screen ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/TerminalEncoder.h"
#include "perf/ReferenceEncoder.h"

namespace vt {
namespace {

struct TCase {
  const char* Name;
  TCoord Buffer;
  TCoord Terminal;
  TPlacement Placement;
  TColorMode Mode;
};

std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// A cell from a small alphabet, so that equal neighbours and equal colours
// are common, as in the show's frames; now and then anything at all.
TConsoleCell RandomCell(std::mt19937& rng) {
  static const std::uint8_t chars[] = {' ', 0, 0xFF, 0xB0, 0xB1, 0xB2, 0xDB, 'a', 0x01, 0x7F};
  if (rng() % 16 == 0) return {static_cast<std::uint8_t>(rng()), 0, static_cast<std::uint16_t>(rng() & 0xFF)};
  return {chars[rng() % 10], 0, static_cast<std::uint16_t>((rng() % 3) | ((rng() % 3) << 4) | ((rng() % 2) << 3))};
}

// Plays `frames` frames through both encoders and returns a digest of the
// bytes; fails the test at the first difference.
std::uint64_t Play(const TCase& c, std::uint32_t seed, int frames) {
  std::mt19937 rng(seed);
  TTerminalEncoder fast(c.Mode);
  reference::TReferenceEncoder slow(c.Mode);
  std::vector<TConsoleCell> cells(static_cast<std::size_t>(c.Buffer.X) * c.Buffer.Y);
  for (auto& cell : cells) cell = RandomCell(rng);
  const TViewport view = PlaceViewport(c.Buffer, {0, 0, c.Buffer.X - 1, c.Buffer.Y - 1}, c.Terminal, c.Placement);
  std::uint64_t digest = 0xcbf29ce484222325ull;
  static const double kShares[] = {0.0, 0.002, 0.02, 0.2, 0.6, 1.0};
  for (int f = 0; f < frames; ++f) {
    const double share = kShares[rng() % 6];
    for (auto& cell : cells)
      if (std::uniform_real_distribution<double>(0, 1)(rng) < share) cell = RandomCell(rng);
    // Runs: a stretch of one row copied from its left neighbour.
    if (rng() % 2) {
      const std::size_t at = rng() % cells.size();
      for (std::size_t i = at + 1; i < std::min(cells.size(), at + 1 + rng() % 30); ++i) cells[i] = cells[at];
    }
    const TCoord cursor = rng() % 4 == 0 ? TCoord{-1, -1}
                                         : TCoord{static_cast<std::int32_t>(rng() % c.Buffer.X),
                                                  static_cast<std::int32_t>(rng() % c.Buffer.Y)};
    if (rng() % 20 == 0) {
      fast.Invalidate();
      slow.Invalidate();
    }
    const std::string a(fast.EncodeFrame(cells, c.Buffer, view, cursor));
    const std::string b(slow.EncodeFrame(cells, c.Buffer, view, cursor));
    if (a != b) {
      ADD_FAILURE() << c.Name << " seed " << seed << " frame " << f << ": the bytes differ";
      return 0;
    }
    digest = Fnv(digest, a);
    if (rng() % 8 == 0) {
      const TCoord moved{static_cast<std::int32_t>(rng() % c.Buffer.X), static_cast<std::int32_t>(rng() % c.Buffer.Y)};
      const std::string ca(fast.EncodeCursor(moved)), cb(slow.EncodeCursor(moved));
      EXPECT_EQ(ca, cb) << c.Name << " cursor after frame " << f;
      digest = Fnv(digest, ca);
    }
  }
  const std::string ta(fast.EncodeTranscript(cells, c.Buffer)), tb(slow.EncodeTranscript(cells, c.Buffer));
  EXPECT_EQ(ta, tb) << c.Name << " transcript";
  return Fnv(digest, ta);
}

TEST(EncoderBytes, SameBytesAsTheFirstEncoderOnRandomFrames) {
  const TCase cases[] = {
      {"show 16", {80, 50}, {80, 52}, TPlacement::plCentre, TColorMode::cmAnsi16},
      {"show truecolor", {80, 50}, {80, 52}, TPlacement::plCentre, TColorMode::cmTrueColor},
      {"exact fit", {80, 50}, {80, 50}, TPlacement::plCentre, TColorMode::cmAnsi16},
      {"wide terminal", {80, 50}, {101, 61}, TPlacement::plCentre, TColorMode::cmTrueColor},
      {"top left", {80, 25}, {120, 40}, TPlacement::plTopLeft, TColorMode::cmAnsi16},
      {"clipped", {80, 50}, {57, 31}, TPlacement::plCentre, TColorMode::cmAnsi16},
      {"tiny", {3, 2}, {5, 4}, TPlacement::plCentre, TColorMode::cmTrueColor},
  };
  for (const TCase& c : cases)
    for (std::uint32_t seed = 1; seed <= 6; ++seed) Play(c, seed, 60);
}

// Every way a gap of 1 to 4 unchanged cells between two changed ones can
// look: characters of 1, 2 and 3 UTF-8 bytes, each gap cell in the pen's
// colours or another foreground, background (a bright one: a longer
// sequence) or both, the changed cell in the pen's colours or not. Whether
// the gap is re-sent or jumped must be decided exactly as the first
// encoder weighs it, byte by byte.
TEST(EncoderBytes, GapsAreFilledOrJumpedAsTheFirstEncoderWeighsThem) {
  constexpr std::uint16_t kPen = 0x17;
  const std::uint8_t chars[] = {'a', 0xFF, 0xB0};  // 1, 2 and 3 bytes
  const std::uint16_t gapAttrs[] = {kPen, 0x1F, 0x97, 0xCE};
  const std::uint16_t changedAttrs[] = {kPen, 0x1E, 0x47, 0xCE};
  const TCoord size{12, 2};
  const TViewport view = PlaceViewport(size, {0, 0, size.X - 1, size.Y - 1}, size, TPlacement::plTopLeft);
  int filled = 0, jumped = 0, filledInOtherColours = 0;
  for (const TColorMode mode : {TColorMode::cmAnsi16, TColorMode::cmTrueColor}) {
    TTerminalEncoder fast(mode);
    reference::TReferenceEncoder slow(mode);
    for (int gap = 1; gap <= 4; ++gap) {
      int kinds = 1;
      for (int g = 0; g < gap; ++g) kinds *= 12;
      for (int kind = 0; kind < kinds; ++kind) {
        std::vector<TConsoleCell> before(static_cast<std::size_t>(size.X) * size.Y, TConsoleCell{' ', 0, 0x07});
        bool otherColours = false;
        for (int g = 0, k = kind; g < gap; ++g, k /= 12) {
          before[2 + g] = {chars[k % 3], 0, gapAttrs[k % 12 / 3]};
          otherColours |= gapAttrs[k % 12 / 3] != kPen;
        }
        for (const std::uint16_t changed : changedAttrs) {
          std::vector<TConsoleCell> after = before;
          after[1] = {'X', 0, kPen};
          after[2 + gap] = {'Y', 0, changed};
          fast.Invalidate();
          slow.Invalidate();
          ASSERT_EQ(std::string(fast.EncodeFrame(before, size, view, {-1, -1})),
                    std::string(slow.EncodeFrame(before, size, view, {-1, -1})));
          const std::string a(fast.EncodeFrame(after, size, view, {-1, -1}));
          const std::string b(slow.EncodeFrame(after, size, view, {-1, -1}));
          ASSERT_EQ(a, b) << "gap " << gap << " kind " << kind << " changed attribute " << changed;
          const bool fill = a.find('C') == std::string::npos;
          (fill ? filled : jumped)++;
          filledInOtherColours += fill && otherColours;
        }
      }
    }
  }
  // Both answers occur, also for gaps in other colours than the pen's.
  EXPECT_GT(filled, 100);
  EXPECT_GT(filledInOtherColours, 10);
  EXPECT_GT(jumped, 1000);
}

// The bytes of one fixed sequence, as the encoder gave them when the
// show's recordings were made: a change here changes every recording.
TEST(EncoderBytes, PinnedDigestOfAFixedSequence) {
  const TCase c{"pinned", {80, 50}, {80, 52}, TPlacement::plCentre, TColorMode::cmAnsi16};
  const TCase t{"pinned truecolor", {80, 50}, {80, 52}, TPlacement::plCentre, TColorMode::cmTrueColor};
  EXPECT_EQ(Play(c, 12345, 200), 15949227755821223559ull);
  EXPECT_EQ(Play(t, 12345, 200), 13193720306757090856ull);
}

}  // namespace
}  // namespace vt
