// The code page Windows takes for a locale, the order of the locale variables, and the process-wide
// setting.
#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/scoped_env.h"
#include "toolkit/text/ansi_code_page.h"

namespace {

// One locale string and the code page that CodePageOfLocale is expected to return for it.
struct LocaleCase {
    const char* locale;
    unsigned page;
};

// Codeset suffixes do not change the page in these cases: ja_JP.UTF-8 and ja_JP.eucJP both give
// 932. An @ modifier can change it: "sr_RS" gives 1251 but "sr_RS@latin" gives 1250. "C",
// "C.UTF-8", "POSIX" and the empty locale all expect 1252.
const LocaleCase kLocaleCases[] = {
    {"ru_RU.UTF-8", 1251},
    {"uk_UA.UTF-8", 1251},
    {"bg_BG", 1251},
    {"sr_RS", 1251},
    {"sr_RS@latin", 1250},
    {"pl_PL.UTF-8", 1250},
    {"cs_CZ.ISO-8859-2", 1250},
    {"hu_HU", 1250},
    {"el_GR.UTF-8", 1253},
    {"tr_TR.UTF-8", 1254},
    {"az_AZ", 1254},
    {"uz_UZ@cyrillic", 1251},
    {"he_IL.UTF-8", 1255},
    {"ar_EG.UTF-8", 1256},
    {"fa_IR", 1256},
    {"ur_PK", 1256},
    {"lt_LT.UTF-8", 1257},
    {"lv_LV", 1257},
    {"et_EE", 1257},
    {"vi_VN", 1258},
    {"th_TH.UTF-8", 874},
    {"ja_JP.UTF-8", 932},
    {"ja_JP.eucJP", 932},
    {"zh_CN.UTF-8", 936},
    {"zh_SG", 936},
    {"zh_TW.UTF-8", 950},
    {"zh_HK.UTF-8", 950},
    {"zh_MO", 950},
    {"ko_KR.UTF-8", 949},
    {"en_US.UTF-8", 1252},
    {"de_DE@euro", 1252},
    {"fr_FR", 1252},
    {"C", 1252},
    {"C.UTF-8", 1252},
    {"POSIX", 1252},
    {"", 1252},
};

TEST(AnsiCodePage, LocaleGivesTheCodePageWindowsUses)
{
    // The locale is streamed into each failure message, so a mismatch names the case.
    for (const LocaleCase& c : kLocaleCases)
        EXPECT_EQ(toolkit::text::CodePageOfLocale(c.locale), c.page) << c.locale;
}

TEST(AnsiCodePage, LcAllThenLcCtypeThenLang)
{
    {
        // Each block sets all three variables through ScopedEnv objects that live only until its
        // closing brace. With all three set, LC_ALL wins, and the result also reports which
        // variable and which locale string decided.
        fixtures::ScopedEnv all("LC_ALL", "ja_JP.UTF-8"), ctype("LC_CTYPE", "ru_RU.UTF-8"), lang("LANG", "el_GR.UTF-8");
        const auto found = toolkit::text::CodePageOfEnvironment();
        EXPECT_EQ(found.page, 932u);
        EXPECT_EQ(found.variable, "LC_ALL");
        EXPECT_EQ(found.locale, "ja_JP.UTF-8");
    }
    {
        // An empty LC_ALL counts as not set, so LC_CTYPE decides and gives 1251 rather than
        // LC_ALL's or LANG's page.
        fixtures::ScopedEnv all("LC_ALL", ""), ctype("LC_CTYPE", "ru_RU.UTF-8"), lang("LANG", "el_GR.UTF-8");
        EXPECT_EQ(toolkit::text::CodePageOfEnvironment().page, 1251u);
    }
    {
        // With LC_ALL and LC_CTYPE given as nullptr, only LANG is left to decide.
        fixtures::ScopedEnv all("LC_ALL", nullptr), ctype("LC_CTYPE", nullptr), lang("LANG", "el_GR.UTF-8");
        EXPECT_EQ(toolkit::text::CodePageOfEnvironment().variable, "LANG");
        EXPECT_EQ(toolkit::text::CodePageOfEnvironment().page, 1253u);
    }
    {
        // With none of the three, the page falls back to 1252 and no variable is named.
        fixtures::ScopedEnv all("LC_ALL", nullptr), ctype("LC_CTYPE", nullptr), lang("LANG", nullptr);
        EXPECT_EQ(toolkit::text::CodePageOfEnvironment().page, 1252u);
        EXPECT_EQ(toolkit::text::CodePageOfEnvironment().variable, "");
    }
}

TEST(AnsiCodePage, SettingTakesOnlyKnownPages)
{
    // The setting is process-wide, so the page in force is saved here and put back at the end for
    // the tests that run after this one.
    const unsigned before = toolkit::text::AnsiCodePage();
    EXPECT_TRUE(toolkit::text::SetAnsiCodePage(932));
    EXPECT_EQ(toolkit::text::AnsiCodePage(), 932u);
    // 437 is not a page SetAnsiCodePage accepts, so it returns false and the 932 set just before
    // stays in force.
    EXPECT_FALSE(toolkit::text::SetAnsiCodePage(437));
    EXPECT_EQ(toolkit::text::AnsiCodePage(), 932u);
    toolkit::text::SetAnsiCodePage(before);
}

} // namespace
