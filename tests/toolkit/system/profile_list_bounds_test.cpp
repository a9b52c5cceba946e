// Key and section lists cut to a small buffer: every size from 0 up, with the list's names ending
// exactly at each byte, stays inside the buffer and ends in two zero bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/system/profile.h"

namespace {

constexpr char kGuard = '\x7E';
constexpr DWORD kSlack = 8;

// Reads the list into a buffer of `size` bytes followed by guard bytes; checks the guard and the
// closing zero and returns the buffer's bytes.
std::string ReadList(const char* section, DWORD size, const std::string& file)
{
    std::vector<char> buffer(size + kSlack, kGuard);
    const DWORD n = GetPrivateProfileString(section, nullptr, "", size ? buffer.data() : nullptr, size, file.c_str());
    for (DWORD i = size; i < size + kSlack; ++i)
        EXPECT_EQ(buffer[i], kGuard) << "byte " << i << " past a buffer of " << size << " was written";
    if (size >= 1) {
        EXPECT_LT(n, size);
        EXPECT_EQ(buffer[n], '\0') << size;
    } else {
        EXPECT_EQ(n, 0u);
    }
    return std::string(buffer.data(), size);
}

TEST(ProfileListBounds, EveryBufferSizeStaysInsideTheBuffer)
{
    fixtures::ScratchDir dir;
    const std::string file = dir / "list.txt";
    // Keys "abc" and "x": "abc\0" fills 4 bytes, so a 5-byte buffer has its first name ending one byte
    // before the last (the case that once wrote past the end).
    ASSERT_TRUE(fixtures::WriteTextFile(file, "[S]\nabc=1\nx=2\nlonger=3\n[T]\n[U]\n"));
    for (DWORD size = 0; size <= 24; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        ReadList("S", size, file);
        ReadList(nullptr, size, file);
    }
}

TEST(ProfileListBounds, ACutListKeepsWhatFitsAndEndsInTwoZeros)
{
    fixtures::ScratchDir dir;
    const std::string file = dir / "list.txt";
    ASSERT_TRUE(fixtures::WriteTextFile(file, "[S]\nabc=1\nx=2\n"));
    struct Case {
        DWORD size;
        std::string bytes;
    };
    for (const Case& c : std::vector<Case>{{5, std::string("abc\0\0", 5)},    // "x" has no room at all
                                           {6, std::string("abc\0\0\0", 6)},  // room for the zeros only
                                           {7, std::string("abc\0x\0\0", 7)}, // the whole list
                                           {4, std::string("ab\0\0", 4)},     // the first name cut
                                           {2, std::string("\0\0", 2)}}) {
        EXPECT_EQ(ReadList("S", c.size, file), c.bytes) << c.size;
    }
}

} // namespace

namespace {

// A key line without "=" has an empty value; reading it copies nothing (and never from a null pointer).
TEST(ProfileListBounds, AKeyWithoutEqualsSignReadsAsEmpty)
{
    fixtures::ScratchDir dir;
    const std::string file = dir / "list.txt";
    ASSERT_TRUE(fixtures::WriteTextFile(file, "[Wrenhollow]\nTitle\nTitleFontSize=20\n"));
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileString("Wrenhollow", "Title", "Moonweir", buffer, sizeof buffer, file.c_str()), 0u);
    EXPECT_STREQ(buffer, "");
}

} // namespace
