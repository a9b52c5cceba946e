// The voice's language from the locale's name, the order of the variables that name it, and the
// content's code page where it belongs to another market.
#include <gtest/gtest.h>

#include <string>

#include "app/VoiceLanguage.h"
#include "tests/fixtures/scoped_env.h"

namespace {

TEST(VoiceLanguage, TheLanguagePartOfALocaleName)
{
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"ru_RU.UTF-8", "ru"}, {"de_DE", "de"}, {"fr", "fr"},      {"sr_RS@latin", "sr"}, {"ast_ES.UTF-8", "ast"},
        {"EN_us", "en"},       {"C", "en"},     {"C.UTF-8", "en"}, {"POSIX", "en"},       {"", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(VoiceLanguage, LcAllThenLcMessagesThenLang)
{
    {
        fixtures::ScopedEnv all("LC_ALL", "pl_PL.UTF-8");
        fixtures::ScopedEnv messages("LC_MESSAGES", "ru_RU.UTF-8");
        fixtures::ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(VoiceLanguage(1250), "pl");
    }
    {
        fixtures::ScopedEnv all("LC_ALL", "");
        fixtures::ScopedEnv messages("LC_MESSAGES", "ru_RU.UTF-8");
        fixtures::ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(VoiceLanguage(1252), "ru");
    }
    {
        fixtures::ScopedEnv all("LC_ALL", "");
        fixtures::ScopedEnv messages("LC_MESSAGES", "");
        fixtures::ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(VoiceLanguage(1252), "de");
    }
}

TEST(VoiceLanguage, TheContentsCodePageWhereTheLocaleBelongsToAnotherMarket)
{
    const struct {
        const char* lang;
        unsigned page;
        const char* language;
    } cases[] = {
        {"en_US.UTF-8", 1251, "ru"}, // Russian content on an English desktop
        {"uk_UA.UTF-8", 1251, "uk"}, // the locale's own code page: its language is the better guess
        {"de_DE.UTF-8", 932, "ja"},   {"C", 1255, "he"},
        {"en_US.UTF-8", 950, "zh"},   {"fr_FR.UTF-8", 1252, "fr"}, // the same market
        {"fr_FR.UTF-8", 1250, "fr"},                               // a page of several languages says nothing
        {"ru_RU.UTF-8", 65001, "ru"},
    };
    fixtures::ScopedEnv all("LC_ALL", "");
    fixtures::ScopedEnv messages("LC_MESSAGES", "");
    for (const auto& c : cases) {
        fixtures::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(VoiceLanguage(c.page), c.language) << c.lang << " " << c.page;
    }
}

} // namespace
