/*
 * Builds test AVI files, with an optional 16-bit sound track, from a VideoSpec. CachedVideo turns
 * the spec into a key and, on a first request, picks a writer by codec name. WritePalettizedAvi
 * assembles the RIFF chunks in memory with the little-endian helpers and WriteFile.
 * EncodeWithFfmpeg writes raw pixels and samples to side files and hands them to ffmpeg through
 * RunProgram. Every file lands in one temporary folder that lives as long as the program.
 */
#include "tests/support/video_writer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

extern char** environ;

namespace fixtures {

namespace {

// CyclingFrames takes only the first four entries: red, green, blue and yellow.
constexpr Rgb kColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 255, 255}, {0, 0, 0}};

std::string Hex(const Rgb& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

} // namespace

bool RunProgram(const std::vector<std::string>& args)
{
    // argv points into the strings of args, so args must outlive the spawn; the trailing null ends
    // the list as exec-style calls require.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks argv[0] up on PATH and passes on the current environment; if the spawn
    // fails, nothing is waited for.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

bool WriteSamples(const std::vector<std::int16_t>& samples, const std::string& path)
{
    Bytes bytes;
    // Each sample becomes two little-endian bytes; the unsigned cast keeps the two's-complement
    // bits, so -8000 is written as C0 E0.
    bytes.reserve(samples.size() * 2);
    for (std::int16_t s : samples)
        PutLE16(bytes, static_cast<std::uint16_t>(s));
    return WriteFile(path, bytes);
}

void PutFourCC(Bytes& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

// A chunk: id, size, content, pad byte.
void PutChunk(Bytes& out, const char* id, const Bytes& content)
{
    PutFourCC(out, id);
    // The size field counts the content only; the pad byte after odd content is written but not
    // counted, so a 5-byte chunk takes 4 + 4 + 5 + 1 = 14 bytes.
    PutLE32(out, static_cast<std::uint32_t>(content.size()));
    out.insert(out.end(), content.begin(), content.end());
    if (content.size() % 2)
        out.push_back(0);
}

Bytes List(const char* type, const Bytes& content)
{
    Bytes body;
    PutFourCC(body, type);
    body.insert(body.end(), content.begin(), content.end());
    return body;
}

// The palette index of each of the frame's pixels, for the colours in the palette order of `palette`.
std::uint8_t IndexOf(std::vector<Rgb>& palette, const Rgb& c)
{
    // First match wins, so repeated colours share one index, and new colours are appended in order
    // of first use.
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == c)
            return static_cast<std::uint8_t>(i);
    palette.push_back(c);
    return static_cast<std::uint8_t>(palette.size() - 1);
}

// One row of Microsoft RLE8: encoded runs of one index, then end of line.
void PutRleRow(Bytes& out, std::uint8_t left, std::uint8_t right, int width)
{
    // Runs are split into pieces of at most 255 pixels, the most one RLE8 count byte holds: 300
    // pixels of index 2 become 255,2 then 45,2.
    auto run = [&](std::uint8_t index, int count) {
        while (count > 0) {
            const int n = std::min(count, 255);
            out.push_back(static_cast<std::uint8_t>(n));
            out.push_back(index);
            count -= n;
        }
    };
    // An odd width gives the extra pixel to the right half (321 is 160 left, 161 right), matching
    // the x < width / 2 split of the other writers.
    run(left, width / 2);
    run(right, width - width / 2);
    out.push_back(0);
    out.push_back(0);
}

} // namespace

std::string VideoSpec::Key() const
{
    // Example: an msvideo1 video of 320x240 at 10 fps with one red/green frame gives
    // "msvideo1_320x240_10_ff000000ff00". toneStart is truncated to whole milliseconds (0.5 s
    // gives t500).
    std::string key = codec + "_" + std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(fps);
    for (const FrameHalves& f : frames)
        key += "_" + Hex(f.left) + Hex(f.right);
    if (soundRate > 0)
        key += "_s" + std::to_string(soundRate) + "c" + std::to_string(soundChannels) + "t" +
               std::to_string(static_cast<int>(toneStart * 1000)) + "a" + std::to_string(toneAmplitude);
    return key;
}

std::vector<FrameHalves> CyclingFrames(int count)
{
    // The right colour is two steps ahead of the left in a cycle of four, so the halves always
    // differ: frame 0 is red/blue, frame 1 green/yellow, frame 2 blue/red.
    constexpr int n = 4;
    std::vector<FrameHalves> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(FrameHalves{kColours[i % n], kColours[(i + 2) % n]});
    return frames;
}

