// What the menu says aloud, for people who cannot see it, and how much it moves. Speech is on with
// --speak or while the desktop's screen reader runs; the list glides unless --no-glide is given or
// the desktop asks for less animation. Everything said is in the content's own words; the few
// words of the program's own are the buttons' names and how to go on from the intro picture.
#pragma once

#include "toolkit/base/cstring.h"

struct tMenuAccessChoices {
    bool speak = false;   // --speak: speak whatever the desktop says
    bool noGlide = false; // --no-glide: the list goes to its selection at once
};

// The command line's choices, set before the main window is made.
void SetMenuAccessChoices(const tMenuAccessChoices& choices);

// Asks the desktop (on the narrator's thread) and starts speech when it is wanted. Called once the
// first picture is on view, so the start is not slowed by loading or asking anything.
void StartMenuVoice();
// Whether speech is on now (it is off until the narrator has connected).
bool MenuSpeaks();
// Whether the list glides: not with --no-glide, nor once the desktop has said it wants less motion.
bool MenuGlides();

// The spoken moments. Each one said first cuts off what was being said.
void SayIntroPicture(const CString& title);
void SayMenuShown(const CString& title);
void SaySelectedName(const CString& name, bool interrupt);
// The rested entry's Info and the word of the button it shows ("R": Run, else Install).
void SaySelectionRested(const char* info, char buttonKind);
void SayButtonName(const char* name);

// The buttons' names as they are said.
inline constexpr const char* kQuitWord = "Quit";
inline constexpr const char* kInstallWord = "Install";
inline constexpr const char* kRunWord = "Run";
// How the intro picture is left, as it is said.
inline constexpr const char* kIntroGoOnWords = "Press Enter or click to go on.";
