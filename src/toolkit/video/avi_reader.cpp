// The AVI reader: a walk over the RIFF chunk tree with every size clamped to its container and to
// the end of the file (a cut-short file plays as far as it goes).
#include "toolkit/video/avi_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "toolkit/system/regular_file.h"

namespace toolkit::video {

namespace {

constexpr std::uint32_t kRiff = FourCC('R', 'I', 'F', 'F');
constexpr std::uint32_t kList = FourCC('L', 'I', 'S', 'T');
constexpr std::uint32_t kAvi = FourCC('A', 'V', 'I', ' ');
constexpr std::uint32_t kAvix = FourCC('A', 'V', 'I', 'X');
constexpr std::uint32_t kHdrl = FourCC('h', 'd', 'r', 'l');
constexpr std::uint32_t kAvih = FourCC('a', 'v', 'i', 'h');
constexpr std::uint32_t kStrl = FourCC('s', 't', 'r', 'l');
constexpr std::uint32_t kStrh = FourCC('s', 't', 'r', 'h');
constexpr std::uint32_t kStrf = FourCC('s', 't', 'r', 'f');
constexpr std::uint32_t kMovi = FourCC('m', 'o', 'v', 'i');
constexpr std::uint32_t kRec = FourCC('r', 'e', 'c', ' ');
constexpr std::uint32_t kVids = FourCC('v', 'i', 'd', 's');
constexpr std::uint32_t kAuds = FourCC('a', 'u', 'd', 's');

constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;
// A stream format block larger than this is not a real one (a palette and set-up data are small).
constexpr std::uint32_t kLargestFormat = 1u << 20;
// RIFF, 'movi' and 'rec ' lists nest no deeper in a real file.
constexpr std::size_t kDeepestNesting = 8;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The offset just past a chunk's content and pad byte, never past its container's end.
std::uint64_t ChunkEnd(std::uint64_t data, std::uint32_t size, std::uint64_t containerEnd)
{
    return std::min(data + size + (size & 1u), containerEnd);
}

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAlphanumeric(std::uint8_t c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr std::uint32_t kJunk = FourCC('J', 'U', 'N', 'K');
constexpr std::uint32_t kIdx1 = FourCC('i', 'd', 'x', '1');
// How much of the file is read at a time while looking for the next chunk after a damaged one.
constexpr std::size_t kResyncBlock = 4096;

void ParseVideoFormat(const std::vector<std::uint8_t>& f, AviStream& stream)
{
    if (f.size() < 40) {
        stream.kind = AviStream::Kind::Other;
        return;
    }
    AviVideoFormat& v = stream.video;
    v.width = static_cast<std::int32_t>(Le32(&f[4]));
    v.height = static_cast<std::int32_t>(Le32(&f[8]));
    v.bitCount = Le16(&f[14]);
    v.compression = Le32(&f[16]);
    v.extra.assign(f.begin() + 40, f.end());
}

void ParseSoundFormat(const std::vector<std::uint8_t>& f, AviStream& stream)
{
    if (f.size() < 14) {
        stream.kind = AviStream::Kind::Other;
        return;
    }
    AviSoundFormat& s = stream.sound;
    s.formatTag = Le16(&f[0]);
    s.channels = Le16(&f[2]);
    s.samplesPerSec = Le32(&f[4]);
    s.avgBytesPerSec = Le32(&f[8]);
    s.blockAlign = Le16(&f[12]);
    s.bitsPerSample = f.size() >= 16 ? Le16(&f[14]) : 8; // the 14-byte WAVEFORMAT has no depth: 8 bits
    if (f.size() < 18)
        return;
    s.extended = true;
    std::size_t extra = std::min<std::size_t>(Le16(&f[16]), f.size() - 18);
    std::size_t from = 18;
    // WAVEFORMATEXTENSIBLE: valid bits, channel mask, then the sub-format GUID whose first two bytes
    // are the format tag it stands for; what follows the 22 bytes is the codec's set-up data.
    if (s.formatTag == kWaveFormatExtensible && extra >= 22) {
        s.formatTag = Le16(&f[18 + 6]);
        from += 22;
        extra -= 22;
    }
    s.extra.assign(f.begin() + static_cast<std::ptrdiff_t>(from),
                   f.begin() + static_cast<std::ptrdiff_t>(from + extra));
}

} // namespace

AviReader::~AviReader()
{
    if (m_File)
        std::fclose(m_File);
}

std::unique_ptr<AviReader> AviReader::Open(const std::string& path, std::string& error)
{
    std::unique_ptr<AviReader> reader(new AviReader);
    // Only a regular file, opened so that the open cannot block; read no further than its size then.
    errno = 0;
    reader->m_File = system::OpenRegularStream(path, &reader->m_FileSize);
    if (!reader->m_File) {
        const system::FileKind kind = system::LastOpenKind();
        error = "cannot open '" + path + "': " +
                (kind == system::FileKind::CannotOpen ? std::string(std::strerror(errno))
                                                      : std::string(system::FileKindName(kind)) + ", not a file");
        return nullptr;
    }
    std::string why;
    if (!reader->ReadHeaders(why)) {
        error = "cannot read '" + path + "': " + (reader->m_ReadError.empty() ? why : reader->m_ReadError);
        return nullptr;
    }
    return reader;
}

bool AviReader::ReadAt(std::uint64_t offset, void* to, std::size_t count)
{
    if (offset > m_FileSize || count > m_FileSize - offset)
        return false;
    if (offset != m_Position) {
        if (fseeko(m_File, static_cast<off_t>(offset), SEEK_SET) != 0)
            return Fail(std::strerror(errno));
        m_Position = offset;
    }
    const std::size_t got = std::fread(to, 1, count, m_File);
    m_Position += got;
    if (got == count)
        return true;
    if (std::ferror(m_File))
        return Fail(std::strerror(errno));
    return false; // the file was shortened while open
}

bool AviReader::Fail(const char* what)
{
    m_ReadFailed = true;
    if (m_ReadError.empty())
        m_ReadError = what;
    return false;
}

bool AviReader::ReadHeaders(std::string& error)
{
    std::uint8_t head[12];
    if (!ReadAt(0, head, sizeof head) || Le32(head) != kRiff || Le32(head + 8) != kAvi) {
        error = "not an AVI file";
        return false;
    }
    const std::uint32_t riffSize = Le32(head + 4);
    // A writer that never finished leaves the size 0; one that was cut short, a size past the end.
    const std::uint64_t riffEnd = riffSize == 0 ? m_FileSize : ChunkEnd(8, riffSize, m_FileSize);
    bool haveHeaders = false;
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        std::uint8_t header[12];
        if (!ReadAt(at, header, 8))
            break;
        const std::uint32_t id = Le32(header);
        const std::uint32_t size = Le32(header + 4);
        const std::uint64_t data = at + 8;
        const std::uint64_t end = ChunkEnd(data, size, riffEnd);
        if (id == kList && data + 4 <= riffEnd && ReadAt(data, header + 8, 4)) {
            const std::uint32_t type = Le32(header + 8);
            if (type == kHdrl && !haveHeaders) {
                haveHeaders = true;
                for (std::uint64_t child = data + 4; child + 8 <= end;) {
                    std::uint8_t ch[12];
                    if (!ReadAt(child, ch, 8))
                        break;
                    const std::uint32_t childSize = Le32(ch + 4);
                    const std::uint64_t childData = child + 8;
                    const std::uint64_t childEnd = ChunkEnd(childData, childSize, end);
                    if (Le32(ch) == kAvih && childData + 4 <= childEnd && ReadAt(childData, ch + 8, 4))
                        m_MicroSecondsPerFrame = Le32(ch + 8);
                    else if (Le32(ch) == kList && childData + 4 <= childEnd && ReadAt(childData, ch + 8, 4) &&
                             Le32(ch + 8) == kStrl && m_Streams.size() < static_cast<std::size_t>(kMostStreams) &&
                             !ReadStreamList(childData + 4, childEnd))
                        return false;
                    child = childEnd;
                }
            } else if (type == kMovi) {
                if (!haveHeaders || m_Streams.empty()) {
                    error = "no stream headers before the pictures";
                    return false;
                }
                const std::uint64_t moviEnd = size == 0 ? riffEnd : end;
                m_Containers = {Container{riffEnd, false}, Container{moviEnd, true}};
                m_Next = data + 4;
                return true;
            }
        }
        if (m_ReadFailed)
            return false;
        at = end;
    }
    error = m_ReadFailed ? m_ReadError : haveHeaders ? "no pictures ('movi' list)" : "no stream headers";
    return false;
}

bool AviReader::ReadStreamList(std::uint64_t start, std::uint64_t end)
{
    AviStream stream;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> format;
    for (std::uint64_t at = start; at + 8 <= end;) {
        std::uint8_t header[8];
        if (!ReadAt(at, header, sizeof header))
            break;
        const std::uint32_t id = Le32(header);
        const std::uint32_t size = Le32(header + 4);
        const std::uint64_t data = at + 8;
        const std::uint64_t next = ChunkEnd(data, size, end);
        const std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(size, end - data));
        if (id == kStrh && type == 0) {
            std::uint8_t strh[36] = {};
            if (ReadAt(data, strh, std::min<std::size_t>(held, sizeof strh)) && held >= 8) {
                type = Le32(strh);
                stream.handler = Le32(strh + 4);
                if (held >= 28) {
                    stream.scale = Le32(strh + 20);
                    stream.rate = Le32(strh + 24);
                }
                if (held >= 36)
                    stream.length = Le32(strh + 32);
            }
        } else if (id == kStrf && format.empty() && held <= kLargestFormat) {
            format.resize(held);
            if (!ReadAt(data, format.data(), held))
                format.clear();
        }
        if (m_ReadFailed)
            return false;
        at = next;
    }
    // The stream keeps its place even when it is not understood: chunks name streams by position.
    if (type == kVids) {
        stream.kind = AviStream::Kind::Video;
        ParseVideoFormat(format, stream);
    } else if (type == kAuds) {
        stream.kind = AviStream::Kind::Sound;
        ParseSoundFormat(format, stream);
    }
    m_Streams.push_back(std::move(stream));
    return true;
}

