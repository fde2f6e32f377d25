// A tiny program that loads the codec library the way the show does, under
// a name that exists only beside the program, and exits 0 when it loaded.
#include "archive/CorvaneEx.h"

int main() {
  vt::SetCodecLibraryName("ProbeCodec.dll");
  return vt::LoadCodecLibrary() && vt::CodecLibrary()->HasArchiveExports() ? 0 : 3;
}
