// Opening the show's archive with its fixed settings.
#include "archive/ShowArchive.h"

#include <cstdlib>

namespace vt {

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
  archive.SetOpenMode(opUpdate);
  return archive.Open();
}

}  // namespace vt
