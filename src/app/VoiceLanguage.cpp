// The voice's language: the locale's, unless the content was written in another market's code page.
#include "app/VoiceLanguage.h"

#include <cctype>
#include <cstdlib>

#include "toolkit/text/ansi_code_page.h"

std::string LanguageOfLocale(const std::string& locale)
{
    std::string language;
    for (const char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // ISO 639 codes have two or three letters; "C" and "POSIX" are no language.
    if (language.size() < 2 || language.size() > 3)
        return "en";
    return language;
}

std::string LanguageOfCodePage(unsigned page)
{
    // Only the pages one language dominates: 1250 and 1257 serve several languages alike, and
    // 1252 and UTF-8 every one.
    switch (page) {
    case 874: return "th";
    case 932: return "ja";
    case 936: return "zh";
    case 949: return "ko";
    case 950: return "zh";
    case 1251: return "ru";
    case 1253: return "el";
    case 1254: return "tr";
    case 1255: return "he";
    case 1256: return "ar";
    case 1258: return "vi";
    default: return "";
    }
}

std::string VoiceLanguage(unsigned contentCodePage)
{
    // The order in which the C library picks the messages' locale.
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    // A locale whose own code page is the content's knows the language best (Ukrainian, not
    // Russian, for 1251 under uk_UA); content made for another market is read in its language.
    if (toolkit::text::CodePageOfLocale(locale) != contentCodePage)
        if (std::string language = LanguageOfCodePage(contentCodePage); !language.empty())
            return language;
    return LanguageOfLocale(locale);
}

std::string VoiceLanguage() { return VoiceLanguage(toolkit::text::AnsiCodePage()); }
