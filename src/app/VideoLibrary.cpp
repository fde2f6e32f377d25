/*
 * Resolves the video library's opener once, on the first call that succeeds, and passes each
 * request for a writer to it.
 */
#include "app/VideoLibrary.h"

#include <dlfcn.h>

#include <filesystem>

#include "archive/CorvaneEx.h"
#include "base/Exception.h"

namespace vt {

std::string VideoLibraryPath() {
  return (std::filesystem::path(CodecLibraryPath()).parent_path() / kVideoLibraryFile).string();
}

std::unique_ptr<TVideoOutput> OpenVideoOutput(const std::string& path, const TVideoSettings& settings) {
  static TOpenVideoOutput open = nullptr;
  if (open == nullptr) {
    const std::string library = VideoLibraryPath();
    // Never closed: the writers' code is the library's.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Skipping dlsym after a failed dlopen keeps the loader's own message for dlerror below.
    void* symbol = handle ? ::dlsym(handle, kOpenVideoOutputSymbol) : nullptr;
    if (symbol == nullptr) {
      const char* reason = ::dlerror();
      throw Exception("Could not write video " + path + ": " + library + " did not load (" +
                      (reason ? reason : "no such export") + ")");
    }
    // Stored only on success, so a failed load is tried again by the next call.
    open = reinterpret_cast<TOpenVideoOutput>(symbol);
  }
  return std::unique_ptr<TVideoOutput>(open(path, settings));
}

}  // namespace vt
