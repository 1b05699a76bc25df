// Chafa loaded at run time; see ChafaLibrary.h.

#include "console/graphics/ChafaLibrary.h"

#include <cstdio>
#include <cstdlib>

#include "console/graphics/RuntimeLibrary.h"

namespace veldo {

namespace {

const LoadedLibrary<ChafaLibrary>& loaded() {
  return loadOnce<ChafaLibrary>([](LoadedLibrary<ChafaLibrary>& l) {
    void* h = openRuntimeLibrary("libchafa.so.0", "Chafa", l.error);
    if (!h) return;
    // GLib's functions are found through Chafa's handle: GLib is loaded with it.
    bool all = true;
#define VELDO_CHAFA_LOAD(name) \
  all = bindRuntimeSymbol(h, #name, "Chafa", l.lib.name, l.error) && all;
    VELDO_CHAFA_FUNCTIONS(VELDO_CHAFA_LOAD)
#undef VELDO_CHAFA_LOAD
    l.ok = all;  // the library stays loaded for the rest of the run
    // A terminal plot is some thousands of cells, drawn at once on this thread. Chafa's
    // worker threads would gain nothing there, and a process forked from this one (a test's
    // pseudo-terminal child) would find their locks held and hang in its first picture.
    if (all) l.lib.chafa_set_n_threads(1);
  });
}

}  // namespace

const ChafaLibrary* loadChafa(std::string& error) { return loaded().orError(error); }

const ChafaLibrary& chafa() {
  const auto& l = loaded();
  if (!l.ok) {
    std::fprintf(stderr, "veldo: %s\n", l.error.c_str());
    std::abort();
  }
  return l.lib;
}

}  // namespace veldo
