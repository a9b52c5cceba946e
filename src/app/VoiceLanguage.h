// The language the menu's voice speaks: the one the content is written in, as far as the program
// can tell.
#pragma once

#include <string>

// An ISO 639 code for speech-dispatcher ("en", "ru"), taken from the user's locale ($LC_ALL, else
// $LC_MESSAGES, else $LANG); "en" for the C locale or none.
std::string VoiceLanguage();
// The language part of a locale name: "ru" for "ru_RU.UTF-8", "sr" for "sr_RS@latin"; "en" for
// "C", "POSIX" and an empty name.
std::string LanguageOfLocale(const std::string& locale);
