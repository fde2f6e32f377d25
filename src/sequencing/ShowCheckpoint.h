// A saved moment of the whole show: the sequencer's own state, the
// generator's seed and the states of the parts that have played. Restoring
// one into a show made by the same factory, wherever that show has played
// to, and playing on gives the frames of an uninterrupted run.
#pragma once

#include <cstdint>
#include <vector>

#include "sequencing/DemoMain.h"

namespace vt {

class TShowCheckpoint {
 public:
  // Every part's state: the show right after Initialize, and the fresh
  // states the parts not yet reached go back to.
  static TShowCheckpoint TakeWhole(TDemoMain& show, std::int64_t step);
  // The current part and the next (the only ones that have changed since
  // the show's start, apart from parts that are over).
  static TShowCheckpoint TakePlaying(TDemoMain& show, std::int64_t step);

  // Writes the saved states back, with the calling thread's seed; the
  // parts after the next one go back to their states in `fresh` (a
  // TakeWhole of the same show). Raises vt::Exception on saved bytes that
  // do not fit the show.
  void Restore(TDemoMain& show, const TShowCheckpoint& fresh) const;

  // Steps the show had run when it was taken.
  std::int64_t Step() const { return Step_; }
  // Bytes held, for the memory budget.
  std::size_t Bytes() const;

 private:
  struct TPartState {
    std::int32_t Index = 0;
    std::vector<std::uint8_t> State;
  };
  static TShowCheckpoint Take(TDemoMain& show, std::int64_t step, std::int32_t first, std::int32_t last);
  static void Load(TDemoMain& show, std::int32_t index, const std::vector<std::uint8_t>& bytes);

  std::int64_t Step_ = 0;
  std::uint32_t Seed_ = 0;
  std::vector<std::uint8_t> Sequencer_;
  std::vector<TPartState> Parts_;
};

// Runs `steps` steps as the main loop runs them, one composed frame then
// one process step each, with nothing shown on the console.
void PlayUnseen(TDemoMain& show, std::int64_t steps);

}  // namespace vt
