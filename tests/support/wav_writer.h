// Writes WAV (RIFF) files with exactly the chunks a test asks for: any order, extra chunks, odd sizes
// with or without their pad byte, declared sizes that differ from the content, truncated files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// The fields of a format block ("fmt " chunk content), little-endian on disk.
struct WavFormat {
    std::uint16_t formatTag = 1; // PCM
    std::uint16_t channels = 1;
    std::uint32_t samplesPerSec = 8000;
    std::uint16_t bitsPerSample = 16;
    // Derived from the above unless set.
    std::optional<std::uint32_t> avgBytesPerSec;
    std::optional<std::uint16_t> blockAlign;
    // Bytes after the 16 PCM fields (for example a cbSize word and what it counts).
    Bytes extra;

    std::uint16_t BlockAlign() const;
    Bytes Encode() const;
};

struct WavChunk {
    std::string id;                      // four characters
    Bytes content;
    std::optional<std::uint32_t> declaredSize; // the size field, when it must lie
    bool pad = true;                     // write the pad byte after odd content
};

class WavBuilder {
public:
    WavBuilder& Chunk(const std::string& id, Bytes content);
    WavBuilder& Chunk(WavChunk chunk);
    WavBuilder& Fmt(const WavFormat& format);
    WavBuilder& Data(Bytes samples);
    // The RIFF form type (default "WAVE") and a size field that lies.
    WavBuilder& FormType(const std::string& type);
    WavBuilder& RiffSize(std::uint32_t size);

    // The whole file: "RIFF", size, form type, chunks in the order given.
    Bytes Build() const;

private:
    std::vector<WavChunk> m_Chunks;
    std::string m_FormType = "WAVE";
    std::optional<std::uint32_t> m_RiffSize;
};

// A plain PCM file: "fmt " then "data".
Bytes PcmWav(const WavFormat& format, const Bytes& samples);

// Writes bytes to a file (only the first `keep` bytes when given); false on failure.
bool WriteFile(const std::string& path, const Bytes& bytes, std::optional<std::size_t> keep = std::nullopt);
// Reads a whole file; empty when missing.
Bytes ReadFile(const std::string& path);

// Sample data that never looks like silence: 16-bit little-endian frames counting up from `start`
// (all channels of a frame carry the same value), wrapping past 0x7FFF to 0x0100.
Bytes CountingSamples16(std::size_t frames, int channels = 1, std::uint16_t start = 0x0100);
// 8-bit (unsigned) samples cycling through 1..254, never 0x80 twice in a row.
Bytes CountingSamples8(std::size_t frames, int channels = 1);

// Little-endian helpers.
void PutLE16(Bytes& out, std::uint16_t v);
void PutLE32(Bytes& out, std::uint32_t v);

} // namespace fixtures
