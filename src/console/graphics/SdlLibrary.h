#pragma once
// The SDL2 library, loaded at run time when a window is first wanted (--window, or plots
// in a window from the terminal): a scripted or terminal run never pays for setting up
// SDL2 and the many libraries it brings. The program is built against SDL2's headers;
// the calls go through the pointers loaded here. WindowBackend.cpp names them as SDL does.

#include <SDL.h>

#include <string>

namespace veldo {

// clang-format off
#define VELDO_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice) \
  X(CreateRenderer) \
  X(CreateTexture) \
  X(CreateWindow) \
  X(Delay) \
  X(DestroyRenderer) \
  X(DestroyTexture) \
  X(DestroyWindow) \
  X(GetDesktopDisplayMode) \
  X(GetError) \
  X(GetRendererOutputSize) \
  X(InitSubSystem) \
  X(OpenAudioDevice) \
  X(PauseAudioDevice) \
  X(PollEvent) \
  X(PushEvent) \
  X(QueueAudio) \
  X(RenderClear) \
  X(RenderCopy) \
  X(RenderPresent) \
  X(RenderReadPixels) \
  X(SetHint) \
  X(SetRenderDrawColor) \
  X(SetWindowMinimumSize) \
  X(SetWindowSize) \
  X(StartTextInput) \
  X(UpdateTexture) \
  X(WaitEventTimeout) \
  X(WasInit)
// clang-format on

struct SdlLibrary {
#define VELDO_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  VELDO_SDL_FUNCTIONS(VELDO_SDL_POINTER)
#undef VELDO_SDL_POINTER
};

// Loads the library once (later calls answer at once); nullptr and the reason when it is
// not on this system or lacks a function.
const SdlLibrary* loadSdl(std::string& error);
// The library; it must have been loaded (a window is open).
const SdlLibrary& sdl();
// Whether the window front end can be used on this system (the library loads).
bool sdlAvailable();

}  // namespace veldo
