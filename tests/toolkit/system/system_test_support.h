// Small helpers for the tests of the system services: files written by the test (with their mode) and
// read back by lines, and how long to wait for a started program. The scratch folder, the environment
// and current-directory guards, the wait itself and backslashed paths come from tests/fixtures.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace system_test {

// How long a test waits for what a started program does: programs start slowly on a busy machine.
inline constexpr std::chrono::seconds kProgramWait{10};

inline void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    chmod(path.c_str(), mode);
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace system_test
