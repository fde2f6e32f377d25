// The stop routine and the globals it frees.
#include "app/HaltDemo.h"

#include <cstdio>
#include <cstdlib>

namespace vt {

std::unique_ptr<TWinConsole> Console;
std::unique_ptr<TMusicSystem> Music;

namespace {
std::string g_exitHint;
}

void SetExitHint(std::string hint) { g_exitHint = std::move(hint); }

void FreeGlobals() {
  Music.reset();  // releases the sound library
  Console.reset();  // gives the terminal back
}

void HaltDemo() {
  FreeGlobals();
  if (!g_exitHint.empty()) std::fprintf(stderr, "%s\n", g_exitHint.c_str());
  std::exit(0);
}

}  // namespace vt
