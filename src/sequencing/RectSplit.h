// Halving a rectangle for the transition's tiles. The cut sits one row (or
// column) before the rounded fraction, so a height of 50 splits into 24 and
// 26 and a width of 80 into 39 and 41; a height or width of 1 yields an
// empty first half and a second half that reaches one row (column) back.
#pragma once

#include "graphics/Rect.h"

namespace vt {

struct TRectPair {
  TRect First;
  TRect Second;
};

// d := round(|height * fraction|); First ends at Top + d - 1, Second starts there.
TRectPair SplitRectTopBottom(const TRect& rect, double fraction);
// d := round(|width * fraction|); First ends at Left + d - 1, Second starts there.
TRectPair SplitRectLeftRight(const TRect& rect, double fraction);

}  // namespace vt
