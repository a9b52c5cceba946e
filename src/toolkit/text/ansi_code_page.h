// The process's ANSI code page: the one code page text from outside (content files, their settings)
// is written in, set once at start; and the code page Windows would take for a locale.
#pragma once

#include <string>

namespace toolkit::text {

// 1252 until set. An unknown code page is refused (false) and leaves the setting as it was.
unsigned AnsiCodePage();
bool SetAnsiCodePage(unsigned page);

// The code page Windows uses for the language (and, for Chinese, the territory) of a POSIX locale
// name such as "ru_RU.UTF-8", "sr_RS@latin" or "zh_TW": 1251 for Cyrillic languages, 1250 for
// Central European ones, 1253 Greek, 1254 Turkish and Azeri, 1255 Hebrew, 1256 Arabic, Persian and
// Urdu, 1257 Baltic, 1258 Vietnamese, 874 Thai, 932 Japanese, 936 Chinese (China, Singapore), 950
// Chinese (Taiwan, Hong Kong, Macau), 949 Korean; 1252 for "C", "POSIX", empty and every other one.
unsigned CodePageOfLocale(const std::string& locale);

// The locale that decides the character set, as POSIX orders it: LC_ALL, else LC_CTYPE, else LANG
// (empty values count as unset); its code page and the variable it came from ("" when none is set).
struct LocaleCodePage {
    unsigned page = 1252;
    std::string variable;
    std::string locale;
};
LocaleCodePage CodePageOfEnvironment();

} // namespace toolkit::text
