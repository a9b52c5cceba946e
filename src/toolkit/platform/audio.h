// Sound output devices: opened for a PCM format, fed either by a callback on the device's own
// thread or by a queue the owner tops up. The audio system starts with the first open device and
// stops with the last one, so a later open picks the driver named at that time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace toolkit::platform {

enum class SampleFormat { Unsigned8, Signed16, Signed32 };

struct AudioFormat {
    int rate = 0;
    int channels = 0;
    SampleFormat format = SampleFormat::Signed16;
    int framesPerCallback = 0; // the device's buffer, in frames
};

// Fills `length` bytes of `stream` on the device's thread, under the device's lock.
using AudioCallback = void (*)(void* user, std::uint8_t* stream, int length);

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device named `deviceIndex` (-1: the default one), paused. With a callback it pulls
    // sound; without one it plays what Queue hands it. False, with the reason, when it can't.
    // The format is converted to the hardware's behind the device: it is never changed.
    bool Open(int deviceIndex, const AudioFormat& format, AudioCallback callback, void* user, std::string* error);
    bool IsOpen() const { return m_Id != 0; }
    // Closes it; returns once the device's thread has stopped.
    void Close();

    void Resume();
    // Keeps the callback from running while the owner changes what it reads.
    void Lock();
    void Unlock();
    // The byte value of silence in the device's format.
    std::uint8_t Silence() const { return m_Silence; }
    // The buffer the device really has, in frames, and its rate.
    int ObtainedFrames() const { return m_ObtainedFrames; }
    int ObtainedRate() const { return m_ObtainedRate; }

    // Queued devices: appends samples; the bytes still waiting to be played.
    void Queue(const void* data, std::size_t bytes);
    std::size_t QueuedBytes() const;

private:
    std::uint32_t m_Id = 0;
    std::uint8_t m_Silence = 0;
    int m_ObtainedFrames = 0;
    int m_ObtainedRate = 0;
};

// Holds the audio system started while it lives: for questions asked before a device is open.
class AudioSystem {
public:
    AudioSystem() = default;
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // False, with the reason, when no audio driver can be started.
    bool Start(std::string* error);
    // The number of output devices; 0 before Start.
    int DeviceCount() const;

private:
    bool m_Started = false;
};

} // namespace toolkit::platform
