// SDL2 loaded at run time; see SdlLibrary.h.

#include "console/graphics/SdlLibrary.h"

#include <cstdlib>

#include "console/graphics/RuntimeLibrary.h"

namespace veldo {

namespace {

const LoadedLibrary<SdlLibrary>& loaded() {
  return loadOnce<SdlLibrary>([](LoadedLibrary<SdlLibrary>& l) {
    void* h = openRuntimeLibrary("libSDL2-2.0.so.0", "SDL2", l.error);
    if (!h) return;
    bool all = true;
#define VELDO_SDL_LOAD(name) \
  all = bindRuntimeSymbol(h, "SDL_" #name, "SDL2", l.lib.name, l.error) && all;
    VELDO_SDL_FUNCTIONS(VELDO_SDL_LOAD)
#undef VELDO_SDL_LOAD
    l.ok = all;  // the library stays loaded for the rest of the run
  });
}

}  // namespace

const SdlLibrary* loadSdl(std::string& error) { return loaded().orError(error); }

const SdlLibrary& sdl() {
  const auto& l = loaded();
  if (!l.ok) std::abort();  // no window can be open without it
  return l.lib;
}

bool sdlAvailable() { return loaded().ok; }

}  // namespace veldo
