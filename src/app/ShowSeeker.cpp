/*
 * Moves a running show to any step by restoring a saved state or keeping the current one, then
 * running the remaining steps unseen and showing one frame. The constructor saves the untouched
 * show as the fallback start and the base for restores. StartBuilder later adds checkpoints closer
 * to the target.
 */
#include "app/ShowSeeker.h"

#include <algorithm>

#include "music/MusicSystem.h"

namespace vt {

TShowSeeker::TShowSeeker(TDemoMain& show, TMusicSystem* music)
    : Show_(show), Music_(music), Timeline_(ShowTimelineOf(show)), Fresh_(TShowCheckpoint::TakeWhole(show, 0)) {}

void TShowSeeker::StartBuilder(TPartFactory createParts, std::uint32_t partsSeed, std::int32_t every) {
  Builder_ = std::make_unique<TCheckpointBuilder>(std::move(createParts), partsSeed, Fresh_, Timeline_.Length, every);
}

std::int64_t TShowSeeker::SceneStart(std::int32_t scene) const {
  if (scene < 0 || scene >= SceneCount()) return 0;
  return Timeline_.SceneStarts[static_cast<std::size_t>(scene)];
}

std::string_view TShowSeeker::SceneName(std::int32_t scene) const {
  if (scene < 0 || scene >= SceneCount()) return {};
  return Timeline_.SceneNames[static_cast<std::size_t>(scene)];
}

void TShowSeeker::SeekTo(std::int64_t steps) {
  const std::int64_t target = std::clamp<std::int64_t>(steps, 0, Length());
  // Without a step counter, -1 rules out playing on.
  const std::int64_t now = StepsRun_ ? StepsRun_() : -1;
  const std::int64_t every = Builder_ ? Builder_->Every() : 0;
  // Playing on from the show's own state wins when no checkpoint is nearer.
  const bool playOn = now >= 0 && now <= target && (!Builder_ || now >= target - target % every);
  std::int64_t at = now;
  // With checkpoints every 240 steps and target 1,000, the nearest is due at 960: a show at 970
  // plays on, one at 900 restores. Going back always restores.
  if (!playOn) {
    const TShowCheckpoint& checkpoint = Builder_ ? Builder_->AtOrBefore(target) : Fresh_;
    checkpoint.Restore(Show_, Fresh_);
    at = checkpoint.Step();
  }
  PlayUnseen(Show_, target - at);
  Show_.ShowFrame();
  if (Music_) Music_->SetPositionSeconds(ShowSeconds(target));
}

void TShowSeeker::SetPaused(bool paused) {
  if (Music_) Music_->SetPaused(paused);
}

}  // namespace vt
