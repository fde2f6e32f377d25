// The stop routine and the globals it frees.
#include "app/HaltDemo.h"

#include <cstdio>
#include <cstdlib>

namespace vt {

std::unique_ptr<TWinConsole> Console;
#if VT_HAVE_MUSIC
std::unique_ptr<TMusicSystem> Music;
#endif

namespace {
std::string g_exitHint;
}

void SetExitHint(std::string hint) { g_exitHint = std::move(hint); }

void FreeGlobals() {
#if VT_HAVE_MUSIC
  Music.reset();  // releases the sound library
#endif
  Console.reset();  // gives the terminal back
}

void HaltDemo() {
  FreeGlobals();
  if (!g_exitHint.empty()) std::fprintf(stderr, "%s\n", g_exitHint.c_str());
  std::exit(0);
}

}  // namespace vt
