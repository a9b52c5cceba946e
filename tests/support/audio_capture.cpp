/*
 * Test helpers for audio capture. DiskAudioCapture saves SDL_AUDIODRIVER and SDL_DISKAUDIOFILE,
 * switches the driver to "disk" and points the file at a new temporary folder. UseFile changes the
 * target for the next device open, and the destructor puts both variables back and deletes the
 * folder. ScopedEnv does the same save and restore for one variable. Find, AllBytesAre and
 * WaitUntil are byte-search and polling helpers that tests use on the captured files.
 */
#include "tests/support/audio_capture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fixtures {

namespace {

// Returns nullopt for an unset variable rather than an empty string, so Restore can unset it
// instead of setting it to empty.
std::optional<std::string> GetEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value)
{
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

} // namespace

DiskAudioCapture::DiskAudioCapture()
    : m_OldDriver(GetEnv("SDL_AUDIODRIVER")), m_OldFile(GetEnv("SDL_DISKAUDIOFILE"))
{
    // The process id plus a counter gives each capture in the process its own folder, for example
    // vestibule_audio_1234_0 and then _1.
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vestibule_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    m_Dir = dir.string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The constructor already points output at out.raw, so tests that open a single device can
    // read "out.raw" without calling UseFile.
    UseFile("out.raw");
}

DiskAudioCapture::~DiskAudioCapture()
{
    Restore("SDL_AUDIODRIVER", m_OldDriver);
    Restore("SDL_DISKAUDIOFILE", m_OldFile);
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_Dir, ignored);
}

std::string DiskAudioCapture::Path(const std::string& name) const { return m_Dir + "/" + name; }

std::string DiskAudioCapture::UseFile(const std::string& name)
{
    const std::string path = Path(name);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    return path;
}

Bytes DiskAudioCapture::Read(const std::string& name) const { return ReadFile(Path(name)); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_Name(name), m_Old(GetEnv(name))
{
    setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() { Restore(m_Name.c_str(), m_Old); }

std::optional<std::size_t> Find(const Bytes& haystack, const Bytes& needle, std::size_t from)
{
    // A start past the end gives nullopt. A start equal to the size searches an empty range. An
    // empty needle matches at `from`.
    if (from > haystack.size()) {
        return std::nullopt;
    }
    const auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                                needle.begin(), needle.end());
    if (it == haystack.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - haystack.begin());
}

bool AllBytesAre(const Bytes& bytes, std::size_t from, std::size_t to, std::uint8_t value)
{
    // Both ends are clamped, so a range past the end or with from greater than to is empty, and
    // the result is true.
    to = std::min(to, bytes.size());
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, to)),
                       bytes.begin() + static_cast<std::ptrdiff_t>(to),
                       [value](std::uint8_t b) { return b == value; });
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            // The condition is checked once more at the deadline, so a condition that turns true
            // just as time runs out still counts.
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace fixtures
