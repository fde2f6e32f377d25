// Where the player's seeking keys move the show: Left and Right 10 s back
// and forward (clamped to the show), Home the start, Page Up the start of
// the scene on screen (of the scene before it within the first 2 s of a
// scene, so that pressing it again keeps going back), Page Down the start
// of the next scene (nothing in the last scene).
#pragma once

#include <cstdint>
#include <optional>

#include "app/ShowPosition.h"
#include "console/PlayerKeys.h"

namespace vt {

constexpr std::int64_t kSeekSeconds = 10;
constexpr std::int64_t kSceneRestartSeconds = 2;

// The step count `key` moves the show to from `steps`; nullopt for keys
// that do not move it.
std::optional<std::int64_t> SeekTarget(TPlayerKey key, std::int64_t steps, const TShowPosition& show,
                                       std::int32_t stepsPerSecond);

}  // namespace vt
