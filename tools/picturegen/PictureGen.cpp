// picturegen: writes the procedural pictures of the show into a folder.
//   picturegen OUTDIR
#include <cstdio>
#include <exception>
#include <string>

#include "picturegen/PictureList.h"
#include "picturegen/Pictures.h"

namespace vt {
namespace {

using TMaker = TPicture (*)(int, int);

// In the order of kPictureList.
constexpr TMaker kMakers[] = {MakeTopBanner,   MakeBottomBanner,   MakeOceanPlanet,
                              MakeLavaPlanet,  MakeSwirlClouds,    MakeBandedClouds,
                              MakeSpeakerPicture, MakeSpherePicture, MakeHorizonPicture};
// Pairing is by index, and this compares only the counts: two rows swapped in one list still
// compile, and each picture is then written under the other's name.
static_assert(std::size(kMakers) == kPictureList.size());

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: picturegen OUTDIR\n");
    return 2;
  }
  const std::string outDir = argv[1];
  // Row 0, for example, calls MakeTopBanner(80, 10) and writes OUTDIR/iniTop.tga as run-length
  // 32-bit, top row first.
  for (std::size_t i = 0; i < kPictureList.size(); ++i) {
    const TPictureInfo& info = kPictureList[i];
    const TPicture picture = kMakers[i](info.Width, info.Height);
    TTargaOptions options{info.Encoding, info.Depth, info.RowOrder, std::string(info.Identification)};
    WriteTargaFile(outDir + "/" + std::string(info.FileName), picture, options);
  }
  return 0;
}

}  // namespace
}  // namespace vt

int main(int argc, char** argv) {
  // An exception ends the loop in Run at that picture, so files from earlier rows stay in the
  // folder; exit code 1 separates this from 2 for a missing argument.
  try {
    return vt::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picturegen: %s\n", e.what());
    return 1;
  }
}
