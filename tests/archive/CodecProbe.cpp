// A tiny program that loads the codec library the way the show does and
// exits 0 when it loaded. Built without a run path, so it can only find
// the library beside itself.
#include "archive/CorvaneEx.h"

int main() { return vt::LoadCodecLibrary() && vt::CodecLibrary()->HasArchiveExports() ? 0 : 3; }