std::vector<std::int16_t> SoundSamples(const VideoSpec& spec)
{
    std::vector<std::int16_t> samples;
    if (spec.soundRate <= 0)
        return samples;
    // The sound spans the pictures: 20 pictures at 10 fps and 44100 Hz give 88200 sample frames,
    // each pushed once per channel.
    const auto total = static_cast<std::size_t>(spec.Duration() * spec.soundRate);
    const auto toneFrom = static_cast<std::size_t>(spec.toneStart * spec.soundRate);
    // Each level lasts 50 sample frames, so at 44100 Hz the tone is 441 Hz. With toneStart 0.5,
    // frames 22050 to 22099 are +amplitude and 22100 to 22149 are -amplitude.
    constexpr std::size_t halfPeriod = 50;
    for (std::size_t i = 0; i < total; ++i) {
        std::int16_t v = 0;
        if (i >= toneFrom)
            v = ((i - toneFrom) / halfPeriod) % 2 ? static_cast<std::int16_t>(-spec.toneAmplitude) : spec.toneAmplitude;
        for (int c = 0; c < spec.soundChannels; ++c)
            samples.push_back(v);
    }
    return samples;
}

bool EncodeWithFfmpeg(const VideoSpec& spec, const std::string& path)
{
    // The side files sit next to the output and are removed after ffmpeg runs, whether or not it
    // succeeded; removal errors are ignored.
    const std::string frames = path + ".rgb";
    Bytes pixels;
    pixels.reserve(static_cast<size_t>(spec.width * spec.height * 3) * spec.frames.size());
    for (const FrameHalves& f : spec.frames)
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) {
                const Rgb& c = x < spec.width / 2 ? f.left : f.right;
                pixels.insert(pixels.end(), {c.r, c.g, c.b});
            }
    if (!WriteFile(frames, pixels))
        return false;
    // Each input's options come before its -i, and the codec options follow all inputs, because
    // ffmpeg applies options to the next file named.
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgb24",
                                     "-s", std::to_string(spec.width) + "x" + std::to_string(spec.height),
                                     "-r", std::to_string(spec.fps), "-i", frames};
    const std::string sound = path + ".pcm";
    if (spec.soundRate > 0) {
        if (!WriteSamples(SoundSamples(spec), sound))
            return false;
        args.insert(args.end(), {"-f", "s16le", "-ar", std::to_string(spec.soundRate), "-ac",
                                 std::to_string(spec.soundChannels), "-i", sound, "-c:a", "pcm_s16le"});
    }
    args.insert(args.end(), {"-c:v", spec.codec});
    if (spec.codec == "rawvideo") // palettized, without the dithering that would carry from picture to picture
        args.insert(args.end(), {"-vf", "scale=sws_dither=none,format=pal8"});
    args.push_back(path);
    const bool made = RunProgram(args);
    std::error_code ignored;
    std::filesystem::remove(frames, ignored);
    std::filesystem::remove(sound, ignored);
    return made;
}

