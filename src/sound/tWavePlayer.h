// tWavePlayer: plays one WAV file from memory through the wave output, once or looped by the device.
// Across all players only one sound sounds at a time: starting any player first stops the one that
// holds the device.
#pragma once

#include <memory>

#include "toolkit/base/win_types.h"
#include "sound/tWaveLoadResult.h"
#include "toolkit/media/wave_out.h"

class tWavePlayer {
public:
    tWavePlayer();
    virtual ~tWavePlayer();

    tWavePlayer(const tWavePlayer&) = delete;
    tWavePlayer& operator=(const tWavePlayer&) = delete;

    // Reads the whole sound of a WAV file (RIFF "WAVE" with a PCM "fmt " chunk and a non-empty "data"
    // chunk after it). Frees the sound loaded before, also when the new load fails.
    BOOL Load(const char* fileName);
    // Starts the loaded sound from its beginning, once (or looped after PlayLooped).
    void Play();
    // Starts the loaded sound repeated by the device until it is stopped.
    void PlayLooped();
    // Stops this player's sound if it is still sounding.
    void Stop();
    // Unloads: stops and closes the device if this player holds it, and releases the blocks.
    void Free();
    // TRUE while loaded, holding the device and the buffer is not marked done.
    BOOL IsPlaying();
    // How far the sound has played in percent; 110 when not loaded or not holding the device.
    DWORD GetPositionPercent();
    // Where the last Load stopped and what it had read by then.
    const tWaveLoadResult& GetLastLoad() const { return m_LastLoad; }

    // File names are shorter than this.
    static constexpr int kMaxFileName = 260;
    // The format block is shorter than this.
    static constexpr DWORD kMaxFormatSize = 65536;
    // The most sample bytes one sound may make the program hold: 32 MiB, three minutes of CD-quality
    // stereo. The menu's sounds are a short intro and a music loop; the rest of a longer one is
    // skipped, with a line in the error log.
    static constexpr DWORD kLargestSound = DWORD{32} << 20;
    // GetPositionPercent's answer when there is no position.
    static constexpr DWORD kNoPosition = 110;

protected:
    // Stops and closes the device of the player that holds it.
    void Close();

    HWAVEOUT m_hWaveOut;
    std::unique_ptr<WAVEHDR> m_pHeader;
    std::unique_ptr<BYTE[]> m_pData;
    std::unique_ptr<BYTE[]> m_pFormat; // the whole fmt chunk, read as WAVEFORMATEX
    BOOL m_Loaded;
    DWORD m_DataLength;
    tWaveLoadResult m_LastLoad;

    // The player that holds the device, or null.
    static tWavePlayer* s_pCurrent;

private:
    const WAVEFORMATEX* Format() const { return reinterpret_cast<const WAVEFORMATEX*>(m_pFormat.get()); }
    BOOL HeaderDone() const { return (m_pHeader->dwFlags & WHDR_DONE) ? TRUE : FALSE; }
};
