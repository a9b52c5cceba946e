#include "toolkit/media/wave_out.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

// One open output device. The fields after `id` are shared with SDL's audio thread: the callback runs
// under the device's lock, and every change from the owner's side takes SDL_LockAudioDevice first.
struct HWAVEOUT__ {
    SDL_AudioDeviceID id = 0;
    std::uint8_t silence = 0;
    int sourceSampleBytes = 0;   // bytes of one sample in the caller's buffer
    int deviceSampleBytes = 0;   // bytes of one sample handed to SDL (24-bit samples become 32-bit)
    int channels = 0;

    // Guarded by the device lock.
    WAVEHDR* queued = nullptr;
    const unsigned char* data = nullptr;
    DWORD playableLength = 0;    // whole frames only
    DWORD offset = 0;
    std::uint64_t passesLeft = 0; // plays of the whole buffer still due, this one included

    std::atomic<std::uint64_t> bytesPlayed{0};
};

namespace {

constexpr DWORD kMaxRate = 384000;
// Below this no real sound is stored, and each callback (at least 64 frames) would cover so long a
// time that closing the device, which waits for the audio thread's current wait, blocks for seconds.
constexpr DWORD kMinRate = 1000;

// Keeps SDL's audio subsystem running while anything of ours needs it. SDL counts these calls, so the
// subsystem stops when the last device closes and a later open starts it anew (with the driver named
// then by SDL_AUDIODRIVER); another user of SDL audio keeps its own count.
bool StartAudio() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
void StopAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

bool IsPlayableFormat(const WAVEFORMATEX& f)
{
    if (f.wFormatTag != WAVE_FORMAT_PCM) {
        return false;
    }
    if (f.nChannels < 1 || f.nChannels > 2) {
        return false;
    }
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16 && f.wBitsPerSample != 24 && f.wBitsPerSample != 32) {
        return false;
    }
    if (f.nSamplesPerSec < kMinRate || f.nSamplesPerSec > kMaxRate) {
        return false;
    }
    return f.nBlockAlign == f.nChannels * (f.wBitsPerSample / 8);
}

SDL_AudioFormat DeviceFormat(WORD bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
        return AUDIO_U8; // 8-bit PCM is unsigned
    case 16:
        return AUDIO_S16LSB;
    default:
        return AUDIO_S32LSB; // 24-bit samples are widened to 32 bits on the way out
    }
}

// About 20 ms per callback: short enough that a reset is heard at once.
Uint16 CallbackFrames(DWORD rate)
{
    Uint16 frames = 64;
    while (frames < 4096 && frames * 50u < rate) {
        frames = static_cast<Uint16>(frames * 2);
    }
    return frames;
}

// Marks the queued buffer done and lets go of it. Called under the device lock.
void FinishQueued(HWAVEOUT__& d)
{
    if (d.queued != nullptr) {
        d.queued->dwFlags.fetch_and(~WHDR_INQUEUE);
        d.queued->dwFlags.fetch_or(WHDR_DONE, std::memory_order_release);
    }
    d.queued = nullptr;
    d.data = nullptr;
    d.playableLength = 0;
    d.offset = 0;
    d.passesLeft = 0;
}

void CopyFrames(HWAVEOUT__& d, Uint8* out, std::size_t frames)
{
    const unsigned char* src = d.data + d.offset;
    const std::size_t samples = frames * static_cast<std::size_t>(d.channels);
    if (d.sourceSampleBytes == d.deviceSampleBytes) {
        std::memcpy(out, src, samples * static_cast<std::size_t>(d.sourceSampleBytes));
        return;
    }
    // 24-bit little-endian to 32-bit: the three bytes become the top three.
    for (std::size_t i = 0; i < samples; ++i) {
        out[0] = 0;
        out[1] = src[0];
        out[2] = src[1];
        out[3] = src[2];
        out += 4;
        src += 3;
    }
}

void SDLCALL FillAudio(void* userdata, Uint8* stream, int length)
{
    auto& d = *static_cast<HWAVEOUT__*>(userdata);
    const std::size_t sourceFrame = static_cast<std::size_t>(d.sourceSampleBytes) * d.channels;
    const std::size_t deviceFrame = static_cast<std::size_t>(d.deviceSampleBytes) * d.channels;
    std::size_t left = static_cast<std::size_t>(length);
    while (left >= deviceFrame && d.queued != nullptr) {
        if (d.offset >= d.playableLength) {
            // End of one pass: the last sample of a loop is followed by the first.
            if (--d.passesLeft > 0) {
                d.offset = 0;
            } else {
                FinishQueued(d);
                break;
            }
        }
        const std::size_t frames = std::min(left / deviceFrame, (d.playableLength - d.offset) / sourceFrame);
        CopyFrames(d, stream, frames);
        stream += frames * deviceFrame;
        left -= frames * deviceFrame;
        d.offset += static_cast<DWORD>(frames * sourceFrame);
        d.bytesPlayed.fetch_add(frames * sourceFrame, std::memory_order_relaxed);
    }
    // A once-played buffer that ends exactly here is done now, not a callback later.
    if (d.queued != nullptr && d.offset >= d.playableLength && d.passesLeft == 1) {
        FinishQueued(d);
    }
    std::memset(stream, d.silence, left);
}

