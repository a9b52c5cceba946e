#include "sound/tWavePlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "support/tErrorLog.h"
#include "toolkit/media/riff.h"

tWavePlayer* tWavePlayer::s_pCurrent = nullptr;

namespace {

// Closes the multimedia file when a load leaves, whichever way.
class OpenFile {
public:
    explicit OpenFile(HMMIO file)
        : m_File(file)
    {}
    ~OpenFile() { Close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    HMMIO Get() const { return m_File; }
    void Close()
    {
        if (m_File != nullptr) {
            mmioClose(m_File, 0);
            m_File = nullptr;
        }
    }

private:
    HMMIO m_File;
};

// Bytes from the current position to the end of the file; -1 when the file can't tell.
LONG BytesLeft(HMMIO file)
{
    const LONG here = mmioSeek(file, 0, SEEK_CUR);
    const LONG end = mmioSeek(file, 0, SEEK_END);
    if (here < 0 || end < 0 || mmioSeek(file, here, SEEK_SET) != here) {
        return -1;
    }
    return end - here;
}

// Allocates and reads a chunk's content whole; null on lack of memory or a short read. A size beyond
// what is left of the file is a short read found before allocating anything.
std::unique_ptr<BYTE[]> ReadChunk(HMMIO file, DWORD size, DWORD allocSize)
{
    const LONG left = BytesLeft(file);
    if (left < 0 || size > static_cast<DWORD>(left)) {
        return nullptr;
    }
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[allocSize]());
    if (!block) {
        return nullptr;
    }
    if (mmioRead(file, reinterpret_cast<char*>(block.get()), static_cast<LONG>(size)) != static_cast<LONG>(size)) {
        return nullptr;
    }
    return block;
}

WORD FormatTag(const BYTE* block) { return static_cast<WORD>(block[0] | (block[1] << 8)); }

} // namespace

tWavePlayer::tWavePlayer()
    : m_hWaveOut(nullptr)
    , m_Loaded(FALSE)
    , m_DataLength(0)
{}

tWavePlayer::~tWavePlayer() { Free(); }

BOOL tWavePlayer::Load(const char* fileName)
{
    m_LastLoad = tWaveLoadResult{};
    const auto fail = [this](tWaveLoadStep step) {
        m_LastLoad.step = step;
        return FALSE;
    };
    // A name too long for the buffer fails; the sound loaded before goes either way, so the player
    // is never left holding an old sound after a failed load.
    char name[kMaxFileName];
    const bool nameFits = fileName != nullptr && std::strlen(fileName) < sizeof name;
    if (nameFits) {
        std::strcpy(name, fileName);
    }
    Free();
    if (!nameFits) {
        return fail(tWaveLoadStep::NameTooLong);
    }

    OpenFile file(mmioOpen(name, nullptr, MMIO_ALLOCBUF));
    if (file.Get() == nullptr) {
        m_LastLoad.kind = toolkit::system::LastOpenKind();
        return fail(m_LastLoad.kind == toolkit::system::FileKind::CannotOpen ? tWaveLoadStep::CannotOpen
                                                                             : tWaveLoadStep::NotAFile);
    }
    MMCKINFO riff;
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(file.Get(), &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) {
        return fail(tWaveLoadStep::NoWaveForm);
    }
    MMCKINFO chunk;
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file.Get(), &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        return fail(tWaveLoadStep::NoFormatChunk);
    }
    m_LastLoad.formatSize = chunk.cksize;
    // The device reads the 16 bytes of PCM fields: a shorter block is not a format.
    if (chunk.cksize >= kMaxFormatSize || chunk.cksize < sizeof(PCMWAVEFORMAT)) {
        return fail(tWaveLoadStep::BadFormatSize);
    }
    // At least a whole WAVEFORMATEX, zero-filled, so cbSize reads as 0 when the file has none.
    const DWORD formatAlloc = std::max<DWORD>(chunk.cksize, sizeof(WAVEFORMATEX));
    std::unique_ptr<BYTE[]> format = ReadChunk(file.Get(), chunk.cksize, formatAlloc);
    if (!format) {
        return fail(tWaveLoadStep::ShortFormat);
    }
    m_LastLoad.formatRead = true;
    std::memcpy(&m_LastLoad.format, format.get(), sizeof m_LastLoad.format);
    if (FormatTag(format.get()) != WAVE_FORMAT_PCM) {
        return fail(tWaveLoadStep::NotPcm);
    }
    m_LastLoad.deviceAnswer =
        waveOutOpen(nullptr, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(format.get()), 0, 0, WAVE_FORMAT_QUERY);
    if (m_LastLoad.deviceAnswer != MMSYSERR_NOERROR) {
        return fail(tWaveLoadStep::FormatRefused);
    }
    if (mmioAscend(file.Get(), &chunk, 0) != MMSYSERR_NOERROR) {
        return fail(tWaveLoadStep::NoDataChunk);
    }
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(file.Get(), &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        return fail(tWaveLoadStep::NoDataChunk);
    }
    m_LastLoad.dataFound = true;
    m_LastLoad.dataLength = chunk.cksize;
    if (chunk.cksize == 0) {
        return fail(tWaveLoadStep::EmptyData);
    }
    // A data chunk past the limit plays its first kLargestSound bytes (whole sample blocks); the
    // file must still hold the whole chunk, as a cut-short file is damaged, not long.
    DWORD kept = chunk.cksize;
    if (kept > kLargestSound) {
        const LONG left = BytesLeft(file.Get());
        if (left < 0 || chunk.cksize > static_cast<DWORD>(left)) {
            return fail(tWaveLoadStep::ShortData);
        }
        const DWORD block = std::max<DWORD>(m_LastLoad.format.wf.nBlockAlign, 1);
        kept = kLargestSound - kLargestSound % block;
        m_LastLoad.cutShort = true;
        tErrorLog::LogPrintf("The sound %s has %lu bytes of samples, more than the %lu a sound may hold: "
                             "only its first %lu are played\n",
                             name, static_cast<unsigned long>(chunk.cksize), static_cast<unsigned long>(kLargestSound),
                             static_cast<unsigned long>(kept));
    }
    std::unique_ptr<BYTE[]> data = ReadChunk(file.Get(), kept, kept);
    if (!data) {
        return fail(tWaveLoadStep::ShortData);
    }
    file.Close();

    std::unique_ptr<WAVEHDR> header(new (std::nothrow) WAVEHDR);
    if (!header) {
        return fail(tWaveLoadStep::OutOfMemory);
    }
    header->lpData = reinterpret_cast<char*>(data.get());
    header->dwBufferLength = kept;
    header->dwFlags = 0;
    header->dwLoops = 0;

    m_pHeader = std::move(header);
    m_pData = std::move(data);
    m_pFormat = std::move(format);
    m_DataLength = kept;
    m_Loaded = TRUE;
    m_LastLoad.step = tWaveLoadStep::Loaded;
    return TRUE;
}

