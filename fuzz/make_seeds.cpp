// Writes the seed corpus of every fuzz target, made by the test fixture writers: a few files inside
// the subset each reader takes and a few just outside it. Usage: make_seeds <folder>; the seeds of
// target fuzz_X go to <folder>/X/.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/video_writer.h"
#include "tests/fixtures/wav_writer.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

// Counts only the files whose write succeeded; main prints the total.
int g_Written = 0;

// Every call creates the folder, which does nothing when it already exists, so any target folder
// can take its first seed through here.
void Seed(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder);
    if (fixtures::WriteFile((folder / name).string(), bytes))
        ++g_Written;
}

// The text goes out byte for byte, with no line-end conversion.
void Seed(const fs::path& folder, const std::string& name, const std::string& text)
{
    Seed(folder, name, Bytes(text.begin(), text.end()));
}

// Each index is i * 7 cut to 8 bits, so it wraps past 255: i = 0, 1, 2 give 0, 7, 14, and i = 37
// gives 259 - 256 = 3.
std::vector<std::uint8_t> Ramp(int width, int height)
{
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>(i * 7);
    return indices;
}

// The first two pictures lie inside what the reader takes; each later one changes a single field
// of an otherwise ordinary picture.
void BmpSeeds(const fs::path& folder)
{
    Seed(folder, "grey-5x2.bmp", fixtures::Bmp8(5, 2, fixtures::GreyPalette(), Ramp(5, 2)).Build());
    Seed(folder, "strip-9x3.bmp", fixtures::Bmp8(9, 3, fixtures::DistinctPalette(), Ramp(9, 3)).Build());
    fixtures::BmpFile sixteen = fixtures::Bmp8(4, 4, fixtures::DistinctPalette(16), Ramp(4, 4));
    // Ramp(4, 4) gives indices up to 15 * 7 = 105, beyond the 16 colours that clrUsed declares.
    sixteen.clrUsed = 16;
    Seed(folder, "clrused-16.bmp", sixteen.Build());
    fixtures::BmpFile gap = fixtures::Bmp8(3, 3, fixtures::GreyPalette(), Ramp(3, 3));
    // 54 bytes of headers plus a 1024-byte colour table, then 10 more bytes, so a gap lies between
    // the table and the pixels.
    gap.pixelOffset = 54 + 1024 + 10;
    Seed(folder, "pixel-gap.bmp", gap.Build());
    fixtures::BmpFile deep = fixtures::Bmp8(2, 2, {}, {});
    // At 24 bits a 2-pixel row is 6 bytes, padded to 8; two rows make the 16 bytes given.
    deep.bitCount = 24;
    deep.pixels = Bytes(16, 0x40);
    Seed(folder, "depth-24.bmp", deep.Build());
    fixtures::BmpFile rle = fixtures::Bmp8(4, 2, fixtures::GreyPalette(), Ramp(4, 2));
    // In the BMP format, compression 1 means RLE8.
    rle.compression = 1;
    Seed(folder, "rle8.bmp", rle.Build());
    fixtures::BmpFile core = fixtures::Bmp8(2, 2, fixtures::GreyPalette(2), Ramp(2, 2));
    // 12 is the size of the older core header, in place of the 40-byte info header.
    core.biSize = 12;
    Seed(folder, "core-header.bmp", core.Build());
    fixtures::BmpFile cut = fixtures::Bmp8(8, 8, fixtures::GreyPalette(), Ramp(8, 8));
    // The file ends 20 bytes into the pixels: 8-byte rows give two whole rows and half of the
    // third.
    cut.truncateTo = 54 + 1024 + 20;
    Seed(folder, "cut-in-rows.bmp", cut.Build());
}

void WavSeeds(const fs::path& folder)
{
    // Only the sample size changes; every other field keeps WavFormat's default.
    fixtures::WavFormat mono8;
    mono8.bitsPerSample = 8;
    Seed(folder, "mono8.wav", fixtures::PcmWav(mono8, fixtures::CountingSamples8(64)));
    fixtures::WavFormat stereo16;
    stereo16.channels = 2;
    stereo16.samplesPerSec = 22050;
    Seed(folder, "stereo16.wav", fixtures::PcmWav(stereo16, fixtures::CountingSamples16(32, 2)));
    // A LIST chunk sits between fmt and data, so the reader has to skip it to reach the samples;
    // the 9 one-byte samples make the data size odd.
    Seed(folder, "list-between.wav",
         fixtures::WavBuilder()
             .Fmt(mono8)
             .Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 'c', 0})
             .Data(fixtures::CountingSamples8(9))
             .Build());
    // The data chunk comes before fmt.
    Seed(folder, "data-first.wav", fixtures::WavBuilder().Data(fixtures::CountingSamples8(8)).Fmt(mono8).Build());
    fixtures::WavFormat extended = stereo16;
    // Extra bytes follow the fmt fields, so the fmt chunk is longer than the plain PCM block.
    extended.extra = Bytes{2, 0, 0xAB, 0xCD};
    Seed(folder, "fmt-extra.wav", fixtures::PcmWav(extended, fixtures::CountingSamples16(16, 2)));
    // The chunk declares a size far beyond the 8 sample bytes it holds.
    fixtures::WavChunk lying{"data", fixtures::CountingSamples8(8), 0x7FFFFFF0u, true};
    Seed(folder, "data-size-lies.wav", fixtures::WavBuilder().Fmt(mono8).Chunk(lying).Build());
}

