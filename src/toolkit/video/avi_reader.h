// Reads AVI files: the RIFF 'AVI ' form's stream headers ('hdrl': 'avih', and one 'strl' list of
// 'strh' and 'strf' per stream) and then the chunks of the 'movi' list in file order, including those
// inside 'rec ' lists and in the 'movi' lists of OpenDML 'AVIX' continuations. The file is untrusted:
// every size is bounded by its container and by the file's end, and no count in it is believed; after
// damaged data where a chunk should begin, reading goes on at the next chunk header found.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::video {

constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24);
}

// BITMAPINFOHEADER of a video stream; `extra` is what follows the 40 bytes (a palette, or the codec's
// own set-up data).
struct AviVideoFormat {
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::vector<std::uint8_t> extra;
};

// WAVEFORMATEX of a sound stream; `extra` holds the cbSize bytes after the 18 (those the chunk has).
struct AviSoundFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    bool extended = false; // WAVEFORMATEX (18 bytes or more) rather than the 14- or 16-byte forms
    std::vector<std::uint8_t> extra;
};

struct AviStream {
    enum class Kind { Video, Sound, Other };
    Kind kind = Kind::Other;
    std::uint32_t handler = 0;
    std::uint32_t scale = 0; // the stream's time unit is scale / rate seconds
    std::uint32_t rate = 0;
    std::uint32_t length = 0; // in time units: the pictures announced, for a video stream
    AviVideoFormat video;
    AviSoundFormat sound;
};

// One chunk of the 'movi' list: 'NNdc' / 'NNdb' (a picture), 'NNwb' (sound), 'NNpc' (a palette
// change) and others, `type` being its last two characters.
struct AviChunk {
    int stream = -1;
    char type[2] = {0, 0};
    // The bytes the file holds of it: less than its header says when the file is cut short.
    std::uint32_t size = 0;
};

class AviReader {
public:
    // Streams beyond this are ignored: a chunk names its stream with two decimal digits.
    static constexpr int kMostStreams = 100;
    // Chunks larger than this are skipped unread (a picture of 4096 x 4096 x 32 bits is 64 MB).
    static constexpr std::uint32_t kLargestChunk = 64u << 20;

    ~AviReader();
    AviReader(const AviReader&) = delete;
    AviReader& operator=(const AviReader&) = delete;

    // Opens a POSIX path and reads its headers up to the start of the 'movi' list. Null with a
    // reason in `error` when it is not an AVI file with stream headers and a 'movi' list.
    static std::unique_ptr<AviReader> Open(const std::string& path, std::string& error);

    const std::vector<AviStream>& Streams() const { return m_Streams; }
    std::uint32_t MicroSecondsPerFrame() const { return m_MicroSecondsPerFrame; }

    enum class Next { Chunk, End, Error };
    // Moves to the next stream chunk of the 'movi' lists; its content is then read with ReadData
    // (or skipped by the next call). Error: the file could not be read (see ReadError()).
    Next NextChunk(AviChunk& chunk);
    // Reads the whole content of the chunk NextChunk found into `to` (chunk.size bytes).
    bool ReadData(std::uint8_t* to);
    const std::string& ReadError() const { return m_ReadError; }

private:
    // A RIFF or LIST the reader is inside: where its content ends, and whether stream chunks count
    // in it ('movi' and 'rec ').
    struct Container {
        std::uint64_t end;
        bool holdsStreamChunks;
    };

    AviReader() = default;
    bool ReadAt(std::uint64_t offset, void* to, std::size_t count);
    bool ReadHeaders(std::string& error);
    bool ReadStreamList(std::uint64_t start, std::uint64_t end);
    bool IsPlausibleChunk(const std::uint8_t* header, std::uint64_t data) const;
    // The offset of the first chunk header at or after `from`, or `end` when there is none.
    std::uint64_t FindChunk(std::uint64_t from, std::uint64_t end);
    bool Fail(const char* what);

    std::FILE* m_File = nullptr;
    std::uint64_t m_FileSize = 0;
    std::uint64_t m_Position = 0; // of the stdio stream
    bool m_ReadFailed = false;
    std::vector<AviStream> m_Streams;
    std::uint32_t m_MicroSecondsPerFrame = 0;
    std::vector<Container> m_Containers; // the innermost last
    std::uint64_t m_Next = 0;            // where the next chunk header is looked for
    std::uint64_t m_ChunkData = 0;       // the content of the chunk NextChunk found
    std::uint32_t m_ChunkSize = 0;
    std::string m_ReadError;
};

} // namespace toolkit::video
