// The player's keys in the main loop, on a fake show position and a wall
// clock on which the viewer presses keys: pause and resume without catching
// up, seeks and scene jumps (targets, the frame flushed, the pacing started
// again), q, and the title with the position; also the seek targets and the
// title text on their own.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "LoopFixture.h"
#include "app/LoopTitle.h"
#include "app/MainLoop.h"
#include "app/PlayerMoves.h"

namespace vt {
namespace {

constexpr std::int64_t kMs = 1'000'000;  // nanoseconds
constexpr std::int64_t kStep = 1'000'000'000 / 60;

// A show of five minutes in three scenes. Seeks cost `SeekCost` of wall time.
class TFakeShow final : public TShowPosition {
 public:
  explicit TFakeShow(TVirtualClock* wall = nullptr) : Wall_(wall) {}
  std::int64_t Length() const override { return 300 * 60; }
  std::int32_t SceneCount() const override { return 3; }
  std::int32_t SceneAt(std::int64_t steps) const override { return steps >= 6000 ? 2 : steps >= 1200 ? 1 : 0; }
  std::int64_t SceneStart(std::int32_t scene) const override { return kStarts[static_cast<std::size_t>(scene)]; }
  std::string_view SceneName(std::int32_t scene) const override { return kNames[static_cast<std::size_t>(scene)]; }
  void SeekTo(std::int64_t steps) override {
    Seeks.push_back(steps);
    if (Wall_) Wall_->Advance(SeekCost);
  }
  void SetPaused(bool paused) override { Pauses.push_back(paused); }

  std::vector<std::int64_t> Seeks;
  std::vector<bool> Pauses;
  std::int64_t SeekCost = 0;

 private:
  static constexpr std::array<std::int64_t, 3> kStarts = {0, 1200, 6000};
  static constexpr std::array<std::string_view, 3> kNames = {"TScene0", "TDemoPartGreetz", "TScene2"};
  TVirtualClock* Wall_;
};

struct TTimedKey {
  std::int64_t AtMs;
  TPlayerKey Key;
};

// The viewer's keys, pressed when a sleep of the loop reaches their time.
// At each press it notes the title and the console writes so far.
class TKeyScript {
 public:
  TKeyScript(TMemoryHost& host, std::vector<TTimedKey> keys) : Host_(host), Keys_(std::move(keys)) {}
  void At(std::int64_t now) {
    while (Next_ < Keys_.size() && Keys_[Next_].AtMs * kMs <= now) {
      Titles.push_back(Host_.Title());
      Writes.push_back(Host_.WriteCount());
      Host_.PressKey(Keys_[Next_++].Key);
    }
  }
  std::vector<std::string> Titles;
  std::vector<std::size_t> Writes;

 private:
  TMemoryHost& Host_;
  std::vector<TTimedKey> Keys_;
  std::size_t Next_ = 0;
};

// A wall clock that moves only when slept on (or advanced by a seek's cost)
// and runs the key script on each sleep.
class TKeyClock final : public TClock {
 public:
  std::int64_t Frequency() const override { return 1'000'000'000; }
  std::int64_t Counter() override { return Clock.Now(); }
  std::uint32_t TickCount() override { return Clock.TickCount(); }
  void SleepUntil(std::int64_t counter) override {
    ++Sleeps;
    Clock.SleepUntil(counter);
    if (Script) Script->At(Clock.Now());
  }
  TVirtualClock Clock;
  TKeyScript* Script = nullptr;
  std::int64_t Sleeps = 0;
};

struct PlayerLoop : test::LoopFixture {
  // Runs the paced loop to `stepLimit` with the keys; the show position
  // unless told to leave it out. Notes the title after every update.
  void Run(std::vector<TTimedKey> keys, std::int64_t stepLimit, bool withPosition = true) {
    TKeyScript script(*host, std::move(keys));
    wall.Script = &script;
    TMainLoop loop(timer, *console, "T");
    loop.SetStepClock(&clock);
    loop.SetWallClock(&wall);
    loop.SetStepLimit(stepLimit);
    if (withPosition) loop.SetShowPosition(&show);
    TStepFunction note([&](std::int64_t n) {
      stepsPerPass.push_back(steps - lastSteps);
      lastSteps = steps;
      titles.emplace_back(n, host->Title());
    });
    loop.AddObserver(note);
    host->ClearCalls();
    const std::size_t writesBefore = host->WriteCount();
    loop.Run();
    writes = host->WriteCount() - writesBefore;
    passes = loop.Passes();
    loopSteps = loop.Steps();
    paused = loop.Paused();
    keyTitles = script.Titles;
    for (const std::size_t w : script.Writes) keyWrites.push_back(w - writesBefore);
    wall.Script = nullptr;
  }
  std::string TitleAfter(std::int64_t n) const {
    for (const auto& [at, title] : titles)
      if (at == n) return title;
    return "(no update ended at " + std::to_string(n) + ")";
  }

