// The stop routine and the globals it frees.
#include "app/HaltDemo.h"

#include <cstdio>
#include <cstdlib>

namespace vt {

std::unique_ptr<TWinConsole> Console;
std::unique_ptr<TMusicSystem> Music;

namespace {
std::string gExitHint;
}

void SetExitHint(std::string hint) { gExitHint = std::move(hint); }

void FreeGlobals() {
  Music.reset();  // releases the sound library
  Console.reset();  // gives the terminal back
}

void HaltDemo() {
  FreeGlobals();
  if (!gExitHint.empty()) std::fprintf(stderr, "%s\n", gExitHint.c_str());
  std::exit(0);
}

}  // namespace vt
