// Keeps the ALSA library's own error messages off standard error. Probing for sound devices on a
// machine without one makes ALSA print a score of "ALSA lib ..." lines; the program says in one
// line of its own that it plays no sound.
#pragma once

namespace toolkit::platform {

// Sets ALSA's error handler to one that drops the messages, when the ALSA library is on this
// machine; does nothing otherwise. Call it before the audio system starts; repeated calls are cheap.
void QuietAlsaErrors();

} // namespace toolkit::platform
