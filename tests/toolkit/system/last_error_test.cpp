// The last error, the mapping of operating-system errors to the platform's codes, and the
// environment variables.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "tests/fixtures/scoped_env.h"
#include "toolkit/system/environment.h"
#include "toolkit/system/last_error.h"

namespace {

TEST(LastError, OperatingSystemErrorsMapToThePlatformCodes)
{
    // Several errno values can share one code (EACCES and EPERM both give access denied), and 0
    // gives ERROR_SUCCESS.
    struct Case {
        int errnoValue;
        DWORD expected;
    };
    const Case cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EBADF, ERROR_INVALID_HANDLE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EROFS, ERROR_WRITE_PROTECT},
        {EEXIST, ERROR_FILE_EXISTS},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ENOSPC, ERROR_DISK_FULL},
        {EPIPE, ERROR_BROKEN_PIPE},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EBUSY, ERROR_BUSY},
        {EIO, ERROR_IO_DEVICE},
        {ENOEXEC, ERROR_BAD_EXE_FORMAT},
        {EDOM, ERROR_GEN_FAILURE}, // no fitting code
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::system::ErrorFromErrno(c.errnoValue), c.expected) << "errno " << c.errnoValue;
}

TEST(LastError, IsKeptPerThreadAndSetFromFailedCalls)
{
    SetLastError(0);
    // The failed fopen leaves errno at ENOENT, which SetLastErrorFromErrno both stores and returns
    // as ERROR_FILE_NOT_FOUND.
    ASSERT_EQ(std::fopen("/no/such/file", "rb"), nullptr);
    EXPECT_EQ(toolkit::system::SetLastErrorFromErrno(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // It starts at 1, so the check against 0 fails unless the thread ran; the new thread does not
    // see this thread's code, and its own SetLastError does not change this one's.
    DWORD seenByOtherThread = 1;
    std::thread other([&] {
        seenByOtherThread = GetLastError();
        SetLastError(ERROR_ACCESS_DENIED);
    });
    other.join();
    EXPECT_EQ(seenByOtherThread, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Environment, VariablesWithThePlatformsConventions)
{
    fixtures::ScopedEnv set("VESTIBULE_TEST_VAR", "C:\\Temp");
    fixtures::ScopedEnv empty("VESTIBULE_TEST_EMPTY", "");
    // A null value makes the variable absent rather than empty.
    fixtures::ScopedEnv unset("VESTIBULE_TEST_UNSET", nullptr);

    char buffer[16] = "untouched";
    // When the value fits, the count excludes the terminator: C:\Temp is 7 characters, the
    // backslash being one.
    EXPECT_EQ(GetEnvironmentVariable("VESTIBULE_TEST_VAR", buffer, sizeof buffer), 7u);
    EXPECT_STREQ(buffer, "C:\\Temp");

    char small[4] = "abc";
    // 7 characters plus the terminator gives 8.
    EXPECT_EQ(GetEnvironmentVariable("VESTIBULE_TEST_VAR", small, sizeof small), 8u); // size needed with the null
    EXPECT_STREQ(small, "abc");

    // An empty value and a missing one both return 0; only GetLastError tells them apart.
    EXPECT_EQ(GetEnvironmentVariable("VESTIBULE_TEST_EMPTY", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_STREQ(buffer, "");

    EXPECT_EQ(GetEnvironmentVariable("VESTIBULE_TEST_UNSET", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));

    EXPECT_TRUE(SetEnvironmentVariable("VESTIBULE_TEST_UNSET", "x"));
    EXPECT_EQ(GetEnvironmentVariable("VESTIBULE_TEST_UNSET", buffer, sizeof buffer), 1u);
    // Setting to nullptr removes the variable again.
    EXPECT_TRUE(SetEnvironmentVariable("VESTIBULE_TEST_UNSET", nullptr));
    EXPECT_EQ(GetEnvironmentVariable("VESTIBULE_TEST_UNSET", buffer, sizeof buffer), 0u);
    // A name containing '=' is refused.
    EXPECT_FALSE(SetEnvironmentVariable("BAD=NAME", "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
