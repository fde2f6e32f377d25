// The straightforward table builders, written out plainly: every candidate
// compared with every kept colour, every table entry searched over the
// whole list. Slow: the yardstick the fast builders must match entry for
// entry.
#pragma once

#include <cstdint>
#include <vector>

#include "ascii/ASCIIMapper.h"

namespace vt::reference {

struct TReferenceBuild {
  std::vector<TMixEntry> Kept;  // distinct colours in the order kept
  TASCIIMapper::TTable Table{};
};

TReferenceBuild ShadeTable(std::uint8_t shadeMode);
TReferenceBuild ColorTable();
TReferenceBuild GrayTable(bool allGrays);

// The five converters of the show, in order.
std::vector<TReferenceBuild> ShowTables();

}  // namespace vt::reference
