// The progress line of offline runs on stderr when it is a terminal: done
// and total steps, the scene, the time taken and the time left, redrawn in
// place a few times a second and completed with a newline at the end (with
// where the run stopped when it was cut).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/StepObserver.h"
#include "platform/Clock.h"

namespace vt {

class TDemoMain;

enum class TProgressStage {
  psRunning,  // "[#####...]  25%  4,812/18,633 steps  TDemoPart3  0:42 elapsed  2:03 left"
  psDone,     // the same at the end, without the time left
  psStopped,  // "stopped at step 4,812 of 18,633  TDemoPart3  0:42 elapsed"
};

struct TProgressState {
  TProgressStage Stage = TProgressStage::psRunning;
  std::int64_t Done = 0;   // steps run
  std::int64_t Total = 0;  // steps the run covers
  std::string_view Scene;  // the current scene's class name
  std::int64_t ElapsedMs = 0;
};

// The line for `state`, cut to width - 1 columns (the last column stays
// empty, so no terminal wraps the line); times are m:ss, h:mm:ss from an
// hour, and the time left is the time so far scaled to the steps left.
std::string ProgressText(const TProgressState& state, std::int32_t width);

class TProgressLine final : public TStepObserver {
 public:
  // The scene's name, asked at each redraw while the run goes on; a fixed
  // text (a class name), which the line may show again after the show is gone.
  using TSceneName = std::function<std::string_view()>;
  using TWidth = std::function<std::int32_t()>;  // the terminal's columns, asked at each redraw

  static constexpr std::int64_t kRedrawMs = 200;

  // Draws on `out` with the time of `clock` from now; `range` gives the
  // total. Drawn at the first update and then once kRedrawMs have passed.
  TProgressLine(std::FILE* out, TClock& clock, TStepRange range, TSceneName scene, TWidth width);
  // A line that did not finish (an error ended the run) says where it
  // stopped, with the scene last drawn: the show may be gone by then.
  ~TProgressLine() override;
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // A clock read; a redraw when one is due.
  void AfterUpdate(std::int64_t steps) override;
  // The last state (done, or stopped when the run ended before its total)
  // and a newline.
  void Finish(const TRunEnd& end) override;

 private:
  std::int64_t ElapsedMs();
  void Draw(TProgressStage stage, std::string_view scene);

  std::FILE* Out_;
  TClock& Clock_;
  std::int64_t Start_;
  std::int64_t First_ = 0;  // the show's step the run starts after
  std::int64_t Total_;
  TSceneName Scene_;
  TWidth Width_;
  std::int64_t Done_ = 0;
  std::int64_t NextDrawMs_ = 0;
  std::string_view LastScene_;
  bool Drawn_ = false;     // a line is on the terminal
  bool Finished_ = false;  // and completed with its newline
};

// The progress line of an offline run of `demo` on stderr, on the steady
// clock and the terminal's width; nullptr when stderr is not a terminal.
std::unique_ptr<TStepObserver> MakeTerminalProgressLine(TStepRange range, const TDemoMain& demo);

}  // namespace vt
