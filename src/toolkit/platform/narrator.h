// The narrator: speech for people who cannot see the screen, through the desktop's speech service
// (speech-dispatcher). Everything it is asked goes to a thread of its own, which decides whether to
// speak at all, loads the service's client library at run time and talks to the service, so the
// caller never waits and a machine without the service runs as if speech did not exist.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace toolkit::platform {

struct NarratorStart {
    // How the speech service lists this program, and the start of the one line said on stderr
    // when speech was wanted but cannot be had.
    std::string clientName;
    // Asked first, on the narrator's thread (it may wait for the desktop): false ends speech for
    // this run before anything is loaded. None: speech is wanted.
    std::function<bool()> wanted;
};

// Starts the narrator once; later calls do nothing. What was said before the start waits for it
// (at most a few dozen lines) and is spoken or dropped as `wanted` decides.
void StartNarrator(NarratorStart start);
// Speaks `text` (UTF-8) after what is being said, or, with `interrupt`, instead of it and of
// everything still waiting. Empty text says nothing (an interrupting one still cuts off).
void Say(std::string_view text, bool interrupt);
// Stops what is being said and drops what waits.
void CancelSpeech();
// The voice's language for what is said from now on: an ISO 639 code ("en", "ru").
void SetSpeechLanguage(std::string_view language);
// False once speech is known to be off for this run; true while it is on or still undecided.
bool NarratorMaySpeak();
// True once the narrator has connected and speaks.
bool NarratorSpeaks();
// Ends the narrator's thread and its connection (at exit; also done when the program ends).
void StopNarrator();

// A text the speech service accepts: valid UTF-8 (a byte that is not is dropped) without control
// characters other than line breaks and tabs, which become spaces; without spaces at either end.
std::string SpeakableText(std::string_view text);

} // namespace toolkit::platform
