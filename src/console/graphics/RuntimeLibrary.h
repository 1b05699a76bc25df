#pragma once
// Libraries that only some front ends need (the window's SDL2, the terminal's Chafa) are
// opened at run time, so that a scripted run never loads them: the common steps of that.

#include <mutex>
#include <string>

namespace veldo {

// Opens the shared library file for the rest of the run; null, with error set to "the
// <what> library is not installed (<why>)", when it cannot.
void* openRuntimeLibrary(const char* file, const char* what, std::string& error);

// Finds the function named name in the library h; when it is missing, false with error set
// to "the <what> library lacks <name>".
void* findRuntimeSymbol(void* h, const char* name, const char* what, std::string& error);

template <class Fn>
bool bindRuntimeSymbol(void* h, const char* name, const char* what, Fn*& fn, std::string& error) {
  fn = reinterpret_cast<Fn*>(findRuntimeSymbol(h, name, what, error));
  return fn != nullptr;
}

// A library's table of functions for the run: ok when the library was opened and every
// function found, else error says why.
template <class Lib>
struct LoadedLibrary {
  Lib lib;
  bool ok = false;
  std::string error;

  // The table, or null with error set to why there is none.
  const Lib* orError(std::string& why) const {
    if (ok) return &lib;
    why = error;
    return nullptr;
  }
};

// The table of Lib, filled on the first call by load(LoadedLibrary<Lib>&) (which opens the
// library, binds its functions and sets ok); later calls answer at once.
template <class Lib, class Load>
const LoadedLibrary<Lib>& loadOnce(Load load) {
  static LoadedLibrary<Lib> l;
  static std::once_flag once;
  std::call_once(once, [&] { load(l); });
  return l;
}

}  // namespace veldo
