// The sound track of a playing video: its own audio device, fed with 16-bit interleaved samples
// as they are decoded. Without a sound device the video plays silently.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/platform/audio.h"

namespace toolkit::video {

class VideoSound {
public:
    VideoSound() = default;
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    // Opens a paused device for `rate` and `channels` (1 or 2); the device converts to what the
    // hardware takes. False (and silence) when there is no device.
    bool Open(int rate, int channels);
    bool IsOpen() const { return m_Device.IsOpen(); }
    void Start();
    // Queues samples; any thread.
    void Queue(const std::vector<std::int16_t>& samples);
    // Seconds of queued sound not yet handed to the device.
    double QueuedSeconds() const;
    // The length of one device buffer: sound handed to the device plays within it.
    double DeviceBufferSeconds() const { return m_BufferSeconds; }
    void Close();

private:
    toolkit::platform::AudioDevice m_Device;
    int m_BytesPerSecond = 0;
    double m_BufferSeconds = 0.0;
};

} // namespace toolkit::video
