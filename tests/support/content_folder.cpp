/*
 * Builds a full content folder under root/WH_Data from the fixture writers, and later damages
 * single files in it. WriteContentFolder creates the folder and then writes every picture in
 * kPictures, two PCM sounds, a palettized AVI and list.txt. It combines each result with &=, so
 * one failed write makes it return false while the remaining files are still written.
 * DamageContentFile finds its file through ContentFilePath and removes or overwrites it in place;
 * the Truncated and Random cases read the current bytes first, so the folder must already exist.
 */
#include "tests/support/content_folder.h"

#include <filesystem>
#include <random>

#include "tests/support/bmp_writer.h"
#include "tests/support/video_writer.h"
#include "tests/support/wav_writer.h"

namespace fixtures {

namespace {

namespace fs = std::filesystem;

// Name and pixel size of one picture written by WriteContentFolder.
struct PictureSpec {
    const char* name;
    int width;
    int height;
};

// Backgrounds fill the 640 x 480 area; button strips hold three frames side by side; the info
// pane's backdrop fills the pane.
constexpr PictureSpec kPictures[] = {
    {"anim.bmp", 640, 480},   {"intro.bmp", 640, 480}, {"main_01.bmp", 640, 480}, {"Quit.bmp", 3 * 72, 40},
    {"Install.bmp", 3 * 132, 40}, {"Run.bmp", 3 * 132, 40}, {"infobck.bmp", 499, 80},
};

// Fills top-down, row-major indices in 8x8 blocks whose value rises by one per block to the right
// or down, plus seed, masked to 0..255; with seed 37, the pixel at x 16, y 8 gets 2 + 1 + 37 = 40.
std::vector<std::uint8_t> Pattern(int width, int height, int seed)
{
    // The size is computed in size_t, so width * height is never multiplied as int.
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x / 8 + y / 8 + seed) & 0xFF);
    return indices;
}

Bytes ReadAll(const std::string& path) { return ReadFile(path); }

} // namespace

// Built on the first call and then shared by reference; it holds the same eleven names that
// WriteContentFolder writes.
const std::vector<std::string>& ContentFileNames()
{
    static const std::vector<std::string> names = {"anim.bmp", "anim.avi",  "intro.bmp",   "intro.wav",
                                                   "main_01.bmp", "Quit.bmp", "Install.bmp", "Run.bmp",
                                                   "list.txt", "infobck.bmp", "music.wav"};
    return names;
}

// Plain concatenation with no normalising, so a root that ends in '/' gives a doubled slash.
std::string ContentFilePath(const std::string& root, const std::string& name) { return root + "/WH_Data/" + name; }

bool WriteContentFolder(const std::string& root, const ContentOptions& options)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing; a folder that already exists is
    // not an error.
    fs::create_directories(root + "/WH_Data", error);
    if (error)
        return false;
    bool ok = true;
    int seed = 0;
    // seed += 37 runs before each call, so the pictures get seeds 37, 74, 111 and so on, and each
    // one has a different pattern.
    for (const PictureSpec& p : kPictures)
        ok &= WriteBmp8(ContentFilePath(root, p.name), p.width, p.height, DistinctPalette(),
                        Pattern(p.width, p.height, seed += 37));

    // Only the rate is set; at 11025 per second, the 2205 and 4410 counts below are a fifth and
    // two fifths of a second's worth.
    WavFormat format;
    format.samplesPerSec = 11025;
    ok &= WriteFile(ContentFilePath(root, "intro.wav"), PcmWav(format, CountingSamples16(2205)));
    ok &= WriteFile(ContentFilePath(root, "music.wav"), PcmWav(format, CountingSamples16(4410)));

    VideoSpec video;
    video.width = 64;
    video.height = 48;
    video.fps = 10;
    video.frames = CyclingFrames(options.videoFrames);
    ok &= WritePalettizedAvi(video, ContentFilePath(root, "anim.avi"), false);

    ListFile list;
    list.title = "Test Collection";
    list.records = options.records;
    // When the caller gives no records, the file gets a caption followed by two Run entries and
    // one Install entry.
    if (list.records.empty())
        list.records = {Caption("Programs"), Entry("Alpha", "Runs at once", "R", "N"),
                        Entry("Beta", "Installs", "I", "N"), Entry("Gamma", "Runs at once too", "R", "N")};
    ok &= WriteListFile(ContentFilePath(root, "list.txt"), list);
    return ok;
}

// Returns "?" only for a value outside the enum.
const char* DamageName(Damage damage)
{
    switch (damage) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Truncated: return "truncated";
    case Damage::Random: return "random";
    case Damage::Depth24: return "24-bit";
    case Damage::Rle8: return "RLE";
    }
    return "?";
}

bool DamageContentFile(const std::string& root, const std::string& name, Damage damage)
{
    const std::string path = ContentFilePath(root, name);
    std::error_code error;
    switch (damage) {
    case Damage::Missing:
        // remove returns false for a file that is already gone, so damaging an absent file reports
        // failure.
        return fs::remove(path, error) && !error;
    case Damage::Empty:
        return WriteFile(path, {});
    case Damage::Truncated: {
        const Bytes bytes = ReadAll(path);
        // An empty or missing file returns false without writing; otherwise half of its size,
        // rounded down, is passed to WriteFile.
        return !bytes.empty() && WriteFile(path, bytes, bytes.size() / 2);
    }
    case Damage::Random: {
        const Bytes bytes = ReadAll(path);
        // The seed is the file size times a fixed multiplier in wrapping unsigned arithmetic, so
        // files of equal length get the same noise on every run.
        std::mt19937 random(static_cast<unsigned>(bytes.size()) * 2654435761u);
        Bytes noise(bytes.size());
        for (std::uint8_t& b : noise)
            b = static_cast<std::uint8_t>(random());
        // An empty original gives no noise, so the call returns false and nothing is written.
        return !noise.empty() && WriteFile(path, noise);
    }
    case Damage::Depth24: {
        // Starts from a plain 8-bit file with no palette, then switches to 24-bit with rows of 32
        // * 3 = 96 bytes; that is already a multiple of 4, so 16 rows need 1536 bytes and no
        // padding.
        BmpFile deep = Bmp8(32, 16, {}, {});
        deep.bitCount = 24;
        deep.pixels = Bytes(static_cast<std::size_t>(32 * 3) * 16, 0x55);
        return WriteFile(path, deep.Build());
    }
    case Damage::Rle8: {
        // As long as its rows would be uncompressed, so the reader gets as far as the compression.
        BmpFile rle = Bmp8(32, 16, GreyPalette(), Pattern(32, 16, 1));
        // 1 is the BMP code for RLE8, but the pixel bytes stay as packed, uncompressed rows.
        rle.compression = 1;
        return WriteFile(path, rle.Build());
    }
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace fixtures
