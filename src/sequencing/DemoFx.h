// The part unit: the part contract, the transition and the program's asset
// archive. The archive is a global owned here; the program calls
// InitDemoFx first thing in main (before the console exists), which
// creates it, applies the show's settings and opens it. It is freed when
// the process ends.
#pragma once

#include "archive/Xarq.h"
#include "sequencing/DemoPart.h"
#include "sequencing/DemoTrans.h"

namespace vt {

// The show's archive. Before InitDemoFx it exists but is not open.
TXarq& Archive();

// Creates the archive, applies the show's settings with the password
// setting (VORTHALUNE_ARCHIVE_PASSWORD, else the built-in default) and
// opens it. Failure shows only in Archive().Active(); the program decides.
// A second call does nothing.
void InitDemoFx();

}  // namespace vt
