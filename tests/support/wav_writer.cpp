/*
 * Lays out RIFF bytes for tests. The little-endian helpers and PutId write fields, and WavFormat
 * encodes a format block. WavBuilder keeps chunks in call order and serialises them only in Build,
 * applying each chunk's declared size and pad choice. The file helpers and sample generators
 * supply content and move bytes to and from disk.
 */
#include "tests/support/wav_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fixtures {

void PutLE16(Bytes& out, std::uint16_t v)
{
    // Low byte first: 0x1234 is written as 34 12.
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLE32(Bytes& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
}

namespace {

void PutId(Bytes& out, const std::string& id)
{
    for (std::size_t i = 0; i < 4; ++i) {
        // Shorter ids are padded with spaces ("fmt" becomes "fmt "), and longer ones are cut to
        // four characters.
        out.push_back(i < id.size() ? static_cast<std::uint8_t>(id[i]) : ' ');
    }
}

} // namespace

std::uint16_t WavFormat::BlockAlign() const
{
    // Integer division of the bit depth: 2 channels of 16 bits give 4, while 12-bit samples count
    // as one byte each.
    return blockAlign.value_or(static_cast<std::uint16_t>(channels * (bitsPerSample / 8)));
}

Bytes WavFormat::Encode() const
{
    Bytes out;
    PutLE16(out, formatTag);
    PutLE16(out, channels);
    PutLE32(out, samplesPerSec);
    // With the defaults (8000 Hz, mono, 16-bit), this gives 8000 * 2 = 16000.
    PutLE32(out, avgBytesPerSec.value_or(samplesPerSec * BlockAlign()));
    PutLE16(out, BlockAlign());
    PutLE16(out, bitsPerSample);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

WavBuilder& WavBuilder::Chunk(const std::string& id, Bytes content)
{
    WavChunk chunk;
    chunk.id = id;
    chunk.content = std::move(content);
    return Chunk(std::move(chunk));
}

WavBuilder& WavBuilder::Chunk(WavChunk chunk)
{
    m_Chunks.push_back(std::move(chunk));
    return *this;
}

WavBuilder& WavBuilder::Fmt(const WavFormat& format) { return Chunk("fmt ", format.Encode()); }

WavBuilder& WavBuilder::Data(Bytes samples) { return Chunk("data", std::move(samples)); }

WavBuilder& WavBuilder::FormType(const std::string& type)
{
    m_FormType = type;
    return *this;
}

WavBuilder& WavBuilder::RiffSize(std::uint32_t size)
{
    m_RiffSize = size;
    return *this;
}

Bytes WavBuilder::Build() const
{
    Bytes body;
    PutId(body, m_FormType);
    for (const WavChunk& chunk : m_Chunks) {
        PutId(body, chunk.id);
        PutLE32(body, chunk.declaredSize.value_or(static_cast<std::uint32_t>(chunk.content.size())));
        body.insert(body.end(), chunk.content.begin(), chunk.content.end());
        // The pad byte depends on the content's real length, not on declaredSize, so a lying size
        // field does not move the chunks that follow.
        if (chunk.pad && (chunk.content.size() & 1)) {
            body.push_back(0);
        }
    }
    Bytes out;
    PutId(out, "RIFF");
    // The default counts the form type and all chunks with their pad bytes, but not "RIFF" or this
    // field itself.
    PutLE32(out, m_RiffSize.value_or(static_cast<std::uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes PcmWav(const WavFormat& format, const Bytes& samples)
{
    return WavBuilder().Fmt(format).Data(samples).Build();
}

bool WriteFile(const std::string& path, const Bytes& bytes, std::optional<std::size_t> keep)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    // keep is clamped to the data, so a keep larger than the bytes writes them all.
    const std::size_t count = keep ? std::min(*keep, bytes.size()) : bytes.size();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
    return static_cast<bool>(out);
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    // A file that cannot be opened and an empty file both give empty bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes CountingSamples16(std::size_t frames, int channels, std::uint16_t start)
{
    Bytes out;
    out.reserve(frames * static_cast<std::size_t>(channels) * 2);
    std::uint16_t value = start;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            PutLE16(out, value);
        }
        // The wrap happens after 0x7FFF is written, so the sequence goes 0x7FFE, 0x7FFF, 0x0100.
        value = value >= 0x7FFF ? 0x0100 : static_cast<std::uint16_t>(value + 1);
    }
    return out;
}

Bytes CountingSamples8(std::size_t frames, int channels)
{
    Bytes out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // The value cycles with period 254: frame 253 is 254, and frame 254 is 1 again.
        const auto value = static_cast<std::uint8_t>(1 + i % 254);
        for (int c = 0; c < channels; ++c) {
            out.push_back(value);
        }
    }
    return out;
}

} // namespace fixtures
