// The AVI tag tables and the decoder parameters made from stream headers.
#include "toolkit/video/avi_codecs.h"

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavcodec/defs.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace toolkit::video {

namespace {

// One row of the compression table: the code as the 32-bit little-endian value read from the
// header, and the libavcodec decoder for it.
struct VideoTag {
    std::uint32_t fourcc;
    AVCodecID codec;
};

// biCompression 0 (BI_RGB), 1 (BI_RLE8), 2 (BI_RLE4) and 3 (BI_BITFIELDS) are numbers, not letters.
const VideoTag kVideoTags[] = {
    {0, AV_CODEC_ID_RAWVIDEO},
    {3, AV_CODEC_ID_RAWVIDEO},
    {FourCC('D', 'I', 'B', ' '), AV_CODEC_ID_RAWVIDEO},
    {FourCC('Y', 'U', 'Y', '2'), AV_CODEC_ID_RAWVIDEO},
    {FourCC('U', 'Y', 'V', 'Y'), AV_CODEC_ID_RAWVIDEO},
    {FourCC('I', '4', '2', '0'), AV_CODEC_ID_RAWVIDEO},
    {FourCC('Y', 'V', '1', '2'), AV_CODEC_ID_RAWVIDEO},
    {1, AV_CODEC_ID_MSRLE},
    {2, AV_CODEC_ID_MSRLE},
    {FourCC('M', 'R', 'L', 'E'), AV_CODEC_ID_MSRLE},
    {FourCC('C', 'R', 'A', 'M'), AV_CODEC_ID_MSVIDEO1},
    {FourCC('M', 'S', 'V', 'C'), AV_CODEC_ID_MSVIDEO1},
    {FourCC('W', 'H', 'A', 'M'), AV_CODEC_ID_MSVIDEO1},
    {FourCC('C', 'V', 'I', 'D'), AV_CODEC_ID_CINEPAK},
    {FourCC('I', 'V', '2', '0'), AV_CODEC_ID_INDEO2},
    {FourCC('R', 'T', '2', '1'), AV_CODEC_ID_INDEO2},
    {FourCC('I', 'V', '3', '1'), AV_CODEC_ID_INDEO3},
    {FourCC('I', 'V', '3', '2'), AV_CODEC_ID_INDEO3},
    {FourCC('I', 'V', '4', '1'), AV_CODEC_ID_INDEO4},
    {FourCC('I', 'V', '5', '0'), AV_CODEC_ID_INDEO5},
    {FourCC('U', 'L', 'T', 'I'), AV_CODEC_ID_ULTI},
    {FourCC('T', 'S', 'C', 'C'), AV_CODEC_ID_TSCC},
    {FourCC('M', 'J', 'P', 'G'), AV_CODEC_ID_MJPEG},
    {FourCC('J', 'P', 'G', 'L'), AV_CODEC_ID_MJPEG},
    {FourCC('A', 'V', 'R', 'N'), AV_CODEC_ID_MJPEG},
    {FourCC('D', 'M', 'B', '1'), AV_CODEC_ID_MJPEG},
    {FourCC('X', 'V', 'I', 'D'), AV_CODEC_ID_MPEG4},
    {FourCC('D', 'I', 'V', 'X'), AV_CODEC_ID_MPEG4},
    {FourCC('D', 'X', '5', '0'), AV_CODEC_ID_MPEG4},
    {FourCC('F', 'M', 'P', '4'), AV_CODEC_ID_MPEG4},
    {FourCC('M', 'P', '4', 'V'), AV_CODEC_ID_MPEG4},
    {FourCC('M', 'P', '4', 'S'), AV_CODEC_ID_MPEG4},
    {FourCC('M', '4', 'S', '2'), AV_CODEC_ID_MPEG4},
    {FourCC('3', 'I', 'V', '2'), AV_CODEC_ID_MPEG4},
    {FourCC('M', 'P', 'G', '4'), AV_CODEC_ID_MSMPEG4V1},
    {FourCC('M', 'P', '4', '1'), AV_CODEC_ID_MSMPEG4V1},
    {FourCC('D', 'I', 'V', '1'), AV_CODEC_ID_MSMPEG4V1},
    {FourCC('M', 'P', '4', '2'), AV_CODEC_ID_MSMPEG4V2},
    {FourCC('D', 'I', 'V', '2'), AV_CODEC_ID_MSMPEG4V2},
    {FourCC('M', 'P', '4', '3'), AV_CODEC_ID_MSMPEG4V3},
    {FourCC('D', 'I', 'V', '3'), AV_CODEC_ID_MSMPEG4V3},
    {FourCC('D', 'I', 'V', '4'), AV_CODEC_ID_MSMPEG4V3},
    {FourCC('M', 'P', 'G', '3'), AV_CODEC_ID_MSMPEG4V3},
    {FourCC('H', '2', '6', '4'), AV_CODEC_ID_H264},
    {FourCC('X', '2', '6', '4'), AV_CODEC_ID_H264},
    {FourCC('A', 'V', 'C', '1'), AV_CODEC_ID_H264},
    {FourCC('D', 'A', 'V', 'C'), AV_CODEC_ID_H264},
    {FourCC('W', 'M', 'V', '1'), AV_CODEC_ID_WMV1},
    {FourCC('W', 'M', 'V', '2'), AV_CODEC_ID_WMV2},
};

// Upper-cases each of the four bytes on its own. The numeric codes 0 to 3 hold no letters and pass
// through unchanged, so lower-case 'xvid' matches the table's 'XVID'.
std::uint32_t UpperCase(std::uint32_t code)
{
    std::uint32_t upper = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = static_cast<std::uint8_t>(code >> shift);
        if (c >= 'a' && c <= 'z')
            c = static_cast<std::uint8_t>(c - 'a' + 'A');
        upper |= static_cast<std::uint32_t>(c) << shift;
    }
    return upper;
}

// The depth is rounded up to the PCM container that holds it: 12 bits gives 16-bit signed, and 20
// gives 24-bit. A depth of 0 or above 32 has no decoder.
AVCodecID PcmFor(std::uint16_t bits)
{
    if (bits >= 1 && bits <= 8)
        return AV_CODEC_ID_PCM_U8;
    if (bits >= 9 && bits <= 16)
        return AV_CODEC_ID_PCM_S16LE;
    if (bits >= 17 && bits <= 24)
        return AV_CODEC_ID_PCM_S24LE;
    if (bits >= 25 && bits <= 32)
        return AV_CODEC_ID_PCM_S32LE;
    return AV_CODEC_ID_NONE;
}

// Copies `bytes` into the parameters' set-up data (with libavcodec's zeroed padding after it).
bool SetExtradata(AVCodecParameters& parameters, const std::vector<std::uint8_t>& bytes)
{
    // An empty block leaves any existing set-up data in place and counts as success.
    if (bytes.empty())
        return true;
    auto* data = static_cast<std::uint8_t*>(av_mallocz(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!data)
        return false;
    std::memcpy(data, bytes.data(), bytes.size());
    // The old block is freed only once the new one exists, so a failed allocation leaves
    // `parameters` unchanged.
    av_freep(&parameters.extradata);
    parameters.extradata = data;
    parameters.extradata_size = static_cast<int>(bytes.size());
    return true;
}

} // namespace

AVCodecID VideoCodecFor(std::uint32_t compression)
{
    const std::uint32_t upper = UpperCase(compression);
    // A linear scan in which the first matching row wins; the codes are compared after
    // upper-casing.
    for (const VideoTag& tag : kVideoTags)
        if (tag.fourcc == upper)
            return tag.codec;
    return AV_CODEC_ID_NONE;
}

AVCodecID SoundCodecFor(std::uint16_t formatTag, std::uint16_t bitsPerSample)
{
    switch (formatTag) {
    case 0x0001: return PcmFor(bitsPerSample);
    case 0x0002: return AV_CODEC_ID_ADPCM_MS;
    case 0x0003:
        // Format tag 3 is IEEE float, which is decodable only at 32 or 64 bits.
        return bitsPerSample == 64   ? AV_CODEC_ID_PCM_F64LE
               : bitsPerSample == 32 ? AV_CODEC_ID_PCM_F32LE
                                     : AV_CODEC_ID_NONE;
    case 0x0006: return AV_CODEC_ID_PCM_ALAW;
    case 0x0007: return AV_CODEC_ID_PCM_MULAW;
    case 0x0011: return AV_CODEC_ID_ADPCM_IMA_WAV;
    case 0x0031: return AV_CODEC_ID_GSM_MS;
    case 0x0050: return AV_CODEC_ID_MP2;
    case 0x0055: return AV_CODEC_ID_MP3;
    case 0x0160: return AV_CODEC_ID_WMAV1;
    case 0x0161: return AV_CODEC_ID_WMAV2;
    case 0x2000: return AV_CODEC_ID_AC3;
    default: return AV_CODEC_ID_NONE;
    }
}

bool DescribeVideo(const AviVideoFormat& format, AVCodecParameters& parameters, Palette& palette, bool& hasPalette)
{
    // Cleared first so that every early return reports no palette. On a false return `parameters`
    // is left untouched.
    hasPalette = false;
    const AVCodecID codec = VideoCodecFor(format.compression);
    // The absolute value is taken in 64 bits, so INT_MIN gives 2^31 rather than overflowing. That
    // one case is then rejected as larger than INT_MAX.
    const std::int64_t height = std::llabs(static_cast<std::int64_t>(format.height));
    if (codec == AV_CODEC_ID_NONE || format.width <= 0 || height <= 0 || height > INT_MAX)
        return false;
    parameters.codec_type = AVMEDIA_TYPE_VIDEO;
    parameters.codec_id = codec;
    parameters.codec_tag = format.compression;
    parameters.width = format.width;
    parameters.height = static_cast<int>(height);
    parameters.bits_per_coded_sample = format.bitCount;

    // With 8 bits or fewer a pixel the format block ends with the palette (blue, green, red, unused
    // for each entry), as many entries as the depth can address or as the block holds.
    const std::vector<std::uint8_t>& extra = format.extra;
    if (!extra.empty() && format.bitCount >= 1 && format.bitCount <= 8) {
        const std::size_t bytes =
            std::min<std::size_t>(std::size_t{4} << format.bitCount, extra.size() & ~std::size_t{3});
        const std::uint8_t* from = extra.data() + extra.size() - bytes;
        // Entries the block does not supply stay opaque black.
        palette.fill(0xFF000000u);
        for (std::size_t i = 0; i < bytes / 4; ++i)
            palette[i] = 0xFF000000u | (std::uint32_t{from[4 * i + 2]} << 16) | (std::uint32_t{from[4 * i + 1]} << 8) |
                         from[4 * i];
        // A block of fewer than 4 bytes yields no entry and so no palette.
        hasPalette = bytes > 0;
    }
    // The copy is made so that the mark below can be added without changing the stream's format.
    std::vector<std::uint8_t> setUp = extra;
    // Uncompressed DIB rows run bottom-up unless the height is negative; the raw decoder flips a
    // picture whose set-up data ends with this mark.
    if (format.compression == 0 && format.height > 0) {
        static const char kBottomUp[] = "BottomUp";
        // The `sizeof` includes the terminating NUL, so nine bytes are appended.
        setUp.insert(setUp.end(), kBottomUp, kBottomUp + sizeof kBottomUp);
    }
    return SetExtradata(parameters, setUp);
}

bool DescribeSound(const AviSoundFormat& format, AVCodecParameters& parameters)
{
    const AVCodecID codec = SoundCodecFor(format.formatTag, format.bitsPerSample);
    // sample_rate is an int, so larger rates are refused rather than wrapped; zero channels or
    // rate gives no usable stream.
    if (codec == AV_CODEC_ID_NONE || format.samplesPerSec == 0 || format.samplesPerSec > INT_MAX ||
        format.channels == 0)
        return false;
    parameters.codec_type = AVMEDIA_TYPE_AUDIO;
    parameters.codec_id = codec;
    parameters.codec_tag = format.formatTag;
    parameters.sample_rate = static_cast<int>(format.samplesPerSec);
    // The previous layout is released before the fields are overwritten. Only a channel count is
    // set, with no speaker positions.
    av_channel_layout_uninit(&parameters.ch_layout);
    parameters.ch_layout.order = AV_CHANNEL_ORDER_UNSPEC;
    parameters.ch_layout.nb_channels = format.channels;
    parameters.block_align = format.blockAlign;
    parameters.bits_per_coded_sample = format.bitsPerSample;
    // The widening happens before the multiply, so a byte rate near 2^32 does not wrap when scaled
    // to bits.
    parameters.bit_rate = static_cast<std::int64_t>(format.avgBytesPerSec) * 8;
    return SetExtradata(parameters, format.extra);
}

bool ApplyPaletteChange(const std::uint8_t* data, std::size_t size, Palette& palette)
{
    if (size < 4)
        return false;
    // Entries begin at offset 4. Example: first 10 and count 3 need at least 16 bytes and reach
    // entry 12. A count of 0 means 256 entries, so it is accepted only with first 0.
    const std::size_t first = data[0];
    const std::size_t count = data[1] == 0 ? 256 : data[1];
    if (first + count > palette.size() || size < 4 + 4 * count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + 4 + 4 * i;
        // Here the entry order is red, green, blue, the reverse of the palette in the stream
        // format block.
        palette[first + i] = 0xFF000000u | (std::uint32_t{entry[0]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[2];
    }
    return true;
}

std::array<char, 5> FourCCText(std::uint32_t code)
{
    // Value-initialized, so text[4] stays 0 and the array reads as a NUL-terminated string of the
    // bytes in file order.
    std::array<char, 5> text{};
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<char>(code >> (8 * i));
        // Whether char is signed or unsigned, bytes of 0x80 and above fail this test and print as
        // '?'.
        text[static_cast<std::size_t>(i)] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

} // namespace toolkit::video
