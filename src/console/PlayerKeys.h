// The keys a viewer uses while the show plays, as the hosts report them.
#pragma once

#include <cstdint>

namespace vt {

enum class TPlayerKey : std::uint8_t {
  pkNone,       // no key waiting
  pkQuit,       // q: ends the show as Escape does
  pkPause,      // Space: pauses and resumes picture and music
  pkBack,       // Left: 10 s back
  pkForward,    // Right: 10 s forward
  pkPrevScene,  // Page Up or [: the start of the previous scene
  pkNextScene,  // Page Down or ]: the start of the next scene
  pkHome,       // Home: the start of the show
};

}  // namespace vt