const char* DeviceName(UINT deviceId)
{
    return deviceId == WAVE_MAPPER ? nullptr : SDL_GetAudioDeviceName(static_cast<int>(deviceId), 0);
}

bool IsKnownDevice(UINT deviceId)
{
    return deviceId == WAVE_MAPPER || static_cast<int>(deviceId) < SDL_GetNumAudioDevices(0);
}

} // namespace

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags)
{
    const bool query = (flags & WAVE_FORMAT_QUERY) != 0;
    if ((flags & ~WAVE_FORMAT_QUERY) != CALLBACK_NULL) {
        return MMSYSERR_INVALFLAG; // no callback kinds are offered
    }
    if (format == nullptr || (!query && device == nullptr)) {
        return MMSYSERR_INVALPARAM;
    }
    if (device != nullptr && !query) {
        *device = nullptr;
    }
    // Only the PCM fields are read: a 16-byte block without cbSize is complete.
    WAVEFORMATEX f{};
    std::memcpy(&f, format, sizeof(PCMWAVEFORMAT));
    if (!IsPlayableFormat(f)) {
        return WAVERR_BADFORMAT;
    }
    if (!StartAudio()) {
        return MMSYSERR_NODRIVER;
    }
    if (!IsKnownDevice(deviceId)) {
        StopAudio();
        return MMSYSERR_BADDEVICEID;
    }
    if (query) {
        StopAudio();
        return MMSYSERR_NOERROR;
    }

    auto* d = new (std::nothrow) HWAVEOUT__;
    if (d == nullptr) {
        StopAudio();
        return MMSYSERR_NOMEM;
    }
    d->channels = f.nChannels;
    d->sourceSampleBytes = f.wBitsPerSample / 8;
    d->deviceSampleBytes = f.wBitsPerSample == 24 ? 4 : d->sourceSampleBytes;

    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(f.nSamplesPerSec);
    wanted.format = DeviceFormat(f.wBitsPerSample);
    wanted.channels = static_cast<Uint8>(f.nChannels);
    wanted.samples = CallbackFrames(f.nSamplesPerSec);
    wanted.callback = FillAudio;
    wanted.userdata = d;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our format to the hardware's behind the callback.
    d->id = SDL_OpenAudioDevice(DeviceName(deviceId), 0, &wanted, &obtained, 0);
    if (d->id == 0) {
        delete d;
        StopAudio();
        return MMSYSERR_NODRIVER;
    }
    d->silence = obtained.silence;
    SDL_PauseAudioDevice(d->id, 0);
    *device = d;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    SDL_LockAudioDevice(device->id);
    const bool busy = device->queued != nullptr;
    SDL_UnlockAudioDevice(device->id);
    if (busy) {
        return WAVERR_STILLPLAYING;
    }
    SDL_CloseAudioDevice(device->id); // returns once the audio thread has stopped
    delete device;
    StopAudio();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (header == nullptr || headerSize < sizeof(WAVEHDR) || (header->lpData == nullptr && header->dwBufferLength > 0)) {
        return MMSYSERR_INVALPARAM;
    }
    header->dwFlags.fetch_or(WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (header == nullptr || headerSize < sizeof(WAVEHDR)) {
        return MMSYSERR_INVALPARAM;
    }
    if (header->dwFlags & WHDR_INQUEUE) {
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags.fetch_and(~WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (header == nullptr || headerSize < sizeof(WAVEHDR)) {
        return MMSYSERR_INVALPARAM;
    }
    if (!(header->dwFlags & WHDR_PREPARED)) {
        return WAVERR_UNPREPARED;
    }
    const DWORD sourceFrame = static_cast<DWORD>(device->sourceSampleBytes * device->channels);
    const DWORD flags = header->dwFlags;
    const bool looped = (flags & WHDR_BEGINLOOP) && (flags & WHDR_ENDLOOP);

    SDL_LockAudioDevice(device->id);
    if (device->queued != nullptr) {
        SDL_UnlockAudioDevice(device->id);
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags.fetch_and(~WHDR_DONE);
    header->dwFlags.fetch_or(WHDR_INQUEUE);
    device->queued = header;
    device->data = reinterpret_cast<const unsigned char*>(header->lpData);
    // A trailing part of a frame is never played: it would shift every later frame of a loop.
    device->playableLength = header->dwBufferLength - header->dwBufferLength % sourceFrame;
    device->offset = 0;
    device->passesLeft = looped ? std::max<std::uint64_t>(header->dwLoops, 1) : 1;
    if (device->playableLength == 0) {
        FinishQueued(*device);
    }
    SDL_UnlockAudioDevice(device->id);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    SDL_LockAudioDevice(device->id); // waits for a running callback to finish
    FinishQueued(*device);
    device->bytesPlayed.store(0, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(device->id);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT device, LPMMTIME time, UINT timeSize)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (time == nullptr || timeSize < sizeof(MMTIME)) {
        return MMSYSERR_INVALPARAM;
    }
    time->wType = TIME_BYTES;
    time->u.cb = static_cast<DWORD>(device->bytesPlayed.load(std::memory_order_relaxed));
    return MMSYSERR_NOERROR;
}
