// Wave output: one device plays PCM buffers from the caller's memory, once or looped by the device.
// Built on SDL2 audio; SDL converts the buffer's format to what the sound hardware takes. The caller's
// thread never waits for playback: a buffer is queued and played by SDL's audio thread, which marks
// the header WHDR_DONE when a once-played buffer has ended.
#pragma once

#include <atomic>
#include <cstdint>

#include "toolkit/base/win_types.h"
#include "toolkit/media/riff.h"

struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__*;
using LPHWAVEOUT = HWAVEOUT*;
using DWORD_PTR = std::uintptr_t;

constexpr WORD WAVE_FORMAT_PCM = 1;

// Format blocks are byte-packed, as stored in files.
#pragma pack(push, 1)
// The common head of every format block.
struct WAVEFORMAT {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
};
// The PCM format block as stored in a WAV file's fmt chunk (16 bytes).
struct PCMWAVEFORMAT {
    WAVEFORMAT wf;
    WORD wBitsPerSample;
};
// The extended format block: the PCM fields and the size of what follows them (18 bytes and more).
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
using LPCWAVEFORMATEX = const WAVEFORMATEX*;
static_assert(sizeof(PCMWAVEFORMAT) == 16);
static_assert(sizeof(WAVEFORMATEX) == 18);

// Header flags.
constexpr DWORD WHDR_DONE = 0x00000001;      // set by the device when the buffer has been played
constexpr DWORD WHDR_PREPARED = 0x00000002;  // set by waveOutPrepareHeader
constexpr DWORD WHDR_BEGINLOOP = 0x00000004; // this buffer begins a loop ...
constexpr DWORD WHDR_ENDLOOP = 0x00000008;   // ... and ends it: the device repeats it dwLoops times
constexpr DWORD WHDR_INQUEUE = 0x00000010;   // queued on the device, not done

// The play header of one buffer. dwFlags is atomic because the device's audio thread sets WHDR_DONE
// while the owner's thread reads it; it reads and assigns like the plain DWORD it stands for.
struct WAVEHDR {
    char* lpData = nullptr;
    DWORD dwBufferLength = 0;
    DWORD dwBytesRecorded = 0;
    DWORD_PTR dwUser = 0;
    std::atomic<DWORD> dwFlags{0};
    DWORD dwLoops = 0;
    WAVEHDR* lpNext = nullptr;
    DWORD_PTR reserved = 0;
};
using LPWAVEHDR = WAVEHDR*;

// Time records for waveOutGetPosition; only TIME_BYTES is answered.
constexpr UINT TIME_MS = 0x0001;
constexpr UINT TIME_SAMPLES = 0x0002;
constexpr UINT TIME_BYTES = 0x0004;
struct MMTIME {
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
    } u;
};
using LPMMTIME = MMTIME*;

// waveOutOpen: any suitable device, and the flags.
constexpr UINT WAVE_MAPPER = static_cast<UINT>(-1);
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD WAVE_FORMAT_QUERY = 0x00000001;

// Results beyond those of riff.h.
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT WAVERR_BASE = 32;
constexpr MMRESULT WAVERR_BADFORMAT = WAVERR_BASE + 0;
constexpr MMRESULT WAVERR_STILLPLAYING = WAVERR_BASE + 1;
constexpr MMRESULT WAVERR_UNPREPARED = WAVERR_BASE + 2;

// Opens a device for the format (deviceId WAVE_MAPPER: the default output). With WAVE_FORMAT_QUERY it
// only answers whether the format can be played and opens nothing (device may then be null). Only
// CALLBACK_NULL is supported. Formats: PCM, 8/16/24/32 bits, 1 or 2 channels, 1 Hz .. 384 kHz, with a
// consistent block alignment. MMSYSERR_NODRIVER when no audio output can be started.
MMRESULT waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                     DWORD flags);
// Closes the device; WAVERR_STILLPLAYING while a buffer is queued (reset first).
MMRESULT waveOutClose(HWAVEOUT device);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// WAVERR_STILLPLAYING while the buffer is queued.
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Queues a prepared buffer and starts playing it. This device holds one buffer at a time: writing while
// one is queued gives WAVERR_STILLPLAYING.
MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT headerSize);
// Stops at once: the queued buffer is marked done and given back, the position returns to 0. After
// the call the device no longer touches the buffer's memory.
MMRESULT waveOutReset(HWAVEOUT device);
// Bytes of the buffer handed to the output since the device was opened or reset (loops count on).
// Asked for another unit, it answers in TIME_BYTES, as the platform's devices did.
MMRESULT waveOutGetPosition(HWAVEOUT device, LPMMTIME time, UINT timeSize);
