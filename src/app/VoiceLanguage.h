// The language the menu's voice speaks: the one the content is written in, as far as the program
// can tell.
#pragma once

#include <string>

// An ISO 639 code for speech-dispatcher ("en", "ru"): the user's locale's ($LC_ALL, else
// $LC_MESSAGES, else $LANG; "en" for the C locale or none), unless the content's code page belongs
// to another market and names one language (1251 content under an English locale: "ru").
std::string VoiceLanguage(unsigned contentCodePage);
// The same for the process's ANSI code page, the one the content is read in.
std::string VoiceLanguage();
// The language part of a locale name: "ru" for "ru_RU.UTF-8", "sr" for "sr_RS@latin"; "en" for
// "C", "POSIX" and an empty name.
std::string LanguageOfLocale(const std::string& locale);
// The one language a code page's content is written in ("ja" for 932); empty for the pages that
// serve several (1250, 1252, 1257, UTF-8).
std::string LanguageOfCodePage(unsigned page);
