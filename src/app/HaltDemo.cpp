// The stop routine and the globals it frees.
#include "app/HaltDemo.h"

#include <cstdlib>

namespace vt {

std::unique_ptr<TWinConsole> Console;

// MUSIC: the music object becomes a global here (created after the timer,
// freed before the console) when the music system joins the program.

void FreeGlobals() {
  // MUSIC: free the music first, releasing the sound library.
  Console.reset();
}

void HaltDemo() {
  FreeGlobals();
  std::exit(0);
}

}  // namespace vt