void tWavePlayer::Play()
{
    if (!m_Loaded) {
        return;
    }
    if (s_pCurrent != nullptr) {
        s_pCurrent->Close();
    }
    if (waveOutOpen(&m_hWaveOut, WAVE_MAPPER, Format(), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        m_hWaveOut = nullptr;
        return;
    }
    if (waveOutPrepareHeader(m_hWaveOut, m_pHeader.get(), sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        // Nobody would ever close a device that no player holds: close it here.
        waveOutClose(m_hWaveOut);
        m_hWaveOut = nullptr;
        return;
    }
    waveOutWrite(m_hWaveOut, m_pHeader.get(), sizeof(WAVEHDR));
    s_pCurrent = this;
}

void tWavePlayer::PlayLooped()
{
    if (!m_Loaded) {
        return;
    }
    m_pHeader->dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    m_pHeader->dwLoops = 0xFFFFFFFFu;
    Play();
}

void tWavePlayer::Stop()
{
    if (!m_Loaded || s_pCurrent != this || HeaderDone()) {
        return;
    }
    waveOutReset(m_hWaveOut);
    waveOutUnprepareHeader(m_hWaveOut, m_pHeader.get(), sizeof(WAVEHDR));
    waveOutClose(m_hWaveOut);
    m_hWaveOut = nullptr;
    s_pCurrent = nullptr;
}

void tWavePlayer::Close()
{
    if (!m_Loaded) {
        return;
    }
    if (!HeaderDone()) {
        waveOutReset(m_hWaveOut);
    }
    waveOutUnprepareHeader(m_hWaveOut, m_pHeader.get(), sizeof(WAVEHDR));
    waveOutClose(m_hWaveOut);
    m_hWaveOut = nullptr;
    s_pCurrent = nullptr;
}

void tWavePlayer::Free()
{
    if (!m_Loaded) {
        return;
    }
    if (s_pCurrent == this) {
        Close();
    }
    m_pHeader.reset();
    m_pData.reset();
    m_pFormat.reset();
    m_DataLength = 0;
    m_Loaded = FALSE;
}

BOOL tWavePlayer::IsPlaying() { return (m_Loaded && s_pCurrent == this && !HeaderDone()) ? TRUE : FALSE; }

DWORD tWavePlayer::GetPositionPercent()
{
    if (!m_Loaded || s_pCurrent != this) {
        return kNoPosition;
    }
    MMTIME time{};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(m_hWaveOut, &time, sizeof time) != MMSYSERR_NOERROR || time.wType != TIME_BYTES) {
        return kNoPosition;
    }
    return static_cast<DWORD>(static_cast<std::uint64_t>(time.u.cb) * 100 / m_DataLength);
}
