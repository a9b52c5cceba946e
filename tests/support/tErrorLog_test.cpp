// tErrorLog: the log path, the log file's content, the debug output and the error-code names.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/tAssume.h"
#include "support/tErrorLog.h"
#include "tests/support/support_test_util.h"
#include "toolkit/system/last_error.h"

namespace {

using support_test::SupportTest;

// Runs ComposeLogPath into a full-size buffer and returns what it holds; the buffer is filled with
// '#' first, so a path left without its terminating null would show up as stray characters instead
// of passing by chance.
std::string Composed(const char* tmp, const char* temp)
{
    char path[tErrorLog::kPathSize];
    std::memset(path, '#', sizeof path);
    tErrorLog::ComposeLogPath(path, sizeof path, tmp, temp);
    return path;
}

TEST(ErrorLogPath, FolderComesFromTmpThenTempThenTheCurrentFolder)
{
    struct Case {
        const char* tmp;
        const char* temp;
        const char* expected;
    };
    // A folder that ends in '/', '\\' or ':' gets "Errors.log" added directly, and any other
    // folder gets "/" first. TMP is used whenever it is set, even when empty, so {"", "/var/tmp"}
    // yields "/Errors.log". With neither variable set, the current folder "./" is used.
    const Case cases[] = {
        {"D:\\TEMP", nullptr, "D:\\TEMP/Errors.log"},
        {"D:\\", nullptr, "D:\\Errors.log"},
        {"E:", nullptr, "E:Errors.log"},
        {"/tmp/", nullptr, "/tmp/Errors.log"},
        {"", "/var/tmp", "/Errors.log"}, // an empty TMP still counts as set
        {nullptr, "/var/tmp", "/var/tmp/Errors.log"},
        {"/a", "/b", "/a/Errors.log"},
        {nullptr, nullptr, "./Errors.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Composed(c.tmp, c.temp), c.expected) << (c.tmp ? c.tmp : "(unset)");
}

// The full path holds at most kPathSize - 1 characters: 248 folder characters plus "/Errors.log"
// (11) make 259, and these cases pin that limit.
TEST(ErrorLogPath, LongFoldersAreCutSoThePathFits)
{
    const std::string fits(248, 'f');
    EXPECT_EQ(Composed(fits.c_str(), nullptr), fits + "/Errors.log");
    // This 249-character folder already ends in '/', so no separator is added: 249 + 10 = 259
    // characters, which still fits whole.
    const std::string fitsWithSeparator = std::string(248, 'f') + "/";
    EXPECT_EQ(Composed(fitsWithSeparator.c_str(), nullptr), fitsWithSeparator + "Errors.log");
    // A folder of 249, 250, 400 or 5000 characters is cut to its first 248, so "/" and
    // "Errors.log" still fit and the result is exactly 259 characters.
    for (std::size_t length : {249u, 250u, 400u, 5000u}) {
        const std::string folder(length, 'g');
        const std::string path = Composed(folder.c_str(), nullptr);
        EXPECT_EQ(path.size(), tErrorLog::kPathSize - 1) << length;
        EXPECT_EQ(path, std::string(248, 'g') + "/Errors.log") << length;
    }
}

TEST(ErrorLogPath, IsComposedAtStartFromTheEnvironment)
{
    const char* tmp = std::getenv("TMP");
    const char* temp = std::getenv("TEMP");
    // s_LogPath must equal what composing from the process's current TMP and TEMP gives, so this
    // holds only while neither variable has changed since start.
    EXPECT_EQ(std::string(tErrorLog::s_LogPath), Composed(tmp, temp));
}

class ErrorLog : public SupportTest {};

TEST_F(ErrorLog, EveryMessageReplacesTheFile)
{
    // LogPrintf echoes the text, without a line end, to the debug output and rewrites the log file
    // with the text plus "\n". The second message replaces the first instead of being appended.
    tErrorLog::LogPrintf("first %d", 1);
    EXPECT_EQ(LogText(), "first 1\n");
    tErrorLog::LogPrintf("second %s", "message");
    EXPECT_EQ(LogText(), "second message\n");
    EXPECT_EQ(m_DebugOutput, (std::vector<std::string>{"first 1", "second message"}));

    // The FALSE argument of LogWrite turns the echo off; the file is still replaced.
    tErrorLog::LogWrite("quiet", FALSE);
    EXPECT_EQ(LogText(), "quiet\n");
    EXPECT_EQ(m_DebugOutput.size(), 2u); // no echo asked for
}

TEST_F(ErrorLog, AssumptionFormatLeavesAnEmptyLastLine)
{
    // __LINE__ + 1 is the line of the ASSUME below, which the report must name.
    const int line = __LINE__ + 1;
    ASSUME(1 + 1 == 3);
    // The report's text already ends in "\n" and the log adds its own, hence two line ends; only
    // the file's base name appears, not its folders.
    const std::string expected =
        "Assumption '1 + 1 == 3' failed in file 'tErrorLog_test.cpp' line " + std::to_string(line) + "\n\n";
    EXPECT_EQ(LogText(), expected);
    ASSERT_EQ(m_DebugOutput.size(), 1u);
    // The echo is the file's content without the final line end that the log adds.
    EXPECT_EQ(m_DebugOutput[0], expected.substr(0, expected.size() - 1));

    // A check that holds reports nothing.
    std::filesystem::remove(LogPath());
    // The log file was removed just before, so this shows that a check that holds creates no file
    // at all.
    ASSUME(1 + 1 == 2);
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    EXPECT_EQ(m_DebugOutput.size(), 1u);
}

TEST_F(ErrorLog, LongMessagesAreCutToTheirBuffer)
{
    const std::string longText(1000, 'm');
    tErrorLog::LogPrintf("%s", longText.c_str());
    // The formatted message is cut to 255 characters before the line end is added.
    EXPECT_EQ(LogText(), std::string(255, 'm') + "\n");
}

// Forwards its variable arguments as a va_list. A size of 0 picks the LogFormat overload without a
// size argument; any other size picks the one that bounds the buffer.
void CallLogFormat(char* buffer, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (size == 0)
        tErrorLog::LogFormat(buffer, format, args);
    else
        tErrorLog::LogFormat(buffer, size, format, args);
    va_end(args);
}

void CallLogLastError(char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    tErrorLog::LogLastError(buffer, format, args);
    va_end(args);
}

TEST_F(ErrorLog, LogFormatAddsALineEndAndDoesNotEcho)
{
    char buffer[tErrorLog::kCallerBufferSize];
    // The buffer receives the message with "\n" added, and the log then adds its own line end to
    // that, giving two.
    CallLogFormat(buffer, 0, "value %d", 7);
    EXPECT_STREQ(buffer, "value 7\n");
    EXPECT_EQ(LogText(), "value 7\n\n");
    EXPECT_TRUE(m_DebugOutput.empty());

    // A small buffer gets the message cut and still ends in the line end.
    char small[8];
    std::memset(small, '#', sizeof small);
    // With 8 bytes, 6 characters, "\n" and the null fill the buffer exactly, so "abcdefghijkl"
    // becomes "abcdef\n".
    CallLogFormat(small, sizeof small, "%s", "abcdefghijkl");
    EXPECT_STREQ(small, "abcdef\n");
    EXPECT_EQ(LogText(), "abcdef\n\n");
}

TEST_F(ErrorLog, LogLastErrorNamesTheLastError)
{
    struct Case {
        DWORD error;
        const char* tail;
    };
    // The tail names the code, then gives its upper 16 bits with the top bit dropped and its lower
    // 16 bits. For example, 0x8007000E gives 7 and 14, and 0x12345678 gives 4660 and 22136. A code
    // without a row is named "<unknown>".
    const Case cases[] = {
        {2, "(ERROR_FILE_NOT_FOUND/0/2)\n"},
        {0x8007000E, "(E_OUTOFMEMORY/7/14)\n"},
        {0x80040154, "(REGDB_E_CLASSNOTREG/4/340)\n"},
        {0x12345678, "(<unknown>/4660/22136)\n"},
    };
    for (const Case& c : cases) {
        char buffer[tErrorLog::kCallerBufferSize];
        SetLastError(c.error);
        CallLogLastError(buffer, "Cannot open %s", "list.txt");
        const std::string expected = std::string("Cannot open list.txt\n") + c.tail;
        EXPECT_EQ(std::string(buffer), expected);
        EXPECT_EQ(LogText(), expected + "\n");
    }
    EXPECT_TRUE(m_DebugOutput.empty());

    // The caller's message is cut at 99 characters.
    const std::string longText(500, 'q');
    char buffer[tErrorLog::kCallerBufferSize];
    SetLastError(2);
    CallLogLastError(buffer, "%s", longText.c_str());
    // 99 characters of the caller's text stay, followed by the line end and the tail.
    EXPECT_EQ(std::string(buffer), std::string(99, 'q') + "\n(ERROR_FILE_NOT_FOUND/0/2)\n");
}

TEST(ErrorNames, LookUpUsesTheMaskAndTheFirstMatch)
{
    struct Case {
        DWORD code;
        const char* name;
    };
    // Lookup compares codes with the top bit cleared and takes the first row that matches. For
    // example, 0x80000001 becomes 1 and finds ERROR_INVALID_FUNCTION before the E_NOTIMPL row that
    // holds 0x80000001 itself. 0 has no row, and 35 and 0xFFFFFFFF match none.
    const Case cases[] = {
        {0, "<unknown>"},
        {2, "ERROR_FILE_NOT_FOUND"},
        {0x80000002, "ERROR_FILE_NOT_FOUND"},
        {1, "ERROR_INVALID_FUNCTION"},
        {0x80000001, "ERROR_INVALID_FUNCTION"},
        {9, "ERROR_INVALID_BLOCK"},
        {0x80000009, "ERROR_INVALID_BLOCK"},
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x80070057, "E_INVALIDARG"},
        {0x80004005, "E_FAIL"},
        {0x8000FFFF, "E_UNEXPECTED"},
        {0x00040000, "OLE_E_FIRST"},
        {0x80040000, "OLE_E_FIRST"},
        {0x80040110, "CLASSFACTORY_E_FIRST"},
        {0x000401E7, "MK_E_INTERMEDIATEINTERFACENOTSUPPORTED"},
        {1751, "EPT_S_INVALID_ENTRY"},
        {1722, "RPC_S_SERVER_UNAVAILABLE"},
        {4006, "ERROR_RPL_NOT_ALLOWED"},
        {0x80030002, "STG_E_FILENOTFOUND"},
        {0x00030200, "STG_S_CONVERTED"},
        {0x8001FFFF, "RPC_E_UNEXPECTED"},
        {0x80020009, "DISP_E_EXCEPTION"},
        {0x80029C84, "TYPE_E_CIRCULARTYPE"},
        {35, "<unknown>"},
        {0xFFFFFFFF, "<unknown>"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(tErrorLog::GetErrorName(c.code), c.name) << std::hex << c.code;
}

} // namespace
