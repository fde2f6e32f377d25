// The show's own archive: the settings the program applies to its TXarq
// before opening "gfx\vorthalune.gfx", and the password setting.
#pragma once

#include <string>
#include <string_view>

#include "archive/Xarq.h"

namespace vt {

inline constexpr std::string_view kShowArchiveFileName = "gfx\\vorthalune.gfx";
// The default archive password: "qvxr2" followed by the control
// characters 5, 1, 4 and 2.
inline constexpr std::string_view kShowArchiveDefaultPassword{"qvxr2\x05\x01\x04\x02", 9};
// Environment variable that overrides the default password when set.
inline constexpr const char* kShowArchivePasswordVariable = "VORTHALUNE_ARCHIVE_PASSWORD";

// The password setting: the variable's value when it is set (even empty),
// else the default.
std::string ShowArchivePassword();

// Applies the show's settings in order (file name, signature 0, CRC32 by
// header id 5, compressed by id 1, Blowfish by id 6, the password, update
// mode) and opens the archive. Update mode (creating a missing archive,
// never over a link) applies only when the show's data folder (the one the
// archive's name is taken in, see ResolvePath) holds the module
// "vorthalune.it"; elsewhere the archive is opened read-only and a missing
// one fails with -4. A data folder the user cannot write to makes the
// create fail, so the open fails. Returns the open's result; Active() tells
// whether it succeeded.
int OpenShowArchive(TXarq& archive, std::string_view password);

// Whether the archive is open (TXarq::Active).
inline bool ShowArchiveOpen(const TXarq& archive) { return archive.Active(); }

}  // namespace vt
