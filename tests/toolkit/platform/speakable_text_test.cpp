// What the narrator hands the speech service: valid UTF-8 only, control characters gone or spaces,
// nothing blank at the ends.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/platform/narrator.h"

namespace {

// One row per input: what names the row in the failure message, given is the raw bytes handed in,
// and spoken is the exact string expected back.
struct TextCase {
    const char* what;
    std::string given;
    std::string spoken;
};

// The expectations are byte for byte, so a refused sequence must vanish with no replacement
// character and its neighbours join, while each line break or tab byte becomes one space, so a CR
// LF pair gives two.
TEST(SpeakableText, KeepsValidTextAndDropsWhatTheServiceWouldRefuse)
{
    const TextCase cases[] = {
        {"ASCII", "Run the game", "Run the game"},
        {"Cyrillic and CJK", "\xD0\x9F\xD1\x80\xD0\xB8 \xE6\x97\xA5", "\xD0\x9F\xD1\x80\xD0\xB8 \xE6\x97\xA5"},
        {"a four-byte character", "a\xF0\x9F\x98\x80z", "a\xF0\x9F\x98\x80z"},
        {"line breaks and tabs become spaces", "one\r\ntwo\tthree", "one  two three"},
        {"spaces and line breaks at the ends go", " Failed to open file x.bmp\n", "Failed to open file x.bmp"},
        {"only spaces: nothing", " \r\n ", ""},
        {"other control characters go",
         std::string("a\x01"
                     "b\x7F"
                     "c"),
         "abc"},
        {"a lone Windows-1252 byte goes", "caf\xE9 cr\xE8me", "caf crme"},
        {"a cut sequence at the end goes", "ab\xE6\x97", "ab"},
        {"an overlong form goes", "x\xC0\xAFy", "xy"},
        {"a surrogate goes", "x\xED\xA0\x80y", "xy"},
        {"beyond U+10FFFF goes", "x\xF4\x90\x80\x80y", "xy"},
        {"a stray continuation byte goes", "x\x80y", "xy"},
    };
    // The row's name goes into the failure message, so a failing row is found without reading its
    // bytes.
    for (const TextCase& c : cases)
        EXPECT_EQ(toolkit::platform::SpeakableText(c.given), c.spoken) << c.what;
}

} // namespace
