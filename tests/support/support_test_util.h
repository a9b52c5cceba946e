// Shared set-up of the support tests: a private registry database and log file per test, and a
// capture of the debug output.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tErrorLog.h"
#include "tests/toolkit/system/registry_test_util.h"
#include "toolkit/system/diag.h"

namespace support_test {

using registry_test::ReadFile;
using registry_test::ScopedEnv;
using registry_test::TempDir;

class SupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedLogPath = tErrorLog::s_LogPath;
        tErrorLog::ComposeLogPath(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, m_Dir.path().c_str(), nullptr);
        toolkit::diag::SetDebugOutputSink([this](const std::string& text) { m_DebugOutput.push_back(text); });
    }
    void TearDown() override
    {
        toolkit::diag::SetDebugOutputSink(nullptr);
        std::snprintf(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, "%s", m_SavedLogPath.c_str());
    }
    std::string LogPath() const { return m_Dir / "Errors.log"; }
    std::string LogText() const { return ReadFile(LogPath()); }

    TempDir m_Dir;
    std::string m_DbPath = m_Dir / "registry.sqlite";
    ScopedEnv m_Env{"VESTIBULE_REGISTRY", m_DbPath.c_str()};
    std::vector<std::string> m_DebugOutput;

private:
    std::string m_SavedLogPath;
};

} // namespace support_test
