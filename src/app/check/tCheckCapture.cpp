// Catching the readers' reports while the content checker runs them.
#include "app/check/tCheckCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "toolkit/system/diag.h"

tCheckCapture::tCheckCapture()
{
    // The readers' trace lines are dropped: the report says what they found in its own words.
    toolkit::diag::SetDebugOutputSink([](const std::string&) {});
    toolkit::diag::SetMessageBoxSink([this](const std::string& text) { m_Caught.boxes.push_back(text); });
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        m_SavedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_SavedStderr >= 0)
            ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
}

tCheckCapture::~tCheckCapture()
{
    std::fflush(stderr);
    if (m_SavedStderr >= 0) {
        ::dup2(m_SavedStderr, STDERR_FILENO);
        ::close(m_SavedStderr);
    }
    toolkit::diag::SetDebugOutputSink(nullptr);
    toolkit::diag::SetMessageBoxSink(nullptr);
}

tCaught tCheckCapture::Take()
{
    tCaught caught;
    std::swap(caught, m_Caught);
    return caught;
}
