/*
 * Saves a running show as bytes and puts it back. Saving and restoring go through the same
 * VisitState methods, so a field must be visited in the same order both ways. The generator's seed
 * is kept too, since later steps draw from it. A checkpoint taken while playing holds at most two
 * parts, so restoring it also needs the fresh one.
 */
#include "sequencing/ShowCheckpoint.h"

#include <algorithm>

#include "base/Exception.h"
#include "base/Random.h"

namespace vt {

TShowCheckpoint TShowCheckpoint::Take(TDemoMain& show, std::int64_t step, std::int32_t first, std::int32_t last) {
  TShowCheckpoint checkpoint;
  checkpoint.Step_ = step;
  checkpoint.Seed_ = RandSeed();
  TStateWriter sequencer(checkpoint.Sequencer_);
  show.VisitState(sequencer);
  // The limits matter at the end: with 10 parts and Current 9, TakePlaying asks for 9 to 10 and
  // only part 9 is saved.
  for (std::int32_t i = std::max(first, 0); i <= std::min(last, show.PartCount() - 1); ++i) {
    TPartState& part = checkpoint.Parts_.emplace_back();
    part.Index = i;
    TStateWriter writer(part.State);
    show.Part(i).VisitState(writer);
  }
  return checkpoint;
}

TShowCheckpoint TShowCheckpoint::TakeWhole(TDemoMain& show, std::int64_t step) {
  return Take(show, step, 0, show.PartCount() - 1);
}

TShowCheckpoint TShowCheckpoint::TakePlaying(TDemoMain& show, std::int64_t step) {
  return Take(show, step, show.Current(), show.Current() + 1);
}

void TShowCheckpoint::Load(TDemoMain& show, std::int32_t index, const std::vector<std::uint8_t>& bytes) {
  if (index < 0 || index >= show.PartCount()) throw Exception("Checkpoint names a part the show does not have");
  TStateReader reader(bytes);
  show.Part(index).VisitState(reader);
  if (reader.Remaining() != 0) throw Exception("Checkpoint data does not fit the part");
}

void TShowCheckpoint::Restore(TDemoMain& show, const TShowCheckpoint& fresh) const {
  TStateReader sequencer(Sequencer_);
  show.VisitState(sequencer);
  if (sequencer.Remaining() != 0) throw Exception("Checkpoint data does not fit the sequencer");
  RandSeed() = Seed_;
  for (const TPartState& part : Parts_) Load(show, part.Index, part.State);
  // Runs after the sequencer is loaded, because Current must be the restored one. With Current 3,
  // parts 5 and up are reset, while parts before 3 are over and stay as they are.
  for (const TPartState& part : fresh.Parts_) {
    if (part.Index > show.Current() + 1) Load(show, part.Index, part.State);
  }
}

std::size_t TShowCheckpoint::Bytes() const {
  std::size_t bytes = sizeof *this + Sequencer_.capacity();
  for (const TPartState& part : Parts_) bytes += sizeof part + part.State.capacity();
  return bytes;
}

void PlayUnseen(TDemoMain& show, std::int64_t steps) {
  for (std::int64_t i = 0; i < steps; ++i) {
    // Composing cannot be skipped though nobody sees the frame: a part's Render may change its
    // layers or draw from the generator.
    show.ComposeFrame();
    show.DoProcess();
  }
}

}  // namespace vt
