// The menu's voice: when speech starts and what each moment says.
#include "app/MenuVoice.h"

#include <atomic>

#include "app/VoiceLanguage.h"
#include "toolkit/platform/narrator.h"
#include "toolkit/platform/session_bus.h"

namespace {

tMenuAccessChoices g_Choices;
// Set from the narrator's thread once the desktop has said it wants less animation.
std::atomic<bool> g_DesktopWantsLessMotion{false};

void SayText(const CString& text, bool interrupt) { toolkit::platform::Say(static_cast<const char*>(text), interrupt); }

} // namespace

void SetMenuAccessChoices(const tMenuAccessChoices& choices)
{
    g_Choices = choices;
    // Queued ahead of everything said: the intro picture speaks before speech has started.
    toolkit::platform::SetSpeechLanguage(VoiceLanguage());
}

void StartMenuVoice()
{
    const tMenuAccessChoices choices = g_Choices;
    toolkit::platform::StartNarrator({"vestibule", [choices] {
                                          // The desktop's wish for less motion is asked here too: the
                                          // answer may take the bus a moment, and the list glides
                                          // meanwhile.
                                          if (!choices.noGlide && toolkit::platform::AnimationsEnabled() == false)
                                              g_DesktopWantsLessMotion = true;
                                          return choices.speak ||
                                                 toolkit::platform::ScreenReaderEnabled().value_or(false);
                                      }});
}

bool MenuSpeaks() { return toolkit::platform::NarratorSpeaks(); }

bool MenuGlides() { return !g_Choices.noGlide && !g_DesktopWantsLessMotion.load(std::memory_order_relaxed); }

void SayIntroPicture(const CString& title)
{
    SayText(title, true);
    SayText(kIntroGoOnWords, false);
}

void SayMenuShown(const CString& title) { SayText(title, true); }

void SaySelectedName(const CString& name, bool interrupt) { SayText(name, interrupt); }

void SaySelectionRested(const char* info, char buttonKind)
{
    toolkit::platform::Say(info, false);
    toolkit::platform::Say(buttonKind == 'R' ? kRunWord : kInstallWord, false);
}

void SayButtonName(const char* name) { toolkit::platform::Say(name, true); }
