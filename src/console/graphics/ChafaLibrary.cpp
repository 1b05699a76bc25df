// Chafa loaded at run time; see ChafaLibrary.h.

#include "console/graphics/ChafaLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace veldo {

namespace {

struct Loaded {
  ChafaLibrary lib;
  bool ok = false;
  std::string error;
};

const Loaded& loaded() {
  static Loaded l;
  static std::once_flag once;
  std::call_once(once, [] {
    void* h = dlopen("libchafa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = dlerror();
      l.error =
          std::string("the Chafa library is not installed (") + (why ? why : "libchafa.so.0") + ")";
      return;
    }
    // GLib's functions are found through Chafa's handle: GLib is loaded with it.
    bool all = true;
#define VELDO_CHAFA_LOAD(name)                                          \
  l.lib.name = reinterpret_cast<decltype(l.lib.name)>(dlsym(h, #name)); \
  if (!l.lib.name) {                                                    \
    all = false;                                                        \
    l.error = "the Chafa library lacks " #name;                         \
  }
    VELDO_CHAFA_FUNCTIONS(VELDO_CHAFA_LOAD)
#undef VELDO_CHAFA_LOAD
    l.ok = all;  // the library stays loaded for the rest of the run
  });
  return l;
}

}  // namespace

const ChafaLibrary* loadChafa(std::string& error) {
  const Loaded& l = loaded();
  if (!l.ok) {
    error = l.error;
    return nullptr;
  }
  return &l.lib;
}

const ChafaLibrary& chafa() {
  const Loaded& l = loaded();
  if (!l.ok) {
    std::fprintf(stderr, "veldo: %s\n", l.error.c_str());
    std::abort();
  }
  return l.lib;
}

}  // namespace veldo
