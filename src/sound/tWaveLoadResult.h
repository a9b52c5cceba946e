// Where tWavePlayer::Load stopped and what it had read of the file by then: the player itself only
// answers TRUE or FALSE, the content checker tells the author which step refused the file.
#pragma once

#include "toolkit/media/wave_out.h"
#include "toolkit/system/regular_file.h"

enum class tWaveLoadStep {
    NotTried,      // no Load yet
    Loaded,        // the sound is loaded
    NameTooLong,   // the file name does not fit the 260-character buffer
    CannotOpen,    // the file is missing or cannot be read
    NotAFile,      // a FIFO, a socket, a device or a folder: refused without reading (see kind)
    NoWaveForm,    // no RIFF chunk of form type "WAVE"
    NoFormatChunk, // no "fmt " chunk inside it
    BadFormatSize, // a format block shorter than the 16 PCM bytes, or of 65,536 bytes and more
    ShortFormat,   // the file ends inside the format block
    NotPcm,        // a format tag other than 1 (PCM)
    FormatRefused, // the wave output does not take the format (see deviceAnswer)
    NoDataChunk,   // no "data" chunk after the "fmt " chunk
    EmptyData,     // a data chunk of 0 bytes
    ShortData,     // the file ends inside the data chunk
    OutOfMemory,
};

struct tWaveLoadResult {
    tWaveLoadStep step = tWaveLoadStep::NotTried;
    // NotAFile: what the name leads to instead of a file.
    toolkit::system::FileKind kind = toolkit::system::FileKind::Regular;
    // The format block's PCM fields, once the block was read (formatRead), and its whole size.
    bool formatRead = false;
    PCMWAVEFORMAT format{};
    DWORD formatSize = 0;
    // The wave output's answer to the format query (MMSYSERR_NOERROR, WAVERR_BADFORMAT, or
    // MMSYSERR_NODRIVER when the machine has no sound output).
    MMRESULT deviceAnswer = MMSYSERR_NOERROR;
    // The data chunk's size, once it was found.
    bool dataFound = false;
    DWORD dataLength = 0;
    // Loaded, but only the first tWavePlayer::kLargestSound bytes of a longer data chunk are kept.
    bool cutShort = false;
};
