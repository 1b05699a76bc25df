// SDL2 loaded at run time; see SdlLibrary.h.

#include "console/graphics/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace veldo {

namespace {

struct Loaded {
  SdlLibrary lib;
  bool ok = false;
  std::string error;
};

const Loaded& loaded() {
  static Loaded l;
  static std::once_flag once;
  std::call_once(once, [] {
    void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = dlerror();
      l.error = std::string("the SDL2 library is not installed (") +
                (why ? why : "libSDL2-2.0.so.0") + ")";
      return;
    }
    bool all = true;
#define VELDO_SDL_LOAD(name)                                                   \
  l.lib.name = reinterpret_cast<decltype(l.lib.name)>(dlsym(h, "SDL_" #name)); \
  if (!l.lib.name) {                                                           \
    all = false;                                                               \
    l.error = "the SDL2 library lacks SDL_" #name;                             \
  }
    VELDO_SDL_FUNCTIONS(VELDO_SDL_LOAD)
#undef VELDO_SDL_LOAD
    l.ok = all;  // the library stays loaded for the rest of the run
  });
  return l;
}

}  // namespace

const SdlLibrary* loadSdl(std::string& error) {
  const Loaded& l = loaded();
  if (!l.ok) {
    error = l.error;
    return nullptr;
  }
  return &l.lib;
}

const SdlLibrary& sdl() {
  const Loaded& l = loaded();
  if (!l.ok) std::abort();  // no window can be open without it
  return l.lib;
}

bool sdlAvailable() { return loaded().ok; }

}  // namespace veldo
