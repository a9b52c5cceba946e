// Silent sound output: SDL's dummy audio driver, which takes samples at the device's pace and
// plays nothing.
#include "toolkit/platform/silent_audio.h"

#include <SDL.h>

namespace toolkit::platform {

void MakeAudioSilent() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

} // namespace toolkit::platform
