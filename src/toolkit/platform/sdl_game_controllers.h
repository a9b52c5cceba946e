// Game controllers on SDL's game controller API: every controller SDL has a mapping for (its own
// database, plus SDL_GAMECONTROLLERCONFIG for others) is opened when it is plugged in, before or
// while the program runs, and its buttons and left stick become the display's events. SDL is told
// not to read the controllers on its own, which would turn every wait for an event into polling
// once a millisecond; the display reads them at its own pace instead (PollGameControllers).
// Used by the SDL display only.
#pragma once

#include <SDL.h>

#include "toolkit/platform/display.h"

namespace toolkit::platform {

// Starts SDL's game controller subsystem (after the video one), once; false when it cannot start,
// and the program runs without controllers. It takes some 15 ms (SDL reads its mapping database
// and looks for devices), so the display does it at its first wait with nothing to do, after the
// first picture is on the screen.
bool StartGameControllers();
// Closes every controller (before SDL ends).
void StopGameControllers();
// Reads the controllers' state now: their changes, plugs and unplugs become SDL events.
void PollGameControllers();
// How long a wait for events may last before the controllers must be read again, in
// milliseconds: short while one is open, so that a press is seen at once; longer while none is,
// only to notice one being plugged in.
int GameControllerPollPeriod();
// Turns SDL's controller events into the display's (a plug is acted on here and gives an event
// of kind None); false for an event that is not a controller's.
bool TranslateGameControllerEvent(const SDL_Event& e, Event* out);

} // namespace toolkit::platform
