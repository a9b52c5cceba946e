// The process-wide code page and the locale's code page.
#include "toolkit/text/ansi_code_page.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "toolkit/text/code_page.h"

namespace toolkit::text {
namespace {

std::atomic<unsigned> g_AnsiCodePage{kWesternCodePage};

struct LanguagePage {
    const char* language;
    unsigned page;
};

// Languages by their ISO 639 code, with the code page Windows gives the locales of each.
constexpr LanguagePage kLanguagePages[] = {
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"sr", 1251},  {"kk", 1251}, {"ky", 1251},
    {"tt", 1251}, {"mn", 1251}, {"tg", 1251}, {"ba", 1251}, {"cv", 1251}, {"sah", 1251}, {"pl", 1250}, {"cs", 1250},
    {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250}, {"sq", 1250},  {"bs", 1250}, {"tk", 1250},
    {"el", 1253}, {"tr", 1254}, {"az", 1254}, {"uz", 1254}, {"he", 1255}, {"iw", 1255},  {"ar", 1256}, {"fa", 1256},
    {"ur", 1256}, {"lt", 1257}, {"lv", 1257}, {"et", 1257}, {"vi", 1258}, {"th", 874},   {"ja", 932},  {"ko", 949},
};

} // namespace

unsigned AnsiCodePage() { return g_AnsiCodePage.load(std::memory_order_relaxed); }

bool SetAnsiCodePage(unsigned page)
{
    if (!IsKnownCodePage(page))
        return false;
    g_AnsiCodePage.store(page, std::memory_order_relaxed);
    return true;
}

// The language runs up to the first '_', '.' or '@', or is the whole name if none occurs. The
// territory follows '_' up to '.' or '@', and the modifier is everything after '@'. For
// "sr_RS@latin" that gives "sr", "RS" and "latin", so the result is 1250.
unsigned CodePageOfLocale(const std::string& locale)
{
    // language[_territory][.codeset][@modifier]
    const std::string_view name(locale);
    const std::size_t languageEnd = name.find_first_of("_.@");
    const std::string_view language = name.substr(0, languageEnd);
    std::string_view territory;
    if (languageEnd != std::string_view::npos && name[languageEnd] == '_') {
        const std::size_t territoryEnd = name.find_first_of(".@", languageEnd + 1);
        territory =
            name.substr(languageEnd + 1, territoryEnd == std::string_view::npos ? std::string_view::npos
                                                                                : territoryEnd - languageEnd - 1);
    }
    const std::size_t at = name.find('@');
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : name.substr(at + 1);

    // Chinese without a territory, or with any other one such as "CN", takes 936.
    if (language == "zh")
        return territory == "TW" || territory == "HK" || territory == "MO" ? 950 : 936;
    // Serbian and Uzbek are written in Latin or Cyrillic letters; the modifier says which.
    if (language == "sr")
        return modifier == "latin" ? 1250 : 1251;
    // Only an explicit "cyrillic" modifier changes these two; otherwise the table below gives
    // 1254.
    if ((language == "uz" || language == "az") && modifier == "cyrillic")
        return 1251;
    // The match is exact and case-sensitive, so "RU", "en", "C", "POSIX" and an empty name all
    // fall through to 1252.
    for (const LanguagePage& entry : kLanguagePages) {
        if (language == entry.language)
            return entry.page;
    }
    return kWesternCodePage;
}

LocaleCodePage CodePageOfEnvironment()
{
    LocaleCodePage result;
    // The first variable that is set and non-empty wins. If none is, the result keeps its
    // defaults: page 1252 and empty variable and locale.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            result.variable = variable;
            result.locale = value;
            result.page = CodePageOfLocale(value);
            break;
        }
    }
    return result;
}

} // namespace toolkit::text
