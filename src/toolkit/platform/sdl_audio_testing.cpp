// The audio system's test hooks on SDL2 audio.
#include <SDL.h>

#include "toolkit/platform/audio_testing.h"

namespace toolkit::platform {

bool AudioSystemIsRunning() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

std::string CurrentAudioDriverName()
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

} // namespace toolkit::platform
