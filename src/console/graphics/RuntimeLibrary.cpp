/*
 * Wraps dlopen and dlsym so that a null result comes with a readable reason in error, which
 * success leaves untouched.
 */
#include "console/graphics/RuntimeLibrary.h"

#include <dlfcn.h>

namespace veldo {

void* openRuntimeLibrary(const char* file, const char* what, std::string& error) {
  // RTLD_NOW makes unresolved symbols fail here, not at a later call.
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = dlerror();
    error = std::string("the ") + what + " library is not installed (" + (why ? why : file) + ")";
  }
  return h;
}

void* findRuntimeSymbol(void* h, const char* name, const char* what, std::string& error) {
  void* fn = dlsym(h, name);
  if (!fn) error = std::string("the ") + what + " library lacks " + name;
  return fn;
}

}  // namespace veldo
