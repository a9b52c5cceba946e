// The voice's language from the locale's name, and the order of the variables that name it.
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
        EXPECT_EQ(VoiceLanguage(), "pl");
    }
    {
        fixtures::ScopedEnv all("LC_ALL", "");
        fixtures::ScopedEnv messages("LC_MESSAGES", "ru_RU.UTF-8");
        fixtures::ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(VoiceLanguage(), "ru");
    }
    {
        fixtures::ScopedEnv all("LC_ALL", "");
        fixtures::ScopedEnv messages("LC_MESSAGES", "");
        fixtures::ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(VoiceLanguage(), "de");
    }
}

} // namespace
