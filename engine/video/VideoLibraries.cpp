#include "engine/video/VideoLibraries.h"

#include <dlfcn.h>

#include <iterator>
#include <memory>

namespace engine::video_libraries {
namespace {

#define BOXING_STRINGIFY_INNER(x) #x
#define BOXING_STRINGIFY(x) BOXING_STRINGIFY_INNER(x)

// The versions the headers describe: a library of another major version would not match them.
// libavutil first, as the others need it.
const char* const kLibraries[] = {
    "libavutil.so." BOXING_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." BOXING_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." BOXING_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." BOXING_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

struct Loaded {
  Functions functions;
  std::string error;  // empty once everything was found
};

// Looks each function up in every opened library (each lives in one of them).
void* Find(void* const (&handles)[std::size(kLibraries)], const char* name) {
  for (void* handle : handles) {
    if (void* f = dlsym(handle, name)) return f;
  }
  return nullptr;
}

std::unique_ptr<Loaded> Load() {
  auto loaded = std::make_unique<Loaded>();
  void* handles[std::size(kLibraries)] = {};
  for (size_t i = 0; i < std::size(kLibraries); ++i) {
    // Kept open for the rest of the run: the decoders' code lives there.
    handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      const char* why = dlerror();
      loaded->error = std::string(kLibraries[i]) + " does not load" + (why ? std::string(": ") + why : std::string());
      return loaded;
    }
  }
  Functions& f = loaded->functions;
#define BOXING_VIDEO_FUNCTION(name)                                               \
  f.name = reinterpret_cast<decltype(f.name)>(Find(handles, #name));              \
  if (!f.name) {                                                                  \
    loaded->error = "the video libraries have no " #name;                        \
    return loaded;                                                                \
  }
#include "engine/video/VideoFunctions.inc"
#undef BOXING_VIDEO_FUNCTION
  // The libraries' own console lines would repeat what the caller logs once; our errors carry
  // their reason instead.
  f.av_log_set_level(AV_LOG_QUIET);
  return loaded;
}

}  // namespace

const Functions* Get(std::string& error) {
  static const std::unique_ptr<Loaded> loaded = Load();
  if (!loaded->error.empty()) {
    error = loaded->error;
    return nullptr;
  }
  return &loaded->functions;
}

}  // namespace engine::video_libraries
