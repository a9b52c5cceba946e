// A tWavePlayer that lets tests look at what it holds (its protected members), nothing more.
#pragma once

#include <string>

#include "sound/tWavePlayer.h"
#include "tests/fixtures/wav_writer.h"

// Exposes tWavePlayer's protected state read-only, so tests can check what a load or a play left
// behind. Data and FormatBytes copy into fresh byte vectors and give an empty one when nothing is
// held; FormatBytes copies as many bytes as the caller names, so that count must lie within the
// held block.
class PlayerProbe : public tWavePlayer {
public:
    BOOL Loaded() const { return m_Loaded; }
    DWORD DataLength() const { return m_DataLength; }
    fixtures::Bytes Data() const
    {
        return m_pData ? fixtures::Bytes(m_pData.get(), m_pData.get() + m_DataLength) : fixtures::Bytes{};
    }
    fixtures::Bytes FormatBytes(std::size_t count) const
    {
        return m_pFormat ? fixtures::Bytes(m_pFormat.get(), m_pFormat.get() + count) : fixtures::Bytes{};
    }
    const BYTE* DataPointer() const { return m_pData.get(); }
    const WAVEHDR* Header() const { return m_pHeader.get(); }
    BOOL HoldsDevice() const { return s_pCurrent == this && m_hWaveOut != nullptr; }
    HWAVEOUT Device() const { return m_hWaveOut; }
    static const tWavePlayer* Current() { return s_pCurrent; }
};
