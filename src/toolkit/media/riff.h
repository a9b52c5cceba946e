// The multimedia-file layer: buffered reading of RIFF files, chunk by chunk.
// A RIFF file is a tree of chunks: a four-character identifier, a 32-bit little-endian size and the
// content, padded to an even length. "RIFF" and "LIST" chunks begin their content with a form type
// and hold further chunks.
#pragma once

#include "toolkit/base/win_types.h"

using FOURCC = DWORD;
using MMRESULT = UINT;

struct HMMIO__;
using HMMIO = HMMIO__*;

// Optional parameters of mmioOpen; this layer takes none and accepts only a null pointer.
struct MMIOINFO;

// Where a chunk was found: identifier, content size, form type (RIFF and LIST only), the file offset of
// the content (for RIFF and LIST: of the form type) and flags.
struct MMCKINFO {
    FOURCC ckid = 0;
    DWORD cksize = 0;
    FOURCC fccType = 0;
    DWORD dwDataOffset = 0;
    DWORD dwFlags = 0;
};
using LPMMCKINFO = MMCKINFO*;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d)
{
    return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) | (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}

constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

// mmioOpen flags. Only reading is offered.
constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
// mmioDescend flags.
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr UINT MMIO_FINDLIST = 0x0040;
// MMCKINFO::dwFlags: the chunk's size was changed by the writer (never set by a reader).
constexpr DWORD MMIO_DIRTY = 0x10000000;

// Results.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MMIOERR_BASE = 256;
constexpr MMRESULT MMIOERR_CANNOTSEEK = MMIOERR_BASE + 7;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = MMIOERR_BASE + 9;

// Opens the file for reading; MMIO_ALLOCBUF reads through a buffer. The name is a path as the system
// writes it (backslashes allowed). Null when the file can't be opened or an info block is passed.
HMMIO mmioOpen(const char* fileName, MMIOINFO* info, DWORD flags);

// Closes the file. flags must be 0.
MMRESULT mmioClose(HMMIO file, UINT flags);

// Reads up to count bytes at the current position: the count read (0 at the end), -1 on error.
LONG mmioRead(HMMIO file, char* buffer, LONG count);

// Moves the current position like fseek (SEEK_SET, SEEK_CUR, SEEK_END): the new position, -1 on error.
LONG mmioSeek(HMMIO file, LONG offset, int origin);

// Searches from the current position for a chunk and enters it: afterwards the position is the start of
// its content (after the form type of a RIFF or LIST chunk). With a parent the search stays inside the
// parent's content. Flags: MMIO_FINDCHUNK (identifier chunk->ckid), MMIO_FINDRIFF / MMIO_FINDLIST
// (a RIFF / LIST chunk of form chunk->fccType), 0 (the chunk at the current position).
// MMIOERR_CHUNKNOTFOUND when the search reaches the end of the parent or the file.
MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags);

// Leaves a chunk entered by mmioDescend: the position moves past its content and its pad byte.
MMRESULT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT flags);