  TKeyClock wall;
  TFakeShow show{&wall.Clock};
  std::vector<int> stepsPerPass;
  int lastSteps = 0;
  std::vector<std::pair<std::int64_t, std::string>> titles;
  std::int64_t passes = 0, loopSteps = 0;
  std::size_t writes = 0;  // console writes during the run
  bool paused = false;
  std::vector<std::string> keyTitles;
  std::vector<std::size_t> keyWrites;
};

constexpr TPlayerKey kSpace = TPlayerKey::pkPause;
constexpr TPlayerKey kRight = TPlayerKey::pkForward;
constexpr TPlayerKey kLeft = TPlayerKey::pkBack;

TEST_F(PlayerLoop, PauseStopsUpdatesAndTheMusicAndResumesWithoutCatchingUp) {
  Run({{1000, kSpace}, {3000, kSpace}}, 300);
  EXPECT_EQ(steps, 300);
  EXPECT_EQ(renders, 300) << "no render while paused";
  EXPECT_EQ(passes, 300);
  EXPECT_TRUE(std::all_of(stepsPerPass.begin(), stepsPerPass.end(), [](int n) { return n == 1; }))
      << "the paused time is not caught up";
  EXPECT_EQ(show.Pauses, (std::vector<bool>{true, false}));
  // Five seconds of show and two paused, polled about every 30 ms.
  EXPECT_GE(wall.Clock.Now(), 7000 * kMs);
  EXPECT_LT(wall.Clock.Now(), 7000 * kMs + 2 * kStep);
  EXPECT_GE(wall.Sleeps - passes, 60);
  EXPECT_LE(wall.Sleeps - passes, 70);
  // While paused the title shows the place, sent by one flush of the frame.
  ASSERT_EQ(keyTitles.size(), 2u);
  EXPECT_EQ(keyTitles[1], "T    FPS: 60    0:01 / 5:00    TScene0");
  EXPECT_EQ(keyWrites[1], 1u);
  EXPECT_EQ(writes, 1u);
  EXPECT_EQ(host->Title(), "T    FPS: 60");
  EXPECT_TRUE(show.Seeks.empty());
}

TEST_F(PlayerLoop, FiveSeeksForwardAndFiveBackLeaveTheShowWhereItWouldBe) {
  show.SeekCost = 100 * kMs;
  std::vector<TTimedKey> keys(5, {1000, kRight});
  keys.insert(keys.end(), 5, {1000, kLeft});
  Run(keys, 600);
  const std::vector<std::int64_t> targets = {660, 1260, 1860, 2460, 3060, 2460, 1860, 1260, 660, 60};
  EXPECT_EQ(show.Seeks, targets);
  EXPECT_EQ(loopSteps, 600);
  EXPECT_EQ(steps, 600) << "steps run: as many as without the seeks";
  EXPECT_EQ(passes, 600);
  EXPECT_TRUE(std::all_of(stepsPerPass.begin(), stepsPerPass.end(), [](int n) { return n == 1; }))
      << "the seeks' own time is not caught up";
  // Ten seconds of show and one second of seeking.
  EXPECT_GE(wall.Clock.Now(), 11000 * kMs);
  EXPECT_LT(wall.Clock.Now(), 11000 * kMs + 2 * kStep);
  EXPECT_EQ(writes, 10u) << "each seek flushes the frame it composed, without a render";
  EXPECT_EQ(renders, 600);
  // The place shows for two seconds of show after the last seek.
  EXPECT_EQ(TitleAfter(61), "T    FPS: 60    0:01 / 5:00    TScene0");
  EXPECT_EQ(TitleAfter(179), "T    FPS: 60    0:02 / 5:00    TScene0");
  EXPECT_EQ(TitleAfter(180), "T    FPS: 60");
  EXPECT_TRUE(show.Pauses.empty());
}

TEST_F(PlayerLoop, SeeksWhilePausedStayPausedAndShowTheirPlace) {
  Run({{1000, kSpace}, {1500, kRight}, {1600, TPlayerKey::pkNextScene}, {2500, kSpace}}, 1500);
  EXPECT_EQ(show.Seeks, (std::vector<std::int64_t>{660, 1200}));
  EXPECT_EQ(show.Pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(renders, 60 + 300);
  EXPECT_EQ(steps, 60 + 300);
  EXPECT_EQ(loopSteps, 1500);
  ASSERT_EQ(keyTitles.size(), 4u);
  EXPECT_EQ(keyTitles[2], "T    FPS: 60    0:11 / 5:00    TScene0");
  EXPECT_EQ(keyTitles[3], "T    FPS: 60    0:20 / 5:00    TDemoPartGreetz");
  EXPECT_EQ(keyWrites[3], 3u) << "the pause's title and each seek's frame, once each";
  // Resumed at the target: the place stays for two seconds of show.
  EXPECT_EQ(TitleAfter(1201), "T    FPS: 60    0:20 / 5:00    TDemoPartGreetz");
  EXPECT_EQ(TitleAfter(1320), "T    FPS: 60");
}

TEST_F(PlayerLoop, QEndsTheRunAtOnceAndNothingAfterItIsDone) {
  Run({{500, TPlayerKey::pkQuit}, {500, kRight}, {500, kSpace}}, 600);
  EXPECT_EQ(loopSteps, 30);
  EXPECT_TRUE(show.Seeks.empty());
  EXPECT_TRUE(show.Pauses.empty());
  EXPECT_FALSE(paused);
}

TEST_F(PlayerLoop, WithoutAPositionSpaceHaltsThePictureAndTheSeekingKeysDoNothing) {
  Run({{500, kRight}, {500, TPlayerKey::pkHome}, {500, TPlayerKey::pkPrevScene}, {1000, kSpace}, {2000, kSpace}},
      300, /*withPosition=*/false);
  EXPECT_EQ(loopSteps, 300);
  EXPECT_EQ(renders, 300);
  EXPECT_GE(wall.Clock.Now(), 6000 * kMs);
  EXPECT_LT(wall.Clock.Now(), 6000 * kMs + 2 * kStep);
  EXPECT_EQ(writes, 0u) << "no place to show, no seek to flush";
  EXPECT_EQ(host->Title(), "T    FPS: 60");
}

TEST(PlayerMoves, SeekTargetsOfEachKey) {
  const TFakeShow show;
  struct TCase {
    TPlayerKey Key;
    std::int64_t From;
    std::optional<std::int64_t> To;
  };
  const TCase cases[] = {
      {kLeft, 5000, 4400},
      {kLeft, 300, 0},  // clamped at the start
      {kRight, 5000, 5600},
      {kRight, 17900, 18000},  // clamped at the end
      {TPlayerKey::pkHome, 9000, 0},
      // Page Up: this scene's start, the previous one's in the first 2 s.
      {TPlayerKey::pkPrevScene, 1500, 1200},
      {TPlayerKey::pkPrevScene, 1320, 1200},
      {TPlayerKey::pkPrevScene, 1319, 0},
      {TPlayerKey::pkPrevScene, 6000, 1200},
      {TPlayerKey::pkPrevScene, 50, 0},
      {TPlayerKey::pkNextScene, 0, 1200},
      {TPlayerKey::pkNextScene, 1200, 6000},
      {TPlayerKey::pkNextScene, 6000, std::nullopt},  // the last scene: nothing
      {kSpace, 5000, std::nullopt},
      {TPlayerKey::pkQuit, 5000, std::nullopt},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SeekTarget(c.Key, c.From, show, 60), c.To)
        << "key " << static_cast<int>(c.Key) << " from " << c.From;
  }
  EXPECT_EQ(SeekTarget(kRight, 0, show, 30), 300) << "10 s at the timer's rate";
}

TEST(LoopTitle, ThePlaceAfterTheFrameRateBuiltOnlyWhenAPartChanges) {
  const std::pair<std::int64_t, const char*> clocks[] = {
      {0, "0:00"}, {9, "0:09"}, {59, "0:59"}, {60, "1:00"}, {167, "2:47"}, {310, "5:10"}, {3600, "60:00"}};
  for (const auto& [seconds, text] : clocks) EXPECT_EQ(ClockText(seconds), text);

  TLoopTitle title("Vorthalune");
  EXPECT_EQ(title.Text(60, nullptr), "Vorthalune    FPS: 60");
  EXPECT_TRUE(title.Changed());
  title.Text(60, nullptr);
  EXPECT_FALSE(title.Changed());
  const std::string name = "TDemoPartGreetz";
  TTitlePlace place{167, 310, name};
  EXPECT_EQ(title.Text(60, &place), "Vorthalune    FPS: 60    2:47 / 5:10    TDemoPartGreetz");
  EXPECT_TRUE(title.Changed());
  const std::string sameName = name;  // equal text elsewhere: the same title
  place.Scene = sameName;
  title.Text(60, &place);
  EXPECT_FALSE(title.Changed());
  for (const auto& change : {TTitlePlace{168, 310, name}, TTitlePlace{167, 311, name}, TTitlePlace{167, 310, "TDemoPart3"}}) {
    title.Text(60, &place);
    title.Text(60, &change);
    EXPECT_TRUE(title.Changed()) << change.Seconds << " " << change.LengthSeconds << " " << change.Scene;
  }
  EXPECT_EQ(title.Text(59, &place), "Vorthalune    FPS: 59    2:47 / 5:10    TDemoPartGreetz");
  EXPECT_EQ(title.Text(59, nullptr), "Vorthalune    FPS: 59");
  EXPECT_TRUE(title.Changed());
}

}  // namespace
}  // namespace vt