AviReader::Next AviReader::NextChunk(AviChunk& chunk)
{
    for (;;) {
        if (m_ReadFailed)
            return Next::Error;
        std::uint8_t header[12];
        if (m_Containers.empty()) {
            // Between RIFF forms: an OpenDML file goes on in 'AVIX' forms, each with a 'movi' list.
            if (m_Next + 12 > m_FileSize || !ReadAt(m_Next, header, 12))
                return m_ReadFailed ? Next::Error : Next::End;
            const std::uint32_t size = Le32(header + 4);
            const std::uint64_t end = size == 0 ? m_FileSize : ChunkEnd(m_Next + 8, size, m_FileSize);
            if (Le32(header) == kRiff && Le32(header + 8) == kAvix && size >= 4) {
                m_Containers.push_back(Container{end, false});
                m_Next += 12;
            } else {
                m_Next = end;
            }
            continue;
        }
        const Container top = m_Containers.back();
        if (m_Next + 8 > top.end) {
            m_Next = top.end;
            m_Containers.pop_back();
            continue;
        }
        const std::uint64_t at = m_Next;
        if (!ReadAt(at, header, 8)) {
            m_Next = top.end;
            continue;
        }
        const std::uint32_t id = Le32(header);
        const std::uint32_t size = Le32(header + 4);
        const std::uint64_t data = at + 8;
        if (top.holdsStreamChunks && !IsPlausibleChunk(header, data)) {
            // Damaged data where a chunk should begin: the next chunk is looked for byte by byte.
            m_Next = FindChunk(at + 1, top.end);
            continue;
        }
        const std::uint64_t end = ChunkEnd(data, size, top.end);
        m_Next = end;
        if (id == kList && data + 4 <= top.end && m_Containers.size() < kDeepestNesting) {
            if (!ReadAt(data, header + 8, 4))
                continue;
            const std::uint32_t type = Le32(header + 8);
            if (type == kMovi || (type == kRec && top.holdsStreamChunks)) {
                m_Containers.push_back(Container{size == 0 ? top.end : std::max(end, data + 4), true});
                m_Next = data + 4;
            }
            continue;
        }
        if (!top.holdsStreamChunks || !IsDigit(header[0]) || !IsDigit(header[1]) || size > kLargestChunk)
            continue;
        chunk.stream = (header[0] - '0') * 10 + (header[1] - '0');
        chunk.type[0] = static_cast<char>(header[2]);
        chunk.type[1] = static_cast<char>(header[3]);
        chunk.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, top.end - data));
        m_ChunkData = data;
        m_ChunkSize = chunk.size;
        return Next::Chunk;
    }
}

