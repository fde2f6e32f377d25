// Opening the show's archive with its fixed settings.
#include "archive/ShowArchive.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/Files.h"

namespace vt {

namespace {

// The show's module (the music's file name): the data file that every
// copy of the show holds next to its gfx folder.
constexpr const char* kShowModuleFile = "vorthalune.it";

// True when the data folder (ResolvePath's) holds the module.
bool InShowFolder() {
  struct stat st {};
  return ::stat(ResolvePath(kShowModuleFile).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string ShowArchivePassword() {
  const char* value = std::getenv(kShowArchivePasswordVariable);
  return value ? std::string(value) : std::string(kShowArchiveDefaultPassword);
}

int OpenShowArchive(TXarq& archive, std::string_view password) {
  // The order matters: the id setters are ignored once the archive is open.
  archive.SetFileName(std::string(kShowArchiveFileName));
  archive.SetSignature(0);
  archive.SetHashById(5);     // CRC32
  archive.SetEncodeById(1);   // compressed
  archive.SetCipherById(6);   // Blowfish
  archive.SetPassword(std::string(password));
  // A missing archive is created only in the show's own data folder;
  // elsewhere (a folder that merely has a gfx) it is only read, so nothing
  // is written.
  archive.SetOpenMode(InShowFolder() ? opUpdate : opReadOnly);
  return archive.Open();
}

}  // namespace vt
