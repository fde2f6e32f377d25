// The glyph density classes: the console's ink classes, each with its
// rotating position.
#include "ascii/GlyphTables.h"

#include "console/Cp437Ink.h"

namespace vt {

static_assert(kInkClasses.size() == kGlyphClassCount);

std::vector<TGlyphClass> MakeGlyphClasses() {
  std::vector<TGlyphClass> classes;
  classes.reserve(kGlyphClassCount);
  for (const TInkClass& k : kInkClasses) classes.push_back(TGlyphClass{0, std::string(k.Chars), k.Weight});
  return classes;
}

}  // namespace vt
