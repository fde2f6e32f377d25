/*
 * Plays its own copy of the show on a background thread and stores a checkpoint at regular steps,
 * so that another thread can ask for the nearest one at or before a step while the playing goes
 * on. Run builds the show and calls Play; Lock_ guards the results the threads share, and Changed_
 * wakes those waiting for them.
 */
#include "sequencing/CheckpointBuilder.h"

#include <chrono>

#include "base/Random.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vt {

namespace {
// Below the player, so its 60 frames a second come first on a busy machine.
void LowerThisThreadsPriority() {
#ifdef __linux__
  const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
  ::setpriority(PRIO_PROCESS, thread, ::getpriority(PRIO_PROCESS, thread) + 5);
#endif
}
}  // namespace

// The thread starts in the body, once Fresh_, Length_ and Every_ are set, since Run reads them;
// Every_ is at least 1 because it is a divisor.
TCheckpointBuilder::TCheckpointBuilder(TPartFactory createParts, std::uint32_t partsSeed, TShowCheckpoint fresh,
                                       std::int64_t length, std::int32_t every)
    : Fresh_(std::move(fresh)), Length_(length), Every_(every < 1 ? 1 : every) {
  Thread_ = std::thread([this, partsSeed, createParts = std::move(createParts)] { Run(createParts, partsSeed); });
}

TCheckpointBuilder::~TCheckpointBuilder() {
  {
    const std::lock_guard<std::mutex> lock(Lock_);
    Stop_ = true;
  }
  // Joined after the lock is released, because Play needs it to see Stop_.
  Thread_.join();
}

void TCheckpointBuilder::Run(TPartFactory createParts, std::uint32_t partsSeed) {
  LowerThisThreadsPriority();
  const auto start = std::chrono::steady_clock::now();
  try {
    RandSeed() = partsSeed;
    TDemoMain show(createParts);
    show.RestartAll();
    show.RestartAll();
    Fresh_.Restore(show, Fresh_);
    Play(show);
  } catch (...) {
    const std::lock_guard<std::mutex> lock(Lock_);
    Error_ = std::current_exception();
  }
  const std::lock_guard<std::mutex> lock(Lock_);
  Seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Set after a stop or a failure too, or waiters could sleep forever.
  Done_ = true;
  Changed_.notify_all();
}

void TCheckpointBuilder::Play(TDemoMain& show) {
  for (std::int64_t step = 1; step <= Length_; ++step) {
    PlayUnseen(show, 1);
    const bool due = step % Every_ == 0;
    // Taken before locking, so callers are not held up by the copying.
    TShowCheckpoint checkpoint = due ? TShowCheckpoint::TakePlaying(show, step) : TShowCheckpoint{};
    const std::lock_guard<std::mutex> lock(Lock_);
    if (Stop_) return;
    if (due) Checkpoints_.push_back(std::move(checkpoint));
    Reached_ = step;
    if (due) Changed_.notify_all();
  }
}

const TShowCheckpoint& TCheckpointBuilder::AtOrBefore(std::int64_t step) {
  std::unique_lock<std::mutex> lock(Lock_);
  // With Every_ 100, step 250 waits for 200, the last checkpoint that can serve it.
  const std::int64_t wanted = step - step % Every_;
  Changed_.wait(lock, [&] { return Done_ || Reached_ >= wanted; });
  if (Error_) std::rethrow_exception(Error_);
  const TShowCheckpoint* best = &Fresh_;
  for (const TShowCheckpoint& checkpoint : Checkpoints_) {
    // Play appends in rising step order, so the first later one ends the search.
    if (checkpoint.Step() > step) break;
    best = &checkpoint;
  }
  return *best;
}

double TCheckpointBuilder::WaitUntilDone() {
  std::unique_lock<std::mutex> lock(Lock_);
  Changed_.wait(lock, [&] { return Done_; });
  if (Error_) std::rethrow_exception(Error_);
  return Seconds_;
}

std::size_t TCheckpointBuilder::Bytes() {
  const std::lock_guard<std::mutex> lock(Lock_);
  std::size_t bytes = Fresh_.Bytes();
  for (const TShowCheckpoint& checkpoint : Checkpoints_) bytes += checkpoint.Bytes();
  return bytes;
}

}  // namespace vt
