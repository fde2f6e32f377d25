// The show's parts in play order, constructed one after another (each loads
// its pictures from gfx\ under the show's data folder and draws from the
// shared generator, so the order is part of the show).
#pragma once

#include <memory>
#include <vector>

#include "sequencing/DemoPart.h"

namespace vt {

std::vector<std::unique_ptr<TDemoPart>> CreateShowParts();

}  // namespace vt
