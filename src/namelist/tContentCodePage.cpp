// The content's code page, chosen in the order the command line, the file and the locale give it.
#include "namelist/tContentCodePage.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "namelist/tTitleSettings.h"
#include "toolkit/system/path.h"
#include "toolkit/system/profile.h"
#include "toolkit/system/regular_file.h"
#include "toolkit/text/ansi_code_page.h"
#include "toolkit/text/code_page.h"

namespace {

// Zero means none was given. A nonzero page that IsKnownCodePage rejects is skipped as well, so an
// unknown --codepage falls through to the file and then the locale.
unsigned g_CommandLinePage = 0;
// The last choice, which both ChooseContentCodePage and ContentCodePageChoice return by reference.
// Until the first choice it holds a default-constructed tCodePageChoice.
tCodePageChoice g_Choice;

bool StartsWithByteOrderMark(const char* listFile)
{
    const toolkit::system::RegularFile file = toolkit::system::OpenRegularFile(toolkit::system::ToPosixPath(listFile));
    if (file.fd < 0)
        return false;
    char start[3] = {};
    ssize_t got = -1;
    // Reads at offset 0 and retries when a signal interrupts the read. A file shorter than three
    // bytes, or a failed read, counts as having no mark.
    do {
        got = ::pread(file.fd, start, sizeof start, 0);
    } while (got < 0 && errno == EINTR);
    ::close(file.fd);
    return got == 3 && std::string_view(start, 3) == "\xEF\xBB\xBF";
}

// The CodePage= value as a number, 0 when there is none, -1 when it is not a known code page.
long CodePageKey(const char* listFile, std::string& text)
{
    char value[64] = {};
    GetPrivateProfileString(kTitleSection, kCodePageKey, "", value, sizeof value, listFile);
    text = value;
    if (text.empty())
        return 0;
    unsigned page = 0;
    // The whole value must parse as one unsigned number. For example, "936" gives 936, but "936x"
    // stops early and "-1" fails to parse, so both give -1. A number IsKnownCodePage rejects also
    // gives -1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (error != std::errc() || end != text.data() + text.size() || !toolkit::text::IsKnownCodePage(page))
        return -1;
    return page;
}

} // namespace

void SetCommandLineCodePage(unsigned page) { g_CommandLinePage = page; }

const tCodePageChoice& ChooseContentCodePage(const char* listFile)
{
    tCodePageChoice choice;
    if (g_CommandLinePage != 0 && toolkit::text::IsKnownCodePage(g_CommandLinePage)) {
        choice.page = g_CommandLinePage;
        choice.reason = tCodePageReason::CommandLine;
        choice.detail = "--codepage " + std::to_string(g_CommandLinePage);
    } else if (StartsWithByteOrderMark(listFile)) {
        choice.page = toolkit::text::kUtf8CodePage;
        choice.reason = tCodePageReason::ByteOrderMark;
    } else {
        // The key's digits are ASCII in every code page: reading it before the choice is sound.
        std::string text;
        const long key = CodePageKey(listFile, text);
        if (key > 0) {
            choice.page = static_cast<unsigned>(key);
            choice.reason = tCodePageReason::ListKey;
            choice.detail = std::string(kCodePageKey) + "=" + text;
        } else {
            // An unusable key is kept in badKey so it can still be reported, while the locale
            // decides the page instead.
            if (key < 0)
                choice.badKey = text;
            const toolkit::text::LocaleCodePage locale = toolkit::text::CodePageOfEnvironment();
            choice.page = locale.page;
            choice.reason = tCodePageReason::Locale;
            if (!locale.variable.empty())
                choice.detail = locale.variable + "=" + locale.locale;
        }
    }
    // The process's ANSI code page is set on every call, whatever decided it, and then the choice
    // is stored.
    toolkit::text::SetAnsiCodePage(choice.page);
    g_Choice = choice;
    return g_Choice;
}

const tCodePageChoice& ContentCodePageChoice() { return g_Choice; }

std::string DescribeCodePageChoice(const tCodePageChoice& choice)
{
    // For example, page 932 from the locale with detail "LANG=ja_JP.UTF-8" gives the page's name
    // followed by ", from the locale (LANG=ja_JP.UTF-8)". Under Locale, an empty detail reads as
    // the default.
    std::string text = toolkit::text::CodePageName(choice.page);
    switch (choice.reason) {
    case tCodePageReason::CommandLine: text += ", from the command line (" + choice.detail + ")"; break;
    case tCodePageReason::ByteOrderMark: text += ", from the UTF-8 byte-order mark at the start of list.txt"; break;
    case tCodePageReason::ListKey: text += ", from list.txt's " + choice.detail; break;
    case tCodePageReason::Locale:
        text +=
            choice.detail.empty() ? ", the default (no locale is set)" : ", from the locale (" + choice.detail + ")";
        break;
    }
    return text;
}