// The colour values are out of range (300), negative (-1) or not a number (x). The records mix a
// caption, a name holding '<' and '>', an info text with a line break, and lower-case flag
// letters.
fixtures::ListFile MenuList()
{
    fixtures::ListFile list;
    list.title = "The Collection";
    list.titleFontSize = "20";
    list.titleColorR = "300";
    list.titleColorG = "-1";
    list.titleColorB = "x";
    list.records = {fixtures::Caption("Games"), fixtures::Entry("Alpha", "First line\r\nsecond line", "R", "C"),
                    fixtures::Entry("Beta <b>", "Installs", "I", "N"), fixtures::Entry("gamma", "", "r", "c")};
    return list;
}

// The first byte of a list or profile seed past the buffer size picks the code page (fuzz_input.h):
// 0 is 1252, 1 is 932, 2 is 936, 3 is 949, 4 is 950, 5 is UTF-8, 15 lets the file decide.
void ListSeeds(const fs::path& folder)
{
    // The leading 0 picks code page 1252.
    Seed(folder, "menu.txt", std::string(1, '\0') + MenuList().Build());
    fixtures::ListFile bare = MenuList();
    // The same list without its title section, and with bare CR line ends.
    bare.titleSection = false;
    bare.lineEnd = "\r";
    Seed(folder, "cr-only.txt", std::string(1, '\0') + bare.Build());
    // Fields are split over lines, with a comment line, stray text between fields, an empty field
    // and an info field running over a line break.
    Seed(folder, "spread.txt",
         std::string(1, '\0') + "<Name>\r\n; a comment\r\n<Folder>> junk <Prog>\r\n<C><R><>\r\n<Info\r\nmore>");
    // The input ends after two fields of a record.
    Seed(folder, "cut.txt", std::string(1, '\0') + "<One><Dir>");
    // Double-byte names with 0x5C trail bytes, a lead byte cut by ">", and a UTF-8 list with its mark.
    Seed(folder, "japanese.txt",
         std::string("\x01<\x95\x5C><WH_Data\\\x95\x5C\x8C\x76><a.exe \x83\x5C><N><R><><\x82>"));
    Seed(folder, "chinese.txt", std::string("\x04<\xA5\x5C\xAF\xE0><WH_Data\\\xA5\x5C><b.sh><C><I><><\xAA\xED>"));
    Seed(folder, "simplified.txt",
         std::string("\x02<\x81\x5C\xD6\xD0><WH_Data\\\xCE\xC4\x81\x5C><d.sh><N><R><><\xB1>"));
    Seed(folder, "korean.txt", std::string("\x03<\xC7\xD1\x81\x41><WH_Data\\\xB1\xB9><e.sh><N><I><><\xC7>"));
    // The file decides: a byte-order mark, then a CodePage= key naming a double-byte page.
    Seed(folder, "mark-decides.txt",
         std::string("\x0F\xEF\xBB\xBF[Wrenhollow]\r\nTitle=\xE8\xA1\xA8\r\n<\xD0\x98><a><b><N><R><><>"));
    Seed(folder, "key-decides.txt",
         std::string("\x0F[Wrenhollow]\r\nCodePage=932\r\n<\x95\x5C><WH_Data\\\x83\x5C><a.sh><N><R><><\x95\x5C>"));
    Seed(folder, "utf8.txt",
         std::string("\x05\xEF\xBB\xBF<\xC3\x9C"
                     "ber><WH_Data\\\xD0\x98><c.sh><N><R><><\xE2\x82>"));
}

