// The targets of the player's seeking keys.
#include "app/PlayerMoves.h"

#include <algorithm>

namespace vt {

// Works out the step a seeking key leads to from the current step and its scene, and changes
// nothing itself; nullopt means there is nowhere to go.
std::optional<std::int64_t> SeekTarget(TPlayerKey key, std::int64_t steps, const TShowPosition& show,
                                       std::int32_t stepsPerSecond) {
  const std::int64_t seek = kSeekSeconds * stepsPerSecond;
  const std::int32_t scene = show.SceneAt(steps);
  switch (key) {
    case TPlayerKey::pkBack: return std::max<std::int64_t>(steps - seek, 0);
    case TPlayerKey::pkForward: return std::min(steps + seek, show.Length());
    case TPlayerKey::pkHome: return 0;
    case TPlayerKey::pkPrevScene: {
      const std::int64_t start = show.SceneStart(scene);
      // At 60 steps a second, 119 steps into a scene still leads to the scene before; 120 leads to
      // this scene's start. Scene 0 has none before it.
      const bool early = steps - start < kSceneRestartSeconds * stepsPerSecond;
      return early && scene > 0 ? show.SceneStart(scene - 1) : start;
    }
    case TPlayerKey::pkNextScene:
      if (scene + 1 >= show.SceneCount()) return std::nullopt;
      return show.SceneStart(scene + 1);
    case TPlayerKey::pkNone:
    case TPlayerKey::pkQuit:
    case TPlayerKey::pkPause: break;
  }
  return std::nullopt;
}

}  // namespace vt
