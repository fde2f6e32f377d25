// Choosing a loader: by file extension for files, by kind for streams and
// for the picture records of the archive.
#include <cctype>
#include <exception>
#include <string>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/PictureFile.h"

namespace vt {

namespace {

// Maps a file extension or a kind value to the matching format loader, with BMP as the fallback
// for whatever is not recognised. Files may leave the kind to be detected from the name, but
// streams have no name and must state it. The record loader reads the kind from the first byte,
// passes the rest to the stream loader and turns exceptions into a return code.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

TImageKind TBitmapEx::DetectImageKind(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // The last dot counts and case does not: "a.old.JPG" gives ".JPG" and so ikJPEG. A name without
  // a dot gives an empty extension and ends as ikBitmap.
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot);
  if (SameText(ext, ".tga")) return ikTarga;
  if (SameText(ext, ".jpg") || SameText(ext, ".jpeg")) return ikJPEG;
  if (SameText(ext, ".gif")) return ikGIF;
  return ikBitmap;
}

void TBitmapEx::LoadFromFileAs(std::string_view fileName, TImageKind kind) {
  if (kind == ikAuto) kind = DetectImageKind(fileName);
  switch (kind) {
    case ikTarga: LoadFromTargaFile(fileName); break;
    case ikJPEG: LoadFromJPEGFile(fileName); break;
    case ikGIF: LoadFromGIFFile(fileName); break;
    default: LoadFromBMPFile(fileName); break;
  }
}

void TBitmapEx::LoadFromStreamAs(std::span<const std::uint8_t> bytes, TImageKind kind) {
  switch (kind) {
    case ikAuto: throw Exception("Could not autodetect bitmap type!");
    case ikTarga: LoadFromTargaStream(bytes); break;
    case ikJPEG: LoadFromJPEGStream(bytes); break;
    // Returns without an error and leaves the bitmap as it was.
    case ikGIF: break;
    default: LoadFromBMPStream(bytes); break;
  }
}

void TBitmapEx::LoadFromGIFFile(std::string_view fileName) {
  // Only opened and closed again: GIF pictures are not decoded.
  OpenPictureFile(fileName);
}

std::int32_t TBitmapEx::LoadFromPictureRecord(std::span<const std::uint8_t> record) {
  try {
    if (record.empty()) throw Exception("Stream read error");
    LoadFromStreamAs(record.subspan(1), static_cast<TImageKind>(record[0]));
  } catch (...) {
    // A record whose kind byte equals ikAuto also ends here, through the exception of
    // LoadFromStreamAs.
    return kLoadFromArchiveFailed;
  }
  return 0;
}

}  // namespace vt
