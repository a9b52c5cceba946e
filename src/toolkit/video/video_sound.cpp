// The sound track of a playing video on a queued audio device.
#include "toolkit/video/video_sound.h"

#include <string>

#include "toolkit/system/diag.h"

namespace toolkit::video {

// Closing first lets a second Open replace the device, and a failed Open leaves the sound closed,
// so the player goes on silently.
VideoSound::~VideoSound() { Close(); }

bool VideoSound::Open(int rate, int channels)
{
    Close();
    if (rate <= 0 || channels < 1 || channels > 2)
        return false;
    std::string error;
    toolkit::platform::AudioSystem audio;
    if (!audio.Start(&error)) {
        TRACE("Video: no sound output (%s); playing silently\n", error.c_str());
        return false;
    }
    toolkit::platform::AudioFormat wanted;
    wanted.rate = rate;
    wanted.format = toolkit::platform::SampleFormat::Signed16;
    wanted.channels = channels;
    // About 20 ms per device buffer keeps the sound close to the picture.
    int frames = 256;
    // Doubles the buffer until it lasts at most 1/50 s, capped at 4096 frames: at 44100 Hz, 256
    // becomes 512 and then 1024 (1024 × 50 = 51200 ≥ 44100), which is about 23 ms.
    while (frames < 4096 && frames * 50 < rate)
        frames *= 2;
    wanted.framesPerCallback = frames;
    if (!m_Device.Open(-1, wanted, nullptr, nullptr, &error)) {
        TRACE("Video: no sound device (%s); playing silently\n", error.c_str());
        return false;
    }
    // Two bytes per 16-bit sample on each channel: 48000 Hz stereo gives 192000 bytes a second,
    // the divisor in QueuedSeconds.
    m_BytesPerSecond = rate * channels * 2;
    // Measured with the rate and frames the device actually obtained; 0 when it reports no rate,
    // so the player skips its last wait.
    m_BufferSeconds =
        m_Device.ObtainedRate() > 0 ? static_cast<double>(m_Device.ObtainedFrames()) / m_Device.ObtainedRate() : 0.0;
    return true;
}

void VideoSound::Start() { m_Device.Resume(); }

void VideoSound::Queue(const std::vector<std::int16_t>& samples)
{
    if (!samples.empty())
        m_Device.Queue(samples.data(), samples.size() * sizeof(std::int16_t));
}

double VideoSound::QueuedSeconds() const
{
    if (!m_Device.IsOpen() || m_BytesPerSecond <= 0)
        return 0.0;
    return static_cast<double>(m_Device.QueuedBytes()) / m_BytesPerSecond;
}

void VideoSound::Close() { m_Device.Close(); }

} // namespace toolkit::video
