// libFuzzer target for the archive reader: every input is written as an
// archive file, opened read-only and every record in its table is read,
// plus a name that is not there. Crashes, out-of-bounds reads and huge
// allocations are what the fuzzer looks for; error codes are expected.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "archive/Xarq.h"

namespace {

std::string& ArchivePathName() {
  static std::string path;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  ArchivePathName() = std::string(dir) + "/vt-fuzz-archive-" + std::to_string(::getpid()) + ".gfx";
  std::atexit([] { std::remove(ArchivePathName().c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(ArchivePathName().c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  vt::TXarq archive;
  archive.SetFileName(ArchivePathName());
  archive.SetOpenMode(vt::opReadOnly);
  archive.SetPassword("pw");  // the seed corpus is built with this password
  if (archive.Open() != vt::xeOk) return 0;

  std::vector<std::string> names;
  for (const vt::TXarqRecord& r : archive.Records()) names.push_back(r.Name);
  names.push_back("not-in-the-archive");
  std::vector<std::uint8_t> out;
  for (const std::string& name : names) archive.ReadRecord(name, out);
  if (!names.empty()) {
    std::unique_ptr<std::uint8_t[]> block;
    std::int32_t blockSize = 0;
    archive.ReadRecordData(names.front(), block, blockSize);
    vt::TMemoryStream stream;
    archive.ReadRecord(names.front(), stream);
  }
  return 0;
}
