// Tests only: a crash on demand, to prove that a crashing show gives the
// terminal back. Built in only with the compile definition
// VT_TEST_CRASH_HOOK (the CMake option of that name, or the test build of
// the program in tests/hardening); otherwise CrashIfAsked is nothing.
// With the definition, the environment variable VORTHALUNE_TEST_CRASH_STEP
// names the process step after which the program writes to a page it has
// mapped without access: a real SIGSEGV from inside the program.
#pragma once

#include <cstdint>

#if VT_TEST_CRASH_HOOK
#include <sys/mman.h>

#include <csignal>
#include <cstdlib>
#endif

namespace vt {

#if VT_TEST_CRASH_HOOK
inline void CrashIfAsked(std::int64_t steps) {
  static const std::int64_t at = [] {
    const char* value = std::getenv("VORTHALUNE_TEST_CRASH_STEP");
    return value && *value ? std::atoll(value) : -1;
  }();
  if (at < 0 || steps < at) return;
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page != MAP_FAILED) *static_cast<volatile char*>(page) = 1;
  std::raise(SIGSEGV);  // only if the page could not be mapped
}
#else
inline void CrashIfAsked(std::int64_t) {}
#endif

}  // namespace vt
