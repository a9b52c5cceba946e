// The AVI reader's choice of decoder: the FourCC / format-tag table itself, and real files of each
// kind (encoded by ffmpeg or written by the fixture's own palettized writer) opened, named and played
// to their last picture with the right colours and sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/video_writer.h"
#include "tests/fixtures/wav_writer.h"
#include "toolkit/video/avi_codecs.h"
#include "toolkit/video/video_file.h"

namespace {

using toolkit::video::FourCC;

// VideoCodecFor maps an AVI video stream's compression tag to an FFmpeg AVCodecID. The numeric
// values 0, 1 and 2 are not FourCCs, yet they still select raw and RLE decoding, while 4 and the
// made-up "xyzw" map to AV_CODEC_ID_NONE.
TEST(AviCodecs, VideoTagsNameTheirDecoders)
{
    struct Case {
        std::uint32_t tag;
        AVCodecID codec;
    };
    // Several tags reach one decoder, upper- and lower-case spellings included ("MSVC" and "msvc",
    // "H264" and "h264"). Each of these pairs is listed explicitly.
    const Case cases[] = {
        {FourCC('C', 'R', 'A', 'M'), AV_CODEC_ID_MSVIDEO1},
        {FourCC('M', 'S', 'V', 'C'), AV_CODEC_ID_MSVIDEO1},
        {FourCC('m', 's', 'v', 'c'), AV_CODEC_ID_MSVIDEO1},
        {FourCC('W', 'H', 'A', 'M'), AV_CODEC_ID_MSVIDEO1},
        {1, AV_CODEC_ID_MSRLE},
        {2, AV_CODEC_ID_MSRLE},
        {0, AV_CODEC_ID_RAWVIDEO},
        {FourCC('c', 'v', 'i', 'd'), AV_CODEC_ID_CINEPAK},
        {FourCC('I', 'V', '3', '1'), AV_CODEC_ID_INDEO3},
        {FourCC('I', 'V', '3', '2'), AV_CODEC_ID_INDEO3},
        {FourCC('I', 'V', '4', '1'), AV_CODEC_ID_INDEO4},
        {FourCC('I', 'V', '5', '0'), AV_CODEC_ID_INDEO5},
        {FourCC('M', 'J', 'P', 'G'), AV_CODEC_ID_MJPEG},
        {FourCC('X', 'V', 'I', 'D'), AV_CODEC_ID_MPEG4},
        {FourCC('D', 'I', 'V', 'X'), AV_CODEC_ID_MPEG4},
        {FourCC('D', 'X', '5', '0'), AV_CODEC_ID_MPEG4},
        {FourCC('F', 'M', 'P', '4'), AV_CODEC_ID_MPEG4},
        {FourCC('M', 'P', '4', 'V'), AV_CODEC_ID_MPEG4},
        {FourCC('M', 'P', '4', '2'), AV_CODEC_ID_MSMPEG4V2},
        {FourCC('M', 'P', '4', '3'), AV_CODEC_ID_MSMPEG4V3},
        {FourCC('D', 'I', 'V', '3'), AV_CODEC_ID_MSMPEG4V3},
        {FourCC('H', '2', '6', '4'), AV_CODEC_ID_H264},
        {FourCC('h', '2', '6', '4'), AV_CODEC_ID_H264},
        {FourCC('X', '2', '6', '4'), AV_CODEC_ID_H264},
        {FourCC('a', 'v', 'c', '1'), AV_CODEC_ID_H264},
        {FourCC('x', 'y', 'z', 'w'), AV_CODEC_ID_NONE},
        {4, AV_CODEC_ID_NONE},
    };
    // FourCCText renders the tag as text, so a failing case shows its four letters rather than a
    // number.
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::video::VideoCodecFor(c.tag), c.codec) << toolkit::video::FourCCText(c.tag).data();
}

