// Captures what SDL's audio output plays: SDL's "disk" driver writes every sample handed to the device
// into a file. Set up before the audio subsystem starts (the toolkit starts it on the first device
// open and stops it when the last device closes).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/wav_writer.h"

namespace fixtures {

// While alive, audio devices opened by the process write to files in a fresh temporary folder, one
// file per device open (select with UseFile before the open). Restores the driver variables after.
class DiskAudioCapture {
public:
    DiskAudioCapture();
    ~DiskAudioCapture();
    DiskAudioCapture(const DiskAudioCapture&) = delete;
    DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;

    // The file the next device open writes to; returns its path.
    std::string UseFile(const std::string& name);
    Bytes Read(const std::string& name) const;
    std::string Path(const std::string& name) const;

private:
    std::string m_Dir;
    std::optional<std::string> m_OldDriver;
    std::optional<std::string> m_OldFile;
};

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

// Offset of the first occurrence of needle in haystack.
std::optional<std::size_t> Find(const Bytes& haystack, const Bytes& needle, std::size_t from = 0);
// True when every byte of [from, to) is `value`.
bool AllBytesAre(const Bytes& bytes, std::size_t from, std::size_t to, std::uint8_t value);

// Polls the condition every few milliseconds until it holds or the time is up; the condition's result.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

} // namespace fixtures
