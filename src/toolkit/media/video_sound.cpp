/*
 * Plays a video's sound through an SDL audio device of its own. Open starts the audio subsystem
 * and opens a paused device, Start unpauses it, Queue appends decoded 16-bit samples, and
 * QueuedSeconds tells how much still waits. Close undoes the device and then the subsystem start,
 * guided by m_Device and m_AudioStarted; Open and the destructor both run it.
 */
#include "toolkit/media/video_sound.h"

#include <SDL.h>

#include "toolkit/system/diag.h"

namespace toolkit::media {

VideoSound::~VideoSound() { Close(); }

bool VideoSound::Open(int rate, int channels)
{
    // Closing first lets Open be called again without leaking a device or a subsystem start.
    Close();
    if (rate <= 0 || channels < 1 || channels > 2)
        return false;
    // SDL counts subsystem starts: ours ends with Close, other users of SDL audio keep theirs.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        TRACE("Video: no sound output (%s); playing silently\n", SDL_GetError());
        return false;
    }
    m_AudioStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    // About 20 ms per device buffer keeps the sound close to the picture.
    Uint16 frames = 256;
    // Doubles until one buffer lasts at most about a fiftieth of a second or reaches 4096 frames:
    // at 44100 Hz, 256 becomes 512 and then 1024, since 1024 * 50 = 51200 is not below 44100,
    // about 23 ms.
    while (frames < 4096 && frames * 50 < rate)
        frames = static_cast<Uint16>(frames * 2);
    wanted.samples = frames;
    SDL_AudioSpec obtained{};
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_Device == 0) {
        TRACE("Video: no sound device (%s); playing silently\n", SDL_GetError());
        // Undoes the subsystem start taken above.
        Close();
        return false;
    }
    // The byte rate of the samples as queued, two bytes each, which QueuedSeconds divides by.
    m_BytesPerSecond = rate * channels * 2;
    m_BufferSeconds = obtained.freq > 0 ? static_cast<double>(obtained.samples) / obtained.freq : 0.0;
    return true;
}

void VideoSound::Start()
{
    if (m_Device)
        SDL_PauseAudioDevice(m_Device, 0);
}

void VideoSound::Queue(const std::vector<std::int16_t>& samples)
{
    if (m_Device && !samples.empty())
        SDL_QueueAudio(m_Device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

double VideoSound::QueuedSeconds() const
{
    if (!m_Device || m_BytesPerSecond <= 0)
        return 0.0;
    // For example, 17640 bytes queued at 44100 Hz stereo (176400 bytes a second) is 0.1 s.
    return static_cast<double>(SDL_GetQueuedAudioSize(m_Device)) / m_BytesPerSecond;
}

void VideoSound::Close()
{
    if (m_Device) {
        SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }
    if (m_AudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_AudioStarted = false;
    }
}

} // namespace toolkit::media