bool WritePalettizedAvi(const VideoSpec& spec, const std::string& path, bool rle)
{
    // Every picture is encoded into memory first, because the headers need the frame count and the
    // largest picture's size.
    const int w = spec.width;
    const int h = spec.height;
    std::vector<Rgb> palette;
    std::vector<Bytes> chunks;
    size_t largest = 0;
    for (const FrameHalves& f : spec.frames) {
        const std::uint8_t left = IndexOf(palette, f.left);
        const std::uint8_t right = IndexOf(palette, f.right);
        Bytes data;
        if (rle) {
            for (int y = 0; y < h; ++y) // rows bottom-up; both halves are the same on every row
                PutRleRow(data, left, right, w);
            data.push_back(0);
            data.push_back(1); // end of picture
        } else {
            // Raw DIB rows are padded with zeros to a multiple of four bytes: width 321 gives a
            // stride of 324.
            const int stride = (w + 3) & ~3;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < stride; ++x)
                    data.push_back(x < w / 2 ? left : x < w ? right : 0);
        }
        largest = std::max(largest, data.size());
        chunks.push_back(std::move(data));
    }
    const auto frameCount = static_cast<std::uint32_t>(spec.frames.size());

    Bytes avih;
    // Microseconds per picture (10 fps gives 100000), then a byte-rate estimate from the largest
    // picture.
    PutLE32(avih, static_cast<std::uint32_t>(1000000 / spec.fps));
    PutLE32(avih, static_cast<std::uint32_t>(largest * spec.fps));
    PutLE32(avih, 0);
    PutLE32(avih, 0x10); // has an index
    PutLE32(avih, frameCount);
    PutLE32(avih, 0);
    PutLE32(avih, 1); // streams
    PutLE32(avih, static_cast<std::uint32_t>(largest));
    PutLE32(avih, static_cast<std::uint32_t>(w));
    PutLE32(avih, static_cast<std::uint32_t>(h));
    for (int i = 0; i < 4; ++i)
        PutLE32(avih, 0);

    Bytes strh;
    PutFourCC(strh, "vids");
    PutFourCC(strh, rle ? "mrle" : "DIB ");
    PutLE32(strh, 0);
    PutLE32(strh, 0); // priority, language
    PutLE32(strh, 0);
    PutLE32(strh, 1);                                       // scale
    PutLE32(strh, static_cast<std::uint32_t>(spec.fps));    // rate
    PutLE32(strh, 0);
    PutLE32(strh, frameCount);
    PutLE32(strh, static_cast<std::uint32_t>(largest));
    PutLE32(strh, 0xFFFFFFFF); // quality
    PutLE32(strh, 0);
    PutLE16(strh, 0);
    PutLE16(strh, 0);
    PutLE16(strh, static_cast<std::uint16_t>(w));
    PutLE16(strh, static_cast<std::uint16_t>(h));

    Bytes strf; // BITMAPINFOHEADER and 256 palette entries
    PutLE32(strf, 40);
    PutLE32(strf, static_cast<std::uint32_t>(w));
    // A positive height marks a bottom-up bitmap; since all rows are identical, row order does not
    // change the picture.
    PutLE32(strf, static_cast<std::uint32_t>(h));
    PutLE16(strf, 1);
    PutLE16(strf, 8);
    // Compression 1 is RLE8 and 0 is uncompressed. The image size is the largest RLE picture, or
    // else the fixed size of one raw picture.
    PutLE32(strf, rle ? 1 : 0);
    PutLE32(strf, static_cast<std::uint32_t>(rle ? largest : chunks.front().size()));
    PutLE32(strf, 0);
    PutLE32(strf, 0);
    PutLE32(strf, 256);
    PutLE32(strf, 0);
    // All 256 entries are written, unused ones black, each stored as blue, green, red, reserved.
    for (int i = 0; i < 256; ++i) {
        const Rgb c = static_cast<size_t>(i) < palette.size() ? palette[static_cast<size_t>(i)] : Rgb{};
        strf.insert(strf.end(), {c.b, c.g, c.r, 0});
    }

    Bytes strl;
    PutChunk(strl, "strh", strh);
    PutChunk(strl, "strf", strf);
    Bytes hdrl;
    PutChunk(hdrl, "avih", avih);
    PutChunk(hdrl, "LIST", List("strl", strl));

    Bytes movi;
    Bytes idx1;
    const char* id = rle ? "00dc" : "00db";
    for (const Bytes& data : chunks) {
        PutFourCC(idx1, id);
        PutLE32(idx1, 0x10); // key frame
        // Offsets count from the "movi" type code that List puts before these chunks: the first
        // picture sits at 4, the next at 4 + 8 + the first's padded size.
        PutLE32(idx1, static_cast<std::uint32_t>(movi.size() + 4)); // from the "movi" type
        PutLE32(idx1, static_cast<std::uint32_t>(data.size()));
        PutChunk(movi, id, data);
    }

    Bytes body;
    PutFourCC(body, "AVI ");
    PutChunk(body, "LIST", List("hdrl", hdrl));
    PutChunk(body, "LIST", List("movi", movi));
    PutChunk(body, "idx1", idx1);
    Bytes file;
    // The RIFF size covers everything after its own size field, beginning with the "AVI " form
    // type.
    PutChunk(file, "RIFF", body);
    return WriteFile(path, file);
}

std::string VideoCacheDir()
{
    struct Dir {
        std::string path;
        Dir()
        {
            // mkdtemp rewrites the XXXXXX in place, so the string must be writable; on failure,
            // path stays empty.
            std::string pattern = (std::filesystem::temp_directory_path() / "vestibule-videos-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Dir()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };
    // The folder is made on the first call (function-local statics initialise once, even across
    // threads) and removed with its contents when statics are destroyed at exit.
    static Dir dir;
    return dir.path;
}

std::string CachedVideo(const VideoSpec& spec)
{
    // The lock spans lookup, writing and insertion, so two threads asking for the same spec write
    // it only once.
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard lock(mutex);
    const std::string key = spec.Key();
    if (auto it = made.find(key); it != made.end())
        return it->second;
    // Files are numbered by the cache's current size. A failed attempt is not recorded, so a later
    // call retries under the same number.
    const std::string path = VideoCacheDir() + "/" + std::to_string(made.size()) + "_" + spec.codec + ".avi";
    bool ok = false;
    if (spec.codec == "msrle")
        ok = WritePalettizedAvi(spec, path, true);
    else if (spec.codec == "rawdib")
        ok = WritePalettizedAvi(spec, path, false);
    else
        ok = EncodeWithFfmpeg(spec, path);
    if (!ok)
        return {};
    made[key] = path;
    return path;
}

} // namespace fixtures
