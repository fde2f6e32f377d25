// The seeking engine behind the player's keys: the show's position from its
// timeline, and seeks that restore the nearest checkpoint (or play on from
// where the show is, when that is nearer) and play forward unseen to the
// target, the music moved along.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ShowPosition.h"
#include "sequencing/CheckpointBuilder.h"
#include "sequencing/ShowTimeline.h"

namespace vt {

class TMusicSystem;

class TShowSeeker final : public TShowPosition {
 public:
  // The show, right after Initialize; the fresh checkpoint is taken here.
  // Without a builder every seek starts from the fresh show or from where
  // the show is. The music may be nullptr.
  TShowSeeker(TDemoMain& show, TMusicSystem* music);

  // Starts the checkpoint builder (a checkpoint every `every` steps);
  // call it once the player's start-up has loaded everything. `partsSeed`:
  // the generator's seed when the player's parts were made.
  void StartBuilder(TPartFactory createParts, std::uint32_t partsSeed, std::int32_t every);
  void SetMusic(TMusicSystem* music) { Music_ = music; }
  TCheckpointBuilder* Builder() { return Builder_.get(); }
  // The steps the show has run, as the main loop counts them; without it a
  // seek never plays on from the show's own state.
  void SetStepsRun(std::function<std::int64_t()> stepsRun) { StepsRun_ = std::move(stepsRun); }

  std::int64_t Length() const override { return Timeline_.Length; }
  std::int32_t SceneCount() const override { return Timeline_.SceneCount(); }
  std::int32_t SceneAt(std::int64_t steps) const override { return Timeline_.SceneAt(steps); }
  std::int64_t SceneStart(std::int32_t scene) const override;
  std::string_view SceneName(std::int32_t scene) const override;
  void SeekTo(std::int64_t steps) override;
  void SetPaused(bool paused) override;

  const TShowTimeline& Timeline() const { return Timeline_; }

 private:
  TDemoMain& Show_;
  TMusicSystem* Music_;
  TShowTimeline Timeline_;
  TShowCheckpoint Fresh_;
  std::unique_ptr<TCheckpointBuilder> Builder_;
  std::function<std::int64_t()> StepsRun_;
};

// Steps between the live builder's checkpoints: a seek plays on fewer than
// this many steps (at most about 1 ms each in the show's heaviest scenes,
// bench/seek), and the whole show's checkpoints take about 5 MB.
inline constexpr std::int32_t kCheckpointEvery = 240;

}  // namespace vt
