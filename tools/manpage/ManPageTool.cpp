// vt_manpage OUTPUT BIN_DIR LIB_DIR DATA_DIR: writes the manual page with
// the installed folders given.
#include <cstdint>
#include <iostream>
#include <string>

#include "ManPage.h"
#include "base/Exception.h"
#include "common/Picture.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: vt_manpage OUTPUT BIN_DIR LIB_DIR DATA_DIR\n";
    return 2;
  }
  const std::string text = vt::ManPageText(vt::OptionTable(), {argv[2], argv[3], argv[4]});
  try {
    // A failed run leaves no half-written page (see WriteWholeFile).
    vt::WriteWholeFile(argv[1], {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  } catch (const vt::Exception& e) {  // the message names the file
    std::cerr << "vt_manpage: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
