// For tools that run a program's own code where nobody should hear it: sound devices opened from
// now on play into nothing.
#pragma once

namespace toolkit::platform {

// Devices opened after this call (the audio system starts anew with the first one) use a driver
// that plays nothing; a device open already keeps playing.
void MakeAudioSilent();

} // namespace toolkit::platform
