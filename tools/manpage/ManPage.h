// The manual page vorthalune.6 in man(7) roff, made from the option table
// that drives --help, so the page and the help list the same options.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/Options.h"

namespace vt {

// The installed folders the FILES section names (absolute paths).
struct TManPageFolders {
  std::string Bin;   // the program's folder
  std::string Lib;   // the codec library's folder
  std::string Data;  // the show's data folder (gfx/ and the module)
};

// Text for the body of a roff line: backslashes as \e, hyphens as \- (so
// option names stay hyphens, not break points) and a line that would start
// with a control character ('.' or ''') behind a \& so it is not a request.
std::string RoffText(std::string_view text);

// The whole page: NAME, SYNOPSIS, DESCRIPTION, OPTIONS (each row of `table`
// with its value and help), ENVIRONMENT, FILES, EXIT STATUS, EXAMPLES.
std::string ManPageText(std::span<const TOptionRow> table, const TManPageFolders& folders);

}  // namespace vt
