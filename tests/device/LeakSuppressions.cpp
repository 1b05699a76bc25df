// The desktop libraries under the window tests (X11, D-Bus, SDL's drivers) keep some
// memory for the life of the process; the leak checker of the sanitizer build is told so.
// Leaks in VELDO's own code are still reported.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libX11-xcb.so\n"
         "leak:libxcb.so\n"
         "leak:libSDL2-2.0.so\n"
         "leak:libasound.so\n"
         "leak:libpulse.so\n"
         "leak:libpulsecommon\n";
}
