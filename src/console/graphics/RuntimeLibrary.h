#pragma once
// Libraries that only some front ends need (the window's SDL2, the terminal's Chafa) are
// opened at run time, so that a scripted run never loads them: the common steps of that.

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

}  // namespace veldo
