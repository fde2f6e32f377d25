// What the processor offers beyond the build's baseline instruction set.
#pragma once

namespace vt {

// True when the processor runs AVX2 instructions; always false off x86-64.
// Asked once, on the first call.
bool HaveAvx2();

}  // namespace vt
