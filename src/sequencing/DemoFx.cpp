// The archive global and its opening at start-up.
#include "sequencing/DemoFx.h"

#include <memory>

#include "archive/ShowArchive.h"

namespace vt {

namespace {

// Freed by static destruction, after main has ended or HaltDemo has exited.
std::unique_ptr<TXarq>& ArchiveSlot() {
  static std::unique_ptr<TXarq> archive;
  return archive;
}

bool gInitialized = false;

}  // namespace

TXarq& Archive() {
  auto& slot = ArchiveSlot();
  if (!slot) slot = std::make_unique<TXarq>();
  return *slot;
}

void InitDemoFx() {
  if (gInitialized) return;
  gInitialized = true;
  // The result is left to the program: it checks Active().
  OpenShowArchive(Archive(), ShowArchivePassword());
}

}  // namespace vt
