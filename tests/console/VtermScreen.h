// The test kit's libvterm screen under the name the console tests use.
#pragma once

#include "common/VtermScreen.h"

namespace vt {
using test::TVtermScreen;
}  // namespace vt
