// Helpers of the asset tests (see AssetFiles.h).
#include "assets/AssetFiles.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace vt::test {

TBitmapEx LoadShowPicture(std::string_view sceneName) {
  // The scenes name their files relative to the working directory.
  const std::string show = ShowDir();
  if (chdir(show.c_str()) != 0) throw std::runtime_error("cannot enter " + show);
  TBitmapEx bitmap;
  bitmap.LoadFromFileAs(sceneName, ikAuto);
  return bitmap;
}

TTargaHeader ReadTargaHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[18] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) throw std::runtime_error("cannot read " + path);
  return {h[2], h[16], (h[17] & 0x20) != 0};
}

}  // namespace vt::test
