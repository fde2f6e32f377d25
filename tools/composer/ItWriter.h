// Writes a song and its instruments as an Impulse Tracker 2.14 module
// (instrument mode, stereo, linear slides, 16-bit signed samples).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Instrument.h"
#include "Song.h"

namespace vt {

// instruments[i] is the song's instrument i + 1; one sample each.
std::vector<std::uint8_t> WriteImpulseModule(const TSong& song, std::span<const TInstrumentData> instruments);

}  // namespace vt
