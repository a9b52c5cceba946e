// Sound output devices on SDL2 audio.
#include <SDL.h>

#include "toolkit/platform/alsa_quiet.h"
#include "toolkit/platform/audio.h"

namespace toolkit::platform {

namespace {

// SDL counts subsystem starts: each open device holds one, so the subsystem stops when the last
// device closes; another user of SDL audio keeps its own count.
bool StartAudio(std::string* error)
{
    QuietAlsaErrors(); // SDL's probe of its ALSA driver would fill standard error without a device
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        return true;
    if (error)
        *error = SDL_GetError();
    return false;
}

void StopAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

SDL_AudioFormat SdlFormat(SampleFormat format)
{
    switch (format) {
    case SampleFormat::Unsigned8: return AUDIO_U8;
    case SampleFormat::Signed16: return AUDIO_S16LSB;
    default: return AUDIO_S32LSB;
    }
}

} // namespace

bool AudioDevice::Open(int deviceIndex, const AudioFormat& format, AudioCallback callback, void* user,
                       std::string* error)
{
    Close();
    if (!StartAudio(error))
        return false;
    const char* name = deviceIndex < 0 ? nullptr : SDL_GetAudioDeviceName(deviceIndex, 0);
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = SdlFormat(format.format);
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = static_cast<Uint16>(format.framesPerCallback);
    wanted.callback = callback;
    wanted.userdata = user;
    SDL_AudioSpec obtained{};
    m_Id = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
    if (m_Id == 0) {
        if (error)
            *error = SDL_GetError();
        StopAudio();
        return false;
    }
    m_Silence = obtained.silence;
    m_ObtainedFrames = obtained.samples;
    m_ObtainedRate = obtained.freq;
    return true;
}

void AudioDevice::Close()
{
    if (m_Id == 0)
        return;
    SDL_CloseAudioDevice(m_Id); // returns once the audio thread has stopped
    m_Id = 0;
    StopAudio();
}

void AudioDevice::Resume()
{
    if (m_Id)
        SDL_PauseAudioDevice(m_Id, 0);
}

void AudioDevice::Lock()
{
    if (m_Id)
        SDL_LockAudioDevice(m_Id);
}

void AudioDevice::Unlock()
{
    if (m_Id)
        SDL_UnlockAudioDevice(m_Id);
}

void AudioDevice::Queue(const void* data, std::size_t bytes)
{
    if (m_Id && bytes > 0)
        SDL_QueueAudio(m_Id, data, static_cast<Uint32>(bytes));
}

std::size_t AudioDevice::QueuedBytes() const { return m_Id ? SDL_GetQueuedAudioSize(m_Id) : 0; }

AudioSystem::~AudioSystem()
{
    if (m_Started)
        StopAudio();
}

bool AudioSystem::Start(std::string* error)
{
    if (!m_Started)
        m_Started = StartAudio(error);
    return m_Started;
}

int AudioSystem::DeviceCount() const { return m_Started ? SDL_GetNumAudioDevices(0) : 0; }

} // namespace toolkit::platform