// Each seed's first two bytes are the buffer size and the code-page byte; the profile text
// follows.
void ProfileSeeds(const fs::path& folder)
{
    // The first byte is the buffer size, the second the code page.
    Seed(folder, "menu.ini", std::string(1, static_cast<char>(250)) + '\0' + MenuList().Build());
    Seed(folder, "small-buffer.ini", std::string("\x05\x01", 2) + MenuList().Build());
    // A lower-case section name, a spaced and quoted value, a second Title key, a key with no '='
    // and a section header with no closing bracket.
    Seed(folder, "quotes.ini",
         std::string("\x20\0", 2) +
             "[wrenhollow]\n  title = \"Quoted \"  \nTitle=second\n[Other]\nkey\n[Wrenhollow\nx=y\n");
    // Buffers of 4 to 8 bytes cut these titles after a few bytes.
    Seed(folder, "japanese.ini", std::string("\x04\x01", 2) + "\xEF\xBB\xBF[Wrenhollow]\nTitle=\x95\x5C\x95\x5C\x95\n");
    Seed(folder, "simplified.ini", std::string("\x06\x02", 2) + "[Wrenhollow]\nTitle=\x81\x5C\xD6\xD0\x81\n");
    Seed(folder, "korean.ini", std::string("\x06\x03", 2) + "[Wrenhollow]\nTitle=\xC7\xD1\xB1\xB9\xC7\n");
    Seed(folder, "big5.ini", std::string("\x05\x04", 2) + "[Wrenhollow]\nTitle=\xA5\x5C\xAF\xE0\xA5\n");
    Seed(folder, "mark-decides.ini", std::string("\x08\x0F", 2) + "\xEF\xBB\xBF[Wrenhollow]\nTitle=\xE8\xA1\xA8\xE8\n");
    Seed(folder, "key-decides.ini", std::string("\x08\x0F", 2) + "[Wrenhollow]\nCodePage=950\nTitle=\xA5\x5C\xA5\n");
}

void VideoSeeds(const fs::path& folder)
{
    // The AVI writers take a path rather than going through Seed, so the folder has to exist
    // first.
    fs::create_directories(folder);
    fixtures::VideoSpec spec;
    // 16 x 12 pixels at 5 pictures a second keeps the seeds small.
    spec.width = 16;
    spec.height = 12;
    spec.fps = 5;
    spec.frames = fixtures::CyclingFrames(3);
    // A seed counts only when its writer reports success.
    if (fixtures::WritePalettizedAvi(spec, (folder / "raw8.avi").string(), false))
        ++g_Written;
    if (fixtures::WritePalettizedAvi(spec, (folder / "rle8.avi").string(), true))
        ++g_Written;
    if (fixtures::WritePalettizedAvi(spec, (folder / "rle4.avi").string(), fixtures::PalettePacking::Rle4))
        ++g_Written;
    if (fixtures::WritePalettizedAvi(spec, (folder / "palette-changes.avi").string(),
                                     fixtures::PalettePacking::Raw8PaletteChanges))
        ++g_Written;
    // Codecs and a sound track that only FFmpeg's encoders make; skipped where ffmpeg is missing.
    fixtures::VideoSpec withSound = spec;
    // 8000 Hz mono sound.
    withSound.soundRate = 8000;
    withSound.soundChannels = 1;
    if (fixtures::EncodeWithFfmpeg(withSound, (folder / "msvideo1-sound.avi").string()))
        ++g_Written;
    fixtures::VideoSpec cinepak = spec;
    cinepak.codec = "cinepak";
    if (fixtures::EncodeWithFfmpeg(cinepak, (folder / "cinepak.avi").string()))
        ++g_Written;
    // Compressed sound: block-aligned ADPCM, and MP3 frames that a parser cuts out of the chunks.
    fixtures::VideoSpec adpcm = withSound;
    adpcm.soundCodec = "adpcm_ms";
    if (fixtures::EncodeWithFfmpeg(adpcm, (folder / "msvideo1-adpcm.avi").string()))
        ++g_Written;
    fixtures::VideoSpec mp3 = withSound;
    // MPEG-4 video with MP3 sound at 22050 Hz.
    mp3.codec = "mpeg4";
    mp3.soundRate = 22050;
    mp3.soundCodec = "libmp3lame";
    if (fixtures::EncodeWithFfmpeg(mp3, (folder / "mpeg4-mp3.avi").string()))
        ++g_Written;
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument: the seed folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    BmpSeeds(root / "bmp");
    WavSeeds(root / "wav");
    ListSeeds(root / "list");
    ProfileSeeds(root / "profile");
    VideoSeeds(root / "video");
    // Failed writes and the FFmpeg seeds skipped when ffmpeg is missing are not counted, so the
    // total can be smaller than the number of seeds tried.
    std::printf("make_seeds: %d seed files in %s\n", g_Written, root.c_str());
    return 0;
}
