// The voice's language from the locale.
#include "app/VoiceLanguage.h"

#include <cctype>
#include <cstdlib>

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

std::string VoiceLanguage()
{
    // The order in which the C library picks the messages' locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return LanguageOfLocale(value);
    return "en";
}
