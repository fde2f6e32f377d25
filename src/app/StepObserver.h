// What follows the show step by step besides the console: the offline
// extras (screenshots, contact sheet, soundtrack) and the recording's own
// end. The main loop calls every observer after each update; the program
// finishes them in their order once the loop is over and the timer freed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vt {

// How the run ended, for the observers' last step.
struct TRunEnd {
  bool ShowEnded = false;  // the show ended by itself (not by Escape, a signal or --steps)
};

class TStepObserver {
 public:
  virtual ~TStepObserver() = default;
  // After each update, with the number of process steps run so far.
  virtual void AfterUpdate(std::int64_t steps) = 0;
  // Once after the loop: writes what is left; raises when the output could
  // not be written.
  virtual void Finish(const TRunEnd&) {}
};

using TStepObservers = std::vector<std::unique_ptr<TStepObserver>>;

// Finishes each observer in turn; the first that raises stops the others.
inline void FinishObservers(std::span<const std::unique_ptr<TStepObserver>> observers, const TRunEnd& end) {
  for (const auto& observer : observers) observer->Finish(end);
}

// An observer that is one function, for a caller with one small thing to do
// after each update.
class TStepFunction final : public TStepObserver {
 public:
  explicit TStepFunction(std::function<void(std::int64_t)> afterUpdate) : AfterUpdate_(std::move(afterUpdate)) {}
  void AfterUpdate(std::int64_t steps) override {
    if (AfterUpdate_) AfterUpdate_(steps);
  }

 private:
  std::function<void(std::int64_t)> AfterUpdate_;
};

}  // namespace vt
