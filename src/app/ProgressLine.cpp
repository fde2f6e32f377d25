// The progress line: its text, and the observer that redraws it in place.
#include "app/ProgressLine.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "base/Numeric.h"
#include "platform/Terminal.h"
#include "sequencing/DemoMain.h"

namespace vt {

namespace {

// Cells between the bar's brackets; the filled and the empty part add up to this.
constexpr std::int32_t kBarCells = 20;
constexpr std::int32_t kUnknownWidth = 80;  // a terminal that does not tell its size

// 18633 -> "18,633"
std::string Grouped(std::int64_t n) {
  // The sign is left out while grouping so that it never counts as a digit.
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Commas go in from the right, so the positions still to come stay valid: "1234567" becomes
  // "1234,567", then "1,234,567". The index is signed because it ends at zero or below.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return n < 0 ? "-" + digits : digits;
}

// 42,000 ms -> "0:42"; 3,723,000 ms -> "1:02:03"
std::string Duration(std::int64_t ms) {
  const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
  char text[32];
  if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  }
  return text;
}

std::string FullText(const TProgressState& s) {
  const std::string scene = "  " + std::string(s.Scene) + "  " + Duration(s.ElapsedMs) + " elapsed";
  if (s.Stage == TProgressStage::psStopped) {
    return "stopped at step " + Grouped(s.Done) + " of " + Grouped(s.Total) + scene;
  }
  // The bar, percentage and time left use this clamped count; the printed step count stays as
  // given. A total of at least 1 keeps an empty run from dividing by zero.
  const std::int64_t done = std::clamp<std::int64_t>(s.Done, 0, std::max<std::int64_t>(s.Total, 0));
  const std::int64_t total = std::max<std::int64_t>(s.Total, 1);
  // With done no greater than total, cells stays within kBarCells; otherwise the unsigned
  // subtraction for the dashes would wrap.
  const auto cells = static_cast<std::size_t>(MulDiv64(done, kBarCells, total));
  const std::string bar = "[" + std::string(cells, '#') + std::string(kBarCells - cells, '-') + "]";
  char percent[8];
  std::snprintf(percent, sizeof percent, "%4lld%%", static_cast<long long>(MulDiv64(done, 100, total)));
  std::string text = bar + percent + "  " + Grouped(s.Done) + "/" + Grouped(s.Total) + " steps" + scene;
  if (s.Stage == TProgressStage::psRunning) {
    text += "  ";
    // With 42 s spent on 1,000 of 4,000 steps, 42,000 * 3,000 / 1,000 gives 126,000 ms, shown as
    // "2:06". Before the first step there is no rate to scale.
    text += done > 0 ? Duration(MulDiv64(s.ElapsedMs, s.Total - done, done)) : "-:--";
    text += " left";
  }
  return text;
}

}  // namespace

std::string ProgressText(const TProgressState& state, std::int32_t width) {
  std::string text = FullText(state);
  // The min keeps resize from padding a short text; a width of 1 or less leaves nothing.
  text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(width - 1, 0))));
  return text;
}

TProgressLine::TProgressLine(std::FILE* out, TClock& clock, TStepRange range, TSceneName scene, TWidth width)
    : Out_(out), Clock_(clock), Start_(clock.Counter()), First_(range.First), Total_(range.Count()), Scene_(std::move(scene)),
      Width_(std::move(width)) {}

// Nothing is added when no line was drawn or Finish already completed it. An exception must not
// leave a destructor, as that would end the process.
TProgressLine::~TProgressLine() {
  if (!Drawn_ || Finished_) return;
  try {
    Draw(TProgressStage::psStopped, LastScene_);
  } catch (...) {
    // Out of memory while an error unwinds: the line stays as it is.
  }
}

std::int64_t TProgressLine::ElapsedMs() { return MulDiv64(Clock_.Counter() - Start_, 1000, Clock_.Frequency()); }

void TProgressLine::AfterUpdate(std::int64_t steps) {
  // Stored before the redraw test, so Finish and the destructor report the latest step even when
  // the line on screen is older.
  Done_ = steps - First_;  // the loop counts the show's steps
  const std::int64_t now = ElapsedMs();
  if (now < NextDrawMs_) return;
  Draw(TProgressStage::psRunning, Scene_());
}

// A show that ends by itself counts as done even short of the total. This still calls Scene_, so
// what that function reads must be alive.
void TProgressLine::Finish(const TRunEnd& end) {
  Draw(end.ShowEnded || Done_ >= Total_ ? TProgressStage::psDone : TProgressStage::psStopped, Scene_());
}

void TProgressLine::Draw(TProgressStage stage, std::string_view scene) {
  const std::int64_t elapsed = ElapsedMs();
  const TProgressState state{stage, Done_, Total_, scene, elapsed};
  // Back to the line's start, the text, the rest of the line erased; a
  // newline after the last state.
  std::string line = "\r" + ProgressText(state, Width_ ? Width_() : kUnknownWidth) + "\x1b[K";
  if (stage != TProgressStage::psRunning) {
    line += "\n";
    Finished_ = true;
  }
  // The running line has no newline, so without the flush a buffered stream could hold it back.
  std::fwrite(line.data(), 1, line.size(), Out_);
  std::fflush(Out_);
  Drawn_ = true;
  LastScene_ = scene;
  // The wait counts from this draw: one at 250 ms allows the next at 450 ms, and late redraws do
  // not bunch up.
  NextDrawMs_ = elapsed + kRedrawMs;
}

std::unique_ptr<TStepObserver> MakeTerminalProgressLine(TStepRange range, const TDemoMain& demo) {
  if (!IsTerminal(STDERR_FILENO)) return nullptr;
  // Static: the offline run's system clock is the virtual one.
  static TSteadyClock wallClock;
  // The demo is captured by reference and must outlive these calls. An index past the last part
  // gives "(end)" instead of reading beyond the list.
  const auto scene = [&demo]() -> std::string_view {
    const std::int32_t current = demo.Current();
    return current < demo.PartCount() ? demo.Parts()[static_cast<std::size_t>(current)]->ClassName() : "(end)";
  };
  const auto width = [] {
    const std::optional<TTerminalSize> size = QueryTerminalSize(STDERR_FILENO);
    return size ? size->Columns : kUnknownWidth;
  };
  return std::make_unique<TProgressLine>(stderr, wallClock, range, scene, width);
}

}  // namespace vt
