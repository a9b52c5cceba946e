// Test videos: AVI files whose every picture is two solid halves (left, right) of known colours, and
// whose sound, when asked, is silence followed by a square tone from a known time.
// - EncodeWithFfmpeg runs the `ffmpeg` program (no shell) on raw frames the test makes, for codecs
//   FFmpeg encodes (Cinepak, Microsoft Video 1, raw palettized frames, ...).
// - WritePalettizedAvi writes 8-bit palettized AVI files itself, raw or Microsoft RLE8 compressed
//   (FFmpeg has no RLE8 encoder).
// - CachedVideo makes each distinct video once per test program and keeps it in a temporary folder
//   removed at the program's end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/wav_writer.h"

namespace fixtures {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

struct FrameHalves {
    Rgb left;
    Rgb right;
};

struct VideoSpec {
    std::string codec = "msvideo1"; // an FFmpeg encoder name, or "msrle" / "rawdib" (own writer)
    int width = 320;
    int height = 240;
    int fps = 10;
    std::vector<FrameHalves> frames;
    // Sound: 0 = none. 16-bit PCM; silence until toneStart seconds, then a square tone to the end of
    // the pictures.
    int soundRate = 0;
    int soundChannels = 2;
    double toneStart = 0.0;
    std::int16_t toneAmplitude = 8000;

    double Duration() const { return static_cast<double>(frames.size()) / fps; }
    // A name that tells videos apart (for the cache).
    std::string Key() const;
};

// Frames cycling through a few saturated colours (which every codec keeps recognisable): frame i has
// colours[i % n] on the left and colours[(i + 2) % n] on the right.
std::vector<FrameHalves> CyclingFrames(int count);

// Runs a program with these arguments (no shell) and waits for it; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& args);

// Runs ffmpeg to make `path`; false (with ffmpeg's complaint on stderr) when it fails.
bool EncodeWithFfmpeg(const VideoSpec& spec, const std::string& path);
// 8-bit AVI with the given colours in its palette; rle = Microsoft RLE8, else raw DIB frames.
bool WritePalettizedAvi(const VideoSpec& spec, const std::string& path, bool rle);

// The path of the video for `spec`, made on first use in this program run (by the writer its codec
// names); empty when it cannot be made.
std::string CachedVideo(const VideoSpec& spec);
// The folder CachedVideo keeps its files in.
std::string VideoCacheDir();

// The interleaved 16-bit samples of the sound track that `spec` describes.
std::vector<std::int16_t> SoundSamples(const VideoSpec& spec);

} // namespace fixtures
