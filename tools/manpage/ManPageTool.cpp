// vt_manpage OUTPUT BIN_DIR LIB_DIR DATA_DIR: writes the manual page with
// the installed folders given.
#include <fstream>
#include <iostream>

#include "ManPage.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: vt_manpage OUTPUT BIN_DIR LIB_DIR DATA_DIR\n";
    return 2;
  }
  const std::string text = vt::ManPageText(vt::OptionTable(), {argv[2], argv[3], argv[4]});
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "vt_manpage: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
