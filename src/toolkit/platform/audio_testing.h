// What tests may ask of the audio system beyond its devices: whether it is running (a device is
// open or an AudioSystem is held) and which driver it runs on.
#pragma once

#include <string>

namespace toolkit::platform {

// True while the audio system is started by anyone.
bool AudioSystemIsRunning();
// The name of the driver in use ("disk", "dummy", "alsa" ...); empty while the system is stopped.
std::string CurrentAudioDriverName();

} // namespace toolkit::platform
