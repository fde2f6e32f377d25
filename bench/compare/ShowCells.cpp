// The console cells of every frame one part of the show renders, with a
// fixed seed, written one frame after another (80 x 50 cells of 4 bytes),
// so that two builds of the show's assets can be compared cell by cell:
//   show_cells <part index in play order> <out.bin> [SHOW_DIR]
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/compare/ShowFrames.h"

int main(int argc, char** argv) {
  using namespace vt::bench;
  if (argc < 3) {
    std::fprintf(stderr, "usage: show_cells <part> <out.bin> [SHOW_DIR]\n");
    return 2;
  }
  const std::int32_t wanted = std::atoi(argv[1]);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "show_cells: cannot create %s\n", argv[2]);
    return 1;
  }
  long frames = 0;
  bool written = true;
  try {
    TCaptureSettings settings;
    settings.ShowDir = argc > 3 ? argv[3] : DefaultShowDir();
    CaptureShowFrames(settings, [&](std::int32_t, std::int32_t part, std::span<const std::uint32_t>,
                                     std::span<const vt::TConsoleCell> cells) {
      if (part != wanted) return;
      written = written && std::fwrite(cells.data(), 1, cells.size_bytes(), out) == cells.size_bytes();
      ++frames;
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "show_cells: %s\n", e.what());
    std::fclose(out);
    return 1;
  }
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "show_cells: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("show_cells: part %d, %ld frames\n", wanted, frames);
  return 0;
}
