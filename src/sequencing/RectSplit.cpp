// The two split helpers of the transition.
#include "sequencing/RectSplit.h"

#include <cmath>
#include <cstdlib>

#include "base/Numeric.h"

namespace vt {

// The halves share the edge at Top + d - 1, and as Bottom is exclusive no row is lost or covered
// twice. A height of 26 gives d = 13, so 12 and 14 rows.
TRectPair SplitRectTopBottom(const TRect& rect, double fraction) {
  const std::int32_t d = Round32(std::fabs((rect.Bottom - rect.Top) * fraction));
  const std::int32_t w = std::abs(rect.Right - rect.Left);
  return {Rect(rect.Left, rect.Top, rect.Left + w, rect.Top + d - 1),
          Rect(rect.Left, rect.Top + d - 1, rect.Left + w, rect.Bottom)};
}

// For columns 40 to 60 and a fraction of 0.5, d is 10: First spans 40 to 49 and Second 49 to 60.
TRectPair SplitRectLeftRight(const TRect& rect, double fraction) {
  const std::int32_t d = Round32(std::fabs((rect.Right - rect.Left) * fraction));
  const std::int32_t h = std::abs(rect.Bottom - rect.Top);
  return {Rect(rect.Left, rect.Top, rect.Left + d - 1, rect.Top + h),
          Rect(rect.Left + d - 1, rect.Top, rect.Right, rect.Top + h)};
}

}  // namespace vt