// SoundCodecFor takes the WAVE format tag and the bits per sample. For tag 1 (PCM), the bit depth
// picks the sample format: 8 gives unsigned, 16 and 24 give signed little-endian, and 0 gives
// none. Compressed tags are tested with whatever bit count their files carry.
TEST(AviCodecs, SoundTagsNameTheirDecoders)
{
    struct Case {
        std::uint16_t tag;
        std::uint16_t bits;
        AVCodecID codec;
    };
    const Case cases[] = {
        {1, 8, AV_CODEC_ID_PCM_U8},     {1, 16, AV_CODEC_ID_PCM_S16LE}, {1, 24, AV_CODEC_ID_PCM_S24LE},
        {1, 0, AV_CODEC_ID_NONE},       {2, 4, AV_CODEC_ID_ADPCM_MS},   {0x11, 4, AV_CODEC_ID_ADPCM_IMA_WAV},
        {0x55, 0, AV_CODEC_ID_MP3},     {0x2000, 0, AV_CODEC_ID_AC3},   {0x50, 0, AV_CODEC_ID_MP2},
        {3, 32, AV_CODEC_ID_PCM_F32LE}, {0x1234, 16, AV_CODEC_ID_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::video::SoundCodecFor(c.tag, c.bits), c.codec) << c.tag << " " << c.bits;
}

TEST(AviCodecs, PaletteChangesStayInsideThePalette)
{
    toolkit::video::Palette palette{};
    // The record is: first entry, entry count, two flag bytes, then four bytes per entry (red,
    // green, blue, flags). Entry 254 becomes 10, 20, 30, which reads back as 0xFF0A141E, with an
    // opaque alpha added above the red byte.
    const std::uint8_t two[] = {254, 2, 0, 0, 10, 20, 30, 0, 40, 50, 60, 0};
    ASSERT_TRUE(toolkit::video::ApplyPaletteChange(two, sizeof two, palette));
    EXPECT_EQ(palette[254], 0xFF0A141Eu);
    EXPECT_EQ(palette[255], 0xFF28323Cu);
    // Starting at 255 with two entries would need index 256, one past the 256-entry palette, so
    // the change is rejected.
    const std::uint8_t pastTheEnd[] = {255, 2, 0, 0, 1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_FALSE(toolkit::video::ApplyPaletteChange(pastTheEnd, sizeof pastTheEnd, palette));
    // A count of 0 means 256 entries, which need 1024 bytes of entries; only four follow the
    // header, so the change is rejected.
    const std::uint8_t shortOfEntries[] = {0, 0, 0, 0, 1, 2, 3, 0}; // 0 = 256 entries, one given
    EXPECT_FALSE(toolkit::video::ApplyPaletteChange(shortOfEntries, sizeof shortOfEntries, palette));
    // Entry 0 is still zero after the rejected record that starts at entry 0: that record wrote
    // nothing there.
    EXPECT_EQ(palette[0], 0u);
}

struct FileCase {
    const char* name;
    const char* encoder;    // VideoSpec::codec
    const char* soundCodec; // nullptr: no sound
    const char* retag;      // the FourCC written over the file's own, or nullptr
    const char* decoder;    // VideoFile::CodecName()
};

// Cases with a retag reuse the same encoder's output with only its FourCC overwritten, so each
// alternative tag must reach the same decoder as the untouched file. Cases with sound give each
// sound codec one file of its own.
const FileCase kFileCases[] = {
    {"MsVideo1", "msvideo1", "pcm_s16le", nullptr, "msvideo1"},
    {"MsVideo1AsMSVC", "msvideo1", nullptr, "MSVC", "msvideo1"},
    {"MsVideo1AsLowerMsvc", "msvideo1", nullptr, "msvc", "msvideo1"},
    {"MsVideo1AsWHAM", "msvideo1", nullptr, "WHAM", "msvideo1"},
    {"Cinepak", "cinepak", "pcm_u8", nullptr, "cinepak"},
    {"Rle8", "msrle", nullptr, nullptr, "msrle"},
    {"Rle4", "msrle4", nullptr, nullptr, "msrle"},
    {"Raw8BottomUp", "rawdib", nullptr, nullptr, "rawvideo"},
    {"Raw8PaletteChanges", "rawdib_pc", nullptr, nullptr, "rawvideo"},
    {"Raw8TopDown", "rawvideo", nullptr, nullptr, "rawvideo"},
    {"Mjpeg", "mjpeg", "adpcm_ms", nullptr, "mjpeg"},
    {"Mpeg4", "mpeg4", "adpcm_ima_wav", nullptr, "mpeg4"},
    {"Mpeg4AsXVID", "mpeg4", nullptr, "XVID", "mpeg4"},
    {"Mpeg4AsDIVX", "mpeg4", nullptr, "DIVX", "mpeg4"},
    {"Mpeg4AsDX50", "mpeg4", nullptr, "DX50", "mpeg4"},
    {"Mpeg4AsMP4V", "mpeg4", nullptr, "MP4V", "mpeg4"},
    {"MsMpeg4v2", "msmpeg4v2", "libmp3lame", nullptr, "msmpeg4v2"},
    {"MsMpeg4v3", "msmpeg4", "ac3", nullptr, "msmpeg4"},
    {"MsMpeg4v3AsMP43", "msmpeg4", nullptr, "MP43", "msmpeg4"},
    {"H264", "libx264", "mp2", nullptr, "h264"},
    {"H264AsLowerH264", "libx264", nullptr, "h264", "h264"},
    {"H264AsX264", "libx264", nullptr, "X264", "h264"},
    {"H264AsAvc1", "libx264", nullptr, "avc1", "h264"},
};

// Writes `fourcc` over the video stream's compression (the BITMAPINFOHEADER after the "vids" header).
bool Retag(fixtures::Bytes& bytes, const char* fourcc)
{
    // The bytes are copied into a string only to search them. The first "vids" marks the video
    // stream header, and the next "strf" after it is that stream's format chunk.
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t vids = text.find("vids");
    const std::size_t strf = vids == std::string::npos ? vids : text.find("strf", vids);
    // strf + 8 skips the chunk's id and size to reach the BITMAPINFOHEADER. Its compression field
    // sits 16 bytes in, so the check asks that bytes up to strf + 28 exist. A missing "vids"
    // leaves strf at npos, which fails here too.
    if (strf == std::string::npos || strf + 8 + 20 > bytes.size())
        return false;
    for (int i = 0; i < 4; ++i)
        bytes[strf + 8 + 16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(fourcc[i]);
    return true;
}

bool Near(std::uint32_t pixel, const fixtures::Rgb& want)
{
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return std::abs(r - want.r) <= 60 && std::abs(g - want.g) <= 60 && std::abs(b - want.b) <= 60;
}

class AviCodecFiles : public testing::TestWithParam<FileCase> {};

TEST_P(AviCodecFiles, PlayEveryPictureWithItsDecoder)
{
    const FileCase& c = GetParam();
    fixtures::VideoSpec spec;
    spec.codec = c.encoder;
    spec.width = 64;
    spec.height = 48;
    // At 10 pictures a second, each picture lasts 0.1 s; that value is checked against
    // FrameDuration below.
    spec.fps = 10;
    spec.frames = fixtures::CyclingFrames(6);
    if (c.soundCodec) {
        spec.soundRate = 44100;
        spec.soundChannels = 1;
        spec.soundCodec = c.soundCodec;
    }
    // An empty path means the fixture could not be made; the assertion stops the case there.
    std::string path = fixtures::CachedVideo(spec);
    ASSERT_FALSE(path.empty()) << "the fixture could not be made";
    // The retagged copy is written inside this scratch folder, which lives until the test ends, so
    // the path stays valid while the file is read.
    fixtures::ScratchDir dir;
    if (c.retag) {
        fixtures::Bytes bytes = fixtures::ReadFile(path);
        ASSERT_TRUE(Retag(bytes, c.retag));
        path = dir / "retagged.avi";
        ASSERT_TRUE(fixtures::WriteFile(path, bytes));
    }

    std::string error;
    auto file = toolkit::video::VideoFile::Open(path, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->CodecName(), c.decoder);
    EXPECT_EQ(file->Width(), spec.width);
    EXPECT_EQ(file->Height(), spec.height);
    EXPECT_DOUBLE_EQ(file->FrameDuration(), 0.1);
    EXPECT_EQ(file->HasSound(), c.soundCodec != nullptr);

    // Each picture is scaled to 32 × 24, half the 64 × 48 source, into a buffer whose rows are 32
    // pixels apart.
    toolkit::video::PictureScaler scaler;
    std::vector<std::uint32_t> pixels(32 * 24);
    std::size_t pictures = 0;
    double lastTime = -1.0;
    // Read fills Pictures() with zero or more decoded pictures. Clearing them after each pass
    // keeps any picture from being counted twice, and the loop ends when Read returns false.
    while (file->Read()) {
        for (const toolkit::video::TimedPicture& picture : file->Pictures()) {
            // This is an ASSERT, not an EXPECT, so the test stops before spec.frames would be
            // indexed past its end.
            ASSERT_LT(pictures, spec.frames.size());
            EXPECT_GT(picture.time, lastTime) << "picture " << pictures;
            lastTime = picture.time;
            ASSERT_TRUE(scaler.Scale(*picture.frame, 32, 24, pixels.data(), 32));
            const fixtures::FrameHalves& want = spec.frames[pictures];
            // Samples are taken on row 12 of 24, at column 6 in the left half and column 26 in the
            // right half. Both columns are well away from column 16, where scaling blends the two
            // halves.
            EXPECT_TRUE(Near(pixels[12 * 32 + 6], want.left))
                << "picture " << pictures << " left " << std::hex << pixels[12 * 32 + 6];
            EXPECT_TRUE(Near(pixels[12 * 32 + 26], want.right))
                << "picture " << pictures << " right " << std::hex << pixels[12 * 32 + 26];
            ++pictures;
        }
        file->Pictures().clear();
    }
    // Every picture the fixture wrote must come out, with no packet reported as damaged and no
    // read error.
    EXPECT_EQ(pictures, spec.frames.size());
    EXPECT_EQ(file->DamagedPackets(), 0);
    EXPECT_TRUE(file->ReadError().empty()) << file->ReadError();
    if (c.soundCodec) {
        // Compressed sound carries an encoder's lead-in and whole frames: near the pictures' length.
        const double seconds = static_cast<double>(file->SoundFramesDecoded()) / file->SoundRate();
        EXPECT_GT(seconds, spec.Duration() * 0.75);
        EXPECT_LT(seconds, spec.Duration() * 1.3);
    }
}

// Each instantiated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Kinds, AviCodecFiles, testing::ValuesIn(kFileCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

} // namespace
