// Fuzz inputs reach the readers the way content does: as a file on disk. Each target process keeps
// one scratch file (in /dev/shm when there is one, so no disk is written) and rewrites it per input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/system/diag.h"
#include "toolkit/text/ansi_code_page.h"

namespace fuzzing {

// One byte of the input picks the ANSI code page the reader decodes with: every code page the
// content may be in, the double-byte ones (whose lead bytes swallow the next byte) among them, or
// 0: the file decides (its byte-order mark or CodePage= key), as the program's own choice does.
inline unsigned PickCodePage(std::uint8_t byte)
{
    static constexpr unsigned kPages[] = {1252, 932,  936,  949,  950,  65001, 874,  1250,
                                          1251, 1253, 1254, 1255, 1256, 1257,  1258, 0};
    const unsigned page = kPages[byte % (sizeof kPages / sizeof kPages[0])];
    if (page != 0)
        toolkit::text::SetAnsiCodePage(page);
    return page;
}

class InputFile {
public:
    explicit InputFile(const std::string& name)
    {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        m_Folder = (base / ("vestibule-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(m_Folder);
        m_Path = m_Folder + "/" + name;
    }
    ~InputFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Writes the bytes as the file's whole content; the path to hand to the reader.
    const std::string& Write(const std::uint8_t* data, std::size_t size)
    {
        if (std::FILE* file = std::fopen(m_Path.c_str(), "wb")) {
            if (size)
                std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        return m_Path;
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Folder;
    std::string m_Path;
};

// The readers report to the debug output and in message boxes; while fuzzing both are dropped.
inline void QuietDiagnostics()
{
    toolkit::diag::SetDebugOutputSink([](const std::string&) {});
    toolkit::diag::SetMessageBoxSink([](const std::string&) {});
}

} // namespace fuzzing
