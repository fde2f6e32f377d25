// Checkpoints of the sequencer with small parts whose pictures depend on
// their own counters, a field of theirs and the shared generator: a
// checkpoint restored into a show that has played elsewhere (later, past
// the end, or not yet that far) and played on gives the uninterrupted
// run's frames, inside a part, in a hand-over and in the end sequence.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Exception.h"
#include "base/Random.h"
#include "sequencing/ShowCheckpoint.h"

namespace vt {
namespace {

// Draws in Process and in Render; its picture shows its Counter, its drift
// and the draws.
class TDriftPart final : public TDemoPart {
 public:
  explicit TDriftPart(std::int32_t duration) : Duration_(duration) {}
  std::int32_t Duration() override { return Duration_; }
  void Restart() override {
    TDemoPart::Restart();
    Drift_ = 7;
  }
  void Process() override {
    TDemoPart::Process();
    Drift_ += static_cast<std::uint32_t>(RandomInt(5));
  }
  void Render() override {
    const auto noise = static_cast<std::uint32_t>(RandomInt(256));
    Image().Fill(0xFF000000u | (static_cast<std::uint32_t>(Counter()) << 16) | (Drift_ & 0xFFu) << 8 | noise);
  }
  void VisitState(TStateVisitor& state) override {
    TDemoPart::VisitState(state);
    state.Field(Drift_);
  }
  const char* ClassName() const override { return "TDriftPart"; }

 private:
  std::int32_t Duration_;
  std::uint32_t Drift_ = 0;
};

TPartList DriftParts() {
  TPartList parts;
  for (std::int32_t duration : {150, 200, 260}) parts.push_back(std::make_unique<TDriftPart>(duration));
  return parts;
}

std::uint64_t FrameDigest(const TBitmapEx& frame) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::int32_t y = 0; y < frame.Height(); ++y) {
    for (std::uint8_t byte : frame.Row(y)) hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
}

// The frame each update composes, as the main loop runs them.
std::uint64_t Update(TDemoMain& show) {
  show.ComposeFrame();
  const std::uint64_t digest = FrameDigest(show.Frame());
  show.DoProcess();
  return digest;
}

constexpr std::int64_t kRun = 470;  // past Finished (the show ends at 433)

TEST(ShowCheckpoint, RestoredAnywherePlaysOnAsTheUninterruptedRun) {
  RandSeed() = 99;
  TDemoMain show(DriftParts);
  show.Initialize();
  const TShowCheckpoint fresh = TShowCheckpoint::TakeWhole(show, 0);
  // Inside the first part, in both hand-overs, in the last part and past
  // the end.
  const std::int64_t at[] = {40, 100, 150, 260, 300, 380, 440};
  std::vector<TShowCheckpoint> checkpoints;
  std::vector<std::uint64_t> frames;  // frames[n]: composed in update n + 1
  for (std::int64_t step = 0; step < kRun; ++step) {
    for (std::int64_t a : at) {
      if (a == step) checkpoints.push_back(TShowCheckpoint::TakePlaying(show, step));
    }
    frames.push_back(Update(show));
  }
  ASSERT_TRUE(show.Finished());

  // Latest first, then the earliest again from the start: each restore
  // lands over a show that has played elsewhere.
  std::vector<const TShowCheckpoint*> order;
  for (auto c = checkpoints.rbegin(); c != checkpoints.rend(); ++c) order.push_back(&*c);
  order.push_back(&fresh);
  order.push_back(&checkpoints[5]);
  for (const TShowCheckpoint* checkpoint : order) {
    checkpoint->Restore(show, fresh);
    for (std::int64_t step = checkpoint->Step(); step < kRun; ++step) {
      if (Update(show) != frames[static_cast<std::size_t>(step)]) {
        ADD_FAILURE() << "restored at " << checkpoint->Step() << ": update " << step + 1 << " differs";
        break;
      }
    }
    EXPECT_TRUE(show.Finished());
  }
}

TEST(ShowCheckpoint, PlayUnseenRunsTheLoopsStepsWithoutTheConsole) {
  RandSeed() = 5;
  TDemoMain played(DriftParts);
  played.Initialize();
  std::uint64_t last = 0;
  for (int i = 0; i < 200; ++i) last = Update(played);

  RandSeed() = 5;
  TDemoMain unseen(DriftParts);
  unseen.Initialize();
  PlayUnseen(unseen, 200);
  EXPECT_EQ(FrameDigest(unseen.Frame()), last);
  EXPECT_EQ(unseen.Current(), played.Current());
  EXPECT_EQ(unseen.InTransition(), played.InTransition());
  EXPECT_EQ(RandSeed(), [] {
    RandSeed() = 5;
    TDemoMain again(DriftParts);
    again.Initialize();
    PlayUnseen(again, 200);
    return RandSeed();
  }());
}

TEST(ShowCheckpoint, RefusesAShowItDoesNotFit) {
  TDemoMain three(DriftParts);
  three.Initialize();
  PlayUnseen(three, 380);  // in the last part, which the smaller show lacks
  const TShowCheckpoint fresh = TShowCheckpoint::TakeWhole(three, 0);
  const TShowCheckpoint late = TShowCheckpoint::TakePlaying(three, 380);
  TDemoMain two([] {
    TPartList parts;
    parts.push_back(std::make_unique<TDriftPart>(150));
    parts.push_back(std::make_unique<TDriftPart>(200));
    return parts;
  });
  two.Initialize();
  EXPECT_THROW(late.Restore(two, fresh), Exception);
}

}  // namespace
}  // namespace vt
