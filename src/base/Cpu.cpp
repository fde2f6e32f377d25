#include "base/Cpu.h"

namespace vt {

bool HaveAvx2() {
#if defined(__x86_64__)
  // __builtin_cpu_init makes the answer valid even before static
  // constructors have run.
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
#else
  return false;
#endif
}

}  // namespace vt
