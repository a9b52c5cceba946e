#include "toolkit/media/wave_out.h"

#include "toolkit/platform/audio.h"

#include <algorithm>
#include <cstring>

// One open output device. The fields after `device` are shared with the audio thread: the callback
// runs under the device's lock, and every change from the owner's side takes that lock first.
struct HWAVEOUT__ {
    toolkit::platform::AudioDevice device;
    std::uint8_t silence = 0;
    int sourceSampleBytes = 0; // bytes of one sample in the caller's buffer
    int deviceSampleBytes = 0; // bytes of one sample handed to the device (24-bit samples become 32-bit)
    int channels = 0;

    // Guarded by the device lock.
    WAVEHDR* queued = nullptr;
    const unsigned char* data = nullptr;
    DWORD playableLength = 0; // whole frames only
    DWORD offset = 0;
    std::uint64_t passesLeft = 0; // plays of the whole buffer still due, this one included

    std::atomic<std::uint64_t> bytesPlayed{0};
};

namespace {

constexpr DWORD kMaxRate = 384000;
// Below this no real sound is stored, and each callback (at least 64 frames) would cover so long a
// time that closing the device, which waits for the audio thread's current wait, blocks for seconds.
constexpr DWORD kMinRate = 1000;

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

toolkit::platform::SampleFormat DeviceFormat(WORD bitsPerSample)
{
    using toolkit::platform::SampleFormat;
    switch (bitsPerSample) {
    case 8: return SampleFormat::Unsigned8; // 8-bit PCM is unsigned
    case 16: return SampleFormat::Signed16;
    default: return SampleFormat::Signed32; // 24-bit samples are widened to 32 bits on the way out
    }
}

// About 20 ms per callback: short enough that a reset is heard at once.
int CallbackFrames(DWORD rate)
{
    int frames = 64;
    while (frames < 4096 && frames * 50u < rate) {
        frames *= 2;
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

void CopyFrames(HWAVEOUT__& d, std::uint8_t* out, std::size_t frames)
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

void FillAudio(void* userdata, std::uint8_t* stream, int length)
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

} // namespace

MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags)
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
    toolkit::platform::AudioSystem audio; // one start of the audio system for the questions below
    if (!audio.Start(nullptr)) {
        return MMSYSERR_NODRIVER;
    }
    if (deviceId != WAVE_MAPPER && static_cast<int>(deviceId) >= audio.DeviceCount()) {
        return MMSYSERR_BADDEVICEID;
    }
    if (query) {
        return MMSYSERR_NOERROR;
    }

    auto* d = new (std::nothrow) HWAVEOUT__;
    if (d == nullptr) {
        return MMSYSERR_NOMEM;
    }
    d->channels = f.nChannels;
    d->sourceSampleBytes = f.wBitsPerSample / 8;
    d->deviceSampleBytes = f.wBitsPerSample == 24 ? 4 : d->sourceSampleBytes;

    toolkit::platform::AudioFormat wanted;
    wanted.rate = static_cast<int>(f.nSamplesPerSec);
    wanted.format = DeviceFormat(f.wBitsPerSample);
    wanted.channels = f.nChannels;
    wanted.framesPerCallback = CallbackFrames(f.nSamplesPerSec);
    const int index = deviceId == WAVE_MAPPER ? -1 : static_cast<int>(deviceId);
    if (!d->device.Open(index, wanted, FillAudio, d, nullptr)) {
        delete d;
        return MMSYSERR_NODRIVER;
    }
    d->silence = d->device.Silence();
    d->device.Resume();
    *device = d;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT device)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    device->device.Lock();
    const bool busy = device->queued != nullptr;
    device->device.Unlock();
    if (busy) {
        return WAVERR_STILLPLAYING;
    }
    device->device.Close(); // returns once the audio thread has stopped
    delete device;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (header == nullptr || headerSize < sizeof(WAVEHDR) ||
        (header->lpData == nullptr && header->dwBufferLength > 0)) {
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

    device->device.Lock();
    if (device->queued != nullptr) {
        device->device.Unlock();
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
    device->device.Unlock();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT device)
{
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    device->device.Lock(); // waits for a running callback to finish
    FinishQueued(*device);
    device->bytesPlayed.store(0, std::memory_order_relaxed);
    device->device.Unlock();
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
