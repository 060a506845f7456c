// The few SDL functions the wave output uses, loaded from the SDL library when audio is first
// used. Linked at build time, SDL brings some thirty libraries with it that every start would
// load and relocate before the first window shows.
#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace {

const char* const kLibrary = "libSDL2-2.0.so.0";

struct Loaded {
  void* handle = nullptr;
  std::string error;
};

const Loaded& library() {
  static const Loaded loaded = [] {
    Loaded l;
    l.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) l.error = dlerror();
    return l;
  }();
  return loaded;
}

// The library's own function of the name, typed like ours; null without the library.
template <auto Ours>
auto real(const char* name) {
  void* handle = library().handle;
  return reinterpret_cast<decltype(Ours)>(handle ? dlsym(handle, name) : nullptr);
}

}  // namespace

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
  static const auto f = real<&SDL_InitSubSystem>("SDL_InitSubSystem");
  return f ? f(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags) {
  static const auto f = real<&SDL_QuitSubSystem>("SDL_QuitSubSystem");
  if (f) f(flags);
}

const char* SDL_GetError(void) {
  static const auto f = real<&SDL_GetError>("SDL_GetError");
  return f ? f() : library().error.c_str();
}

SDL_bool SDL_SetHint(const char* name, const char* value) {
  static const auto f = real<&SDL_SetHint>("SDL_SetHint");
  return f ? f(name, value) : SDL_FALSE;
}

int SDL_GetNumAudioDevices(int iscapture) {
  static const auto f = real<&SDL_GetNumAudioDevices>("SDL_GetNumAudioDevices");
  return f ? f(iscapture) : -1;
}

const char* SDL_GetAudioDeviceName(int index, int iscapture) {
  static const auto f = real<&SDL_GetAudioDeviceName>("SDL_GetAudioDeviceName");
  return f ? f(index, iscapture) : nullptr;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  static const auto f = real<&SDL_OpenAudioDevice>("SDL_OpenAudioDevice");
  return f ? f(device, iscapture, desired, obtained, allowed_changes) : 0;
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  static const auto f = real<&SDL_PauseAudioDevice>("SDL_PauseAudioDevice");
  if (f) f(dev, pause_on);
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
  static const auto f = real<&SDL_CloseAudioDevice>("SDL_CloseAudioDevice");
  if (f) f(dev);
}

}  // extern "C"
