// The three members of VELTRIS VASHT as the author cards and the greetings show
// them: first and family names in mixed case, and the handle in capitals,
// split into an upper part shown after "<" and a lower part shown before
// ">". All of them are made up for this production.
#pragma once

namespace vt {

struct TMemberTexts {
  const char* FirstName;    // up to ten characters, mixed case
  const char* FamilyName;   // up to ten characters, mixed case
  const char* Handle;       // the whole handle, capitals
  const char* HandleUpper;  // "<" and the handle's first part
  const char* HandleLower;  // the handle's second part and ">"
};

// Music.
inline constexpr TMemberTexts kNardunTexts = {"Orvel", "Kastrune", "NARDUN", "<NAR", "DUN>"};
// Code and graphics.
inline constexpr TMemberTexts kBexilTexts = {"Tamsel", "Quirnberg", "BEXIL", "<BEX", "IL>"};
// Code and graphics.
inline constexpr TMemberTexts kTavikTexts = {"Lioran", "Haldeveck", "TAVIK", "<TA", "VIK>"};

}  // namespace vt
