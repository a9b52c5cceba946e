// Shared set-up of the support tests: a private registry database and log file per test, and a
// capture of the debug output.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tErrorLog.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/text_file.h"
#include "toolkit/system/diag.h"

namespace support_test {

using fixtures::ScopedEnv;
using fixtures::ScratchDir;

// Each test gets its own scratch folder. SetUp saves tErrorLog's log path and fallback paths,
// points both into that folder and captures debug output. TearDown clears the sink and copies the
// saved paths back.
class SupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedLogPath = tErrorLog::s_LogPath;
        // Saved before ComposeLogPath overwrites them, so TearDown can put them back.
        std::memcpy(m_SavedFallbackPaths, tErrorLog::s_FallbackLogPaths, sizeof m_SavedFallbackPaths);
        tErrorLog::ComposeLogPath(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, m_Dir.Path().c_str(), nullptr);
        // Both temporary folders in the scratch folder: no test writes to the machine's own.
        std::filesystem::create_directory(m_Dir / "tmpdir");
        std::filesystem::create_directory(m_Dir / "tmp");
        // Both fallback folders must exist before this call; tmpdir/Errors.log is what
        // FallbackText reads.
        tErrorLog::ComposeFallbackLogPaths(tErrorLog::s_FallbackLogPaths, (m_Dir / "tmpdir").c_str(),
                                           (m_Dir / "tmp").c_str(), geteuid());
        toolkit::diag::SetDebugOutputSink([this](const std::string& text) { m_DebugOutput.push_back(text); });
    }
    void TearDown() override
    {
        toolkit::diag::SetDebugOutputSink(nullptr);
        // "%s" copies the saved path back, cut at the buffer size and always NUL-terminated.
        std::snprintf(tErrorLog::s_LogPath, sizeof tErrorLog::s_LogPath, "%s", m_SavedLogPath.c_str());
        std::memcpy(tErrorLog::s_FallbackLogPaths, m_SavedFallbackPaths, sizeof m_SavedFallbackPaths);
    }
    std::string LogPath() const { return m_Dir / "Errors.log"; }
    std::string LogText() const { return fixtures::ReadTextFile(LogPath()); }
    std::string FallbackText() const { return fixtures::ReadTextFile(m_Dir / "tmpdir/Errors.log"); }

    ScratchDir m_Dir;
    // Declared after m_Dir, so the scratch path is ready here; m_Env then points
    // VESTIBULE_REGISTRY at this file for the test object's life.
    std::string m_DbPath = m_Dir / "registry.sqlite";
    ScopedEnv m_Env{"VESTIBULE_REGISTRY", m_DbPath.c_str()};
    std::vector<std::string> m_DebugOutput;

private:
    std::string m_SavedLogPath;
    char m_SavedFallbackPaths[tErrorLog::kFallbackCount][tErrorLog::kPathSize] = {};
};

} // namespace support_test
