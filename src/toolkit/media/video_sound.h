// The sound track of a playing video: its own SDL audio device, fed with 16-bit interleaved samples
// as they are decoded. Without a sound device the video plays silently.
#pragma once

#include <cstdint>
#include <vector>

namespace toolkit::media {

class VideoSound {
public:
    VideoSound() = default;
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    // Opens a paused device for `rate` and `channels` (1 or 2); SDL converts to what the device
    // takes. False (and silence) when there is no device.
    bool Open(int rate, int channels);
    bool IsOpen() const { return m_Device != 0; }
    void Start();
    // Queues samples; any thread.
    void Queue(const std::vector<std::int16_t>& samples);
    // Seconds of queued sound not yet handed to the device.
    double QueuedSeconds() const;
    // The length of one device buffer: sound handed to the device plays within it.
    double DeviceBufferSeconds() const { return m_BufferSeconds; }
    void Close();

private:
    std::uint32_t m_Device = 0;
    bool m_AudioStarted = false;
    int m_BytesPerSecond = 0;
    double m_BufferSeconds = 0.0;
};

} // namespace toolkit::media
