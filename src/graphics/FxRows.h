// The rows of the 3 x 3 pixel filter (TFxObject): one output row from three
// rows of the unfiltered copy, with vectors of weights where the processor
// has them. Every result has alpha 0.
#pragma once

#include <cstdint>

#include "graphics/BitmapFx.h"

namespace vt {

// One filtered channel: clamp(s div divisor, 0, 255), and 0 for a divisor
// of 0 or below (a radial kernel's divisor is one less than its weight
// sum, so bright areas exceed 255). Multiplies by a reciprocal in place of
// dividing.
std::uint32_t FilterQuotient(std::int32_t s, std::int32_t divisor);

namespace fx {

// out[x] for 1 <= x <= width - 2 from rows y-1 (above), y and y+1 (below)
// with kernels[x]; columns 0 and width - 1 are left alone.
void ConvolveRow(const std::uint32_t* above, const std::uint32_t* row, const std::uint32_t* below,
                 std::uint32_t* out, const TFxKernel* kernels, std::int32_t width);

// The same row on the plain integer path and on the SSE2 one (which
// ConvolveRow takes where the processor has no AVX2), for the tests that
// hold the vector paths to the plain one.
void ConvolveRowScalar(const std::uint32_t* above, const std::uint32_t* row, const std::uint32_t* below,
                       std::uint32_t* out, const TFxKernel* kernels, std::int32_t width);
#if defined(__SSE2__)
void ConvolveRowSse2(const std::uint32_t* above, const std::uint32_t* row, const std::uint32_t* below,
                     std::uint32_t* out, const TFxKernel* kernels, std::int32_t width);
#endif

}  // namespace fx
}  // namespace vt
