// One start-up's table builds, for instruction counts under callgrind:
//   valgrind --tool=callgrind ascii_tables_once [--reference] [--progress]
// Prints the distinct-colour counts so the run can be checked.
#include <cstdio>
#include <cstring>
#include <memory>

#include "ReferenceTables.h"
#include "ascii/ASCIIMapper.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"

int main(int argc, char** argv) {
  using namespace vt;
  bool useReference = false, progress = false;
  for (int i = 1; i < argc; ++i) {
    useReference = useReference || std::strcmp(argv[i], "--reference") == 0;
    progress = progress || std::strcmp(argv[i], "--progress") == 0;
  }
  if (useReference) {
    const auto tables = reference::ShowTables();
    for (const auto& t : tables) std::printf("%zu ", t.Kept.size());
    std::printf("(reference)\n");
    return 0;
  }
  std::unique_ptr<TWinConsole> console;
  if (progress) {
    TMemoryHostSettings settings;
    settings.Size = {80, 50};
    settings.MaximumWindowSize = {80, 50};
    console = std::make_unique<TWinConsole>(std::make_unique<TMemoryHost>(settings));
  }
  TASCIIMapper m[kShowMapperCount];
  const auto counts = BuildShowMappers(m, console.get());
  std::printf("%d %d %d %d %d\n", counts[0], counts[1], counts[2], counts[3], counts[4]);
  return 0;
}