// A chunk header in a 'movi' list: a known identifier or a stream chunk of a stream the headers
// named, whose content ends within the file.
bool AviReader::IsPlausibleChunk(const std::uint8_t* header, std::uint64_t data) const
{
    const std::uint32_t id = Le32(header);
    if (data + Le32(header + 4) > m_FileSize)
        return false;
    if (id == kList || id == kJunk || id == kIdx1 || (header[0] == 'i' && header[1] == 'x'))
        return true;
    return IsDigit(header[0]) && IsDigit(header[1]) && IsAlphanumeric(header[2]) && IsAlphanumeric(header[3]) &&
           static_cast<std::size_t>((header[0] - '0') * 10 + (header[1] - '0')) < m_Streams.size();
}

std::uint64_t AviReader::FindChunk(std::uint64_t from, std::uint64_t end)
{
    std::uint8_t block[kResyncBlock];
    for (std::uint64_t at = from; at + 8 <= end;) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, end - at));
        if (!ReadAt(at, block, count))
            return end;
        for (std::size_t i = 0; i + 8 <= count; ++i)
            if (IsPlausibleChunk(block + i, at + i + 8))
                return at + i;
        at += count - 7; // the last 7 bytes may begin a header that the next block completes
    }
    return end;
}

bool AviReader::ReadData(std::uint8_t* to) { return ReadAt(m_ChunkData, to, m_ChunkSize); }

} // namespace toolkit::video
