/*
 * Reads RIFF files through a stdio stream that the handle wraps together with the file's size at
 * open. mmioOpen opens the file and picks its buffering, and mmioRead clamps every read to the
 * recorded size. mmioDescend reads chunk headers from the stream's current position and seeks past
 * each chunk that does not match until one does or the parent's bound or the file ends. mmioAscend
 * ignores the current position and seeks from the chunk's recorded offset and size. A caller
 * therefore positions the stream (at a file's start or inside a descended parent) before each
 * descend.
 */
#include "toolkit/media/riff.h"

#include <cstdio>
#include <cstdint>
#include <string>

#include "toolkit/system/path.h"
#include "toolkit/system/regular_file.h"

// The handle is a stdio stream; HMMIO__ only gives it a distinct pointer type.
struct HMMIO__ {
    std::FILE* stream = nullptr;
    std::uint64_t size = 0; // the file's size when it was opened: no read goes past it
};

namespace {

// The full buffer used with MMIO_ALLOCBUF: 16 KiB.
constexpr std::size_t kReadBufferSize = 16 * 1024;

DWORD LittleEndian32(const unsigned char* p)
{
    // The first byte is the lowest: bytes 10 00 00 00 give 16.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

bool SeekTo(std::FILE* stream, std::uint64_t offset)
{
    // fseeko takes a signed offset, so larger values are refused before the cast.
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
        return false;
    }
    return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// The offset just past a chunk's content and its pad byte.
std::uint64_t EndOfChunk(std::uint64_t dataOffset, DWORD size) { return dataOffset + size + (size & 1u); }

bool IsContainer(FOURCC id) { return id == FOURCC_RIFF || id == FOURCC_LIST; }

// The flags are tested in this order. With none of them set, any chunk matches, so the descend
// enters the first chunk at the position.
bool Matches(const MMCKINFO& found, const MMCKINFO& wanted, UINT flags)
{
    if (flags & MMIO_FINDRIFF) {
        return found.ckid == FOURCC_RIFF && found.fccType == wanted.fccType;
    }
    if (flags & MMIO_FINDLIST) {
        return found.ckid == FOURCC_LIST && found.fccType == wanted.fccType;
    }
    if (flags & MMIO_FINDCHUNK) {
        return found.ckid == wanted.ckid;
    }
    return true;
}

} // namespace

HMMIO mmioOpen(const char* fileName, MMIOINFO* info, DWORD flags)
{
    // An info block is refused outright rather than ignored.
    if (fileName == nullptr || info != nullptr) {
        return nullptr;
    }
    // Content paths use backslashes and the platform's case-blind names.
    const std::string path = toolkit::system::ToPosixPath(fileName);
    // Only a regular file, opened so that the open cannot block (a FIFO, a device: refused).
    std::uint64_t size = 0;
    std::FILE* stream = toolkit::system::OpenRegularStream(path, &size);
    if (stream == nullptr) {
        return nullptr;
    }
    // Without MMIO_ALLOCBUF the stream is unbuffered, so each read goes to the file.
    if (flags & MMIO_ALLOCBUF) {
        std::setvbuf(stream, nullptr, _IOFBF, kReadBufferSize);
    } else {
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    // The handle owns the stream, and mmioClose closes it and frees both.
    return new HMMIO__{stream, size};
}

MMRESULT mmioClose(HMMIO file, UINT flags)
{
    if (file == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    std::fclose(file->stream);
    delete file;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, char* buffer, LONG count)
{
    if (file == nullptr || count < 0 || (buffer == nullptr && count > 0)) {
        return -1;
    }
    const off_t here = ftello(file->stream);
    if (here < 0) {
        return -1;
    }
    const std::uint64_t position = static_cast<std::uint64_t>(here);
    // With size 100, position 90 and count 20, the count becomes 10. A position past the size
    // (after a seek beyond it) leaves 0, so the read returns 0.
    const std::uint64_t left = position < file->size ? file->size - position : 0;
    if (static_cast<std::uint64_t>(count) > left) {
        count = static_cast<LONG>(left);
    }
    if (count == 0) {
        return 0;
    }
    std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(count), file->stream);
    // A short read without an error is the end of the file and returns what was read. On an error
    // the flag is cleared before -1 is returned, so the next call starts fresh.
    if (read < static_cast<std::size_t>(count) && std::ferror(file->stream)) {
        std::clearerr(file->stream);
        return -1;
    }
    return static_cast<LONG>(read);
}

LONG mmioSeek(HMMIO file, LONG offset, int origin)
{
    if (file == nullptr || (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)) {
        return -1;
    }
    if (fseeko(file->stream, offset, origin) != 0) {
        return -1;
    }
    off_t position = ftello(file->stream);
    // The stream stays moved even when its position does not fit a LONG and -1 is returned.
    if (position < 0 || position > INT32_MAX) {
        return -1;
    }
    return static_cast<LONG>(position);
}

MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags)
{
    if (file == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (chunk == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    std::FILE* stream = file->stream;
    const bool bounded = parent != nullptr;
    // The bound is the parent's content end without its pad: a parent with content at 12 and size
    // 100 gives 112.
    const std::uint64_t limit = bounded ? static_cast<std::uint64_t>(parent->dwDataOffset) + parent->cksize : 0;

    for (;;) {
        off_t here = ftello(stream);
        if (here < 0) {
            return MMIOERR_CANNOTSEEK;
        }
        const auto start = static_cast<std::uint64_t>(here);
        // A whole 8-byte header must fit inside the bound, or the search ends.
        if (bounded && start + 8 > limit) {
            return MMIOERR_CHUNKNOTFOUND;
        }
        unsigned char header[8];
        if (std::fread(header, 1, sizeof header, stream) != sizeof header) {
            return MMIOERR_CHUNKNOTFOUND;
        }
        MMCKINFO found;
        found.ckid = LittleEndian32(header);
        found.cksize = LittleEndian32(header + 4);
        const std::uint64_t dataOffset = start + 8;
        // dwDataOffset is 32 bits wide, so a chunk deeper in the file ends the search.
        if (dataOffset > UINT32_MAX) {
            return MMIOERR_CHUNKNOTFOUND;
        }
        found.dwDataOffset = static_cast<DWORD>(dataOffset);
        if (IsContainer(found.ckid)) {
            unsigned char form[4];
            // Reading the form type moves the position 4 bytes on. On a match the position is then
            // already past it.
            if (found.cksize < 4 || std::fread(form, 1, sizeof form, stream) != sizeof form) {
                // A container too short for its form type: skip it like any other chunk.
                found.fccType = 0;
            } else {
                found.fccType = LittleEndian32(form);
            }
        }
        // A container shorter than its form type never matches, even with flags 0.
        if (Matches(found, *chunk, flags) && (!IsContainer(found.ckid) || found.cksize >= 4)) {
            *chunk = found;
            // The position is already at the content (after the form type of a container).
            return MMSYSERR_NOERROR;
        }
        // A header at 0 with size 5 has content at 8, and the next header is read at 8 + 5 + 1 pad
        // = 14.
        if (!SeekTo(stream, EndOfChunk(dataOffset, found.cksize))) {
            return MMIOERR_CANNOTSEEK;
        }
    }
}

MMRESULT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT flags)
{
    if (file == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    if (chunk == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    // For a container dwDataOffset is the form type's offset and cksize counts the form type, so
    // the end is the same. A chunk at 12 with size 7 ends at 12 + 7 + 1 = 20.
    if (!SeekTo(file->stream, EndOfChunk(chunk->dwDataOffset, chunk->cksize))) {
        return MMIOERR_CANNOTSEEK;
    }
    return MMSYSERR_NOERROR;
}
