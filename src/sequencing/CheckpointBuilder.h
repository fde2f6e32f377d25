// The checkpoint builder: a second copy of the show, without a console, on
// a background thread at a lower priority, plays the whole show at full
// speed as the paced show does (one composed frame and one process step a
// step) and keeps a checkpoint every `every` steps. The seeker restores the
// nearest one and plays on from there.
//
// Threads: the copy makes its parts on its own thread, so it must be
// started once the player's parts are made and nothing else loads from the
// archive; it draws from its own thread's generator and shares nothing with
// the player but the checkpoints, which a lock guards.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "sequencing/DemoMain.h"
#include "sequencing/ShowCheckpoint.h"

namespace vt {

class TCheckpointBuilder {
 public:
  // Starts the thread. `partsSeed`: the generator's seed the player's parts
  // were made with, so parts that draw while they are made (pictures and
  // tables no checkpoint holds) come out the same; `fresh`: the player's
  // show right after Initialize (TakeWhole at step 0), which the copy
  // starts from; `length`: the steps to play.
  TCheckpointBuilder(TPartFactory createParts, std::uint32_t partsSeed, TShowCheckpoint fresh, std::int64_t length,
                     std::int32_t every);
  // Stops the thread at its next step and waits for it.
  ~TCheckpointBuilder();
  TCheckpointBuilder(const TCheckpointBuilder&) = delete;
  TCheckpointBuilder& operator=(const TCheckpointBuilder&) = delete;

  // The latest checkpoint at or before `step`; waits while the builder has
  // not got there and still runs. The fresh show (step 0) when there is no
  // later one. The reference stays valid while the builder lives. Raises
  // what the builder's thread raised.
  const TShowCheckpoint& AtOrBefore(std::int64_t step);
  // Waits until the whole show is covered; the seconds it took.
  double WaitUntilDone();

  const TShowCheckpoint& Fresh() const { return Fresh_; }
  std::int32_t Every() const { return Every_; }
  // Bytes the checkpoints hold so far.
  std::size_t Bytes();

 private:
  void Run(TPartFactory createParts, std::uint32_t partsSeed);
  void Play(TDemoMain& show);

  const TShowCheckpoint Fresh_;
  const std::int64_t Length_;
  const std::int32_t Every_;
  std::mutex Lock_;
  std::condition_variable Changed_;
  std::deque<TShowCheckpoint> Checkpoints_;  // in step order; references stay valid as it grows
  std::int64_t Reached_ = 0;
  bool Done_ = false;
  bool Stop_ = false;
  double Seconds_ = 0.0;
  std::exception_ptr Error_;
  std::thread Thread_;
};

}  // namespace vt
