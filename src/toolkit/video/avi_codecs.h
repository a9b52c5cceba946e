// Which libavcodec decoder plays an AVI stream, from the video's compression FourCC or the sound's
// format tag, and the decoder parameters its stream header gives (size, depth, set-up data, palette,
// rate, channels, block size), filled in as FFmpeg's own AVI reader would fill them.
#pragma once

#include <array>
#include <cstdint>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include "toolkit/video/avi_reader.h"

struct AVCodecParameters;

namespace toolkit::video {

// AV_CODEC_ID_NONE when no decoder is known for it. FourCCs are compared without regard to case.
AVCodecID VideoCodecFor(std::uint32_t compression);
AVCodecID SoundCodecFor(std::uint16_t formatTag, std::uint16_t bitsPerSample);

// A palette of 0xAARRGGBB entries, as libavcodec takes it with a packet.
using Palette = std::array<std::uint32_t, 256>;

// Fills `parameters` (freshly allocated) for a video stream, and `palette` when the stream has one
// (8 bits or fewer a pixel). False when no decoder is known or the sizes are impossible.
bool DescribeVideo(const AviVideoFormat& format, AVCodecParameters& parameters, Palette& palette, bool& hasPalette);
// Fills `parameters` for a sound stream; false when no decoder is known.
bool DescribeSound(const AviSoundFormat& format, AVCodecParameters& parameters);

// Applies an 'NNpc' palette change (first entry, entry count with 0 meaning 256, flags, then
// red-green-blue-flags entries) to `palette`; false when the chunk is malformed.
bool ApplyPaletteChange(const std::uint8_t* data, std::size_t size, Palette& palette);

// The four characters of a FourCC, unprintable ones as '?', for messages.
std::array<char, 5> FourCCText(std::uint32_t code);

} // namespace toolkit::video
