// Where the show is, and the moves a viewer's keys ask for: the main loop
// drives it, the seeking engine implements it. Positions are counts of
// process steps from the start (60 a second), as the main loop counts them.
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

class TShowPosition {
 public:
  virtual ~TShowPosition() = default;

  // Steps in the whole show, start to end.
  virtual std::int64_t Length() const = 0;
  virtual std::int32_t SceneCount() const = 0;
  // The scene on screen after `steps` steps (0 .. SceneCount() - 1).
  virtual std::int32_t SceneAt(std::int64_t steps) const = 0;
  // The step count at which `scene` starts (0 for the first scene): the
  // first update whose frame shows the scene's picture, its transition in
  // just begun.
  virtual std::int64_t SceneStart(std::int32_t scene) const = 0;
  // The scene's class name ("TDemoPart3"), as the README's table and
  // --start-at name it.
  virtual std::string_view SceneName(std::int32_t scene) const = 0;

  // Brings the show and its music to where an uninterrupted run with the
  // same seed is after `steps` steps (clamped to 0 .. Length()): the show
  // is as the main loop's update that ran step `steps` left it, with that
  // update's frame converted into the console and flushed (the steps on
  // the way there show nothing); the next update composes the next frame
  // and runs step steps + 1, so the loop sets its step count to `steps`.
  // The music plays from steps / 60 s. May wait for the checkpoints to get
  // that far.
  virtual void SeekTo(std::int64_t steps) = 0;
  // Pauses or resumes the music; while paused the loop runs no steps.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace vt
