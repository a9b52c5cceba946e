/*
 * Builds a known-colour WH_Data folder in a ScratchDir and reads back what its start script
 * records. The constructor stops when the scratch folder could not be made. It then writes the
 * pictures, strips, sounds and start.sh in one && chain that halts at the first failure, adds
 * list.txt and anim.avi as the spec asks, and stores the outcome for Ok(). Starts reads the
 * records that the script leaves in <root>/starts. CurrentDirectory switches the process's working
 * directory and restores the previous one when it is destroyed.
 */
#include "tests/support/screen_content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/video_writer.h"

namespace fixtures {

namespace fs = std::filesystem;

namespace {

// A picture of one fill colour inside a border of another.
bool WriteFramedPicture(const std::string& path, int width, int height, BmpColor border, BmpColor fill)
{
    // Index 0 is the border colour and index 1 the fill; for 640 x 480, columns 0..3 and 636..639
    // and rows 0..3 and 476..479 are border.
    const int edge = screen_content::kBorderWidth;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool onBorder = x < edge || y < edge || x >= width - edge || y >= height - edge;
            indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                onBorder ? 0 : 1;
        }
    return WriteBmp8(path, width, height, {border, fill}, indices);
}

// Index x / kButtonWidth puts columns 0..59 in frame 0, 60..119 in frame 1 and 120..179 in frame
// 2, each a solid colour.
bool WriteStrip(const std::string& path, const BmpColor (&frames)[3])
{
    const int width = 3 * screen_content::kButtonWidth;
    const int height = screen_content::kButtonHeight;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(x / screen_content::kButtonWidth);
    return WriteBmp8(path, width, height, {frames[0], frames[1], frames[2]}, indices);
}

bool WriteSound(const std::string& path, const Bytes& samples)
{
    WavFormat format;
    format.samplesPerSec = screen_content::kSoundRate;
    return WriteFile(path, PcmWav(format, samples));
}

// Records one start: a file per start holding the arguments and the current directory. Written
// under a temporary name and renamed, so a reader never sees half a record.
constexpr const char* kStartScript = R"SH(#!/bin/sh
dir="$(dirname "$0")/../../starts"
mkdir -p "$dir"
record="$dir/start.$$"
printf '%s\n%s\n' "$*" "$(pwd)" > "$record.tmp" && mv "$record.tmp" "$record"
)SH";

} // namespace

ListRecord StartEntry(const std::string& name, const std::string& tag, const std::string& startMode,
                      const std::string& button, const std::string& info)
{
    // Program is "start.sh <tag>", so the script receives the tag as its arguments; the folder is
    // WH_Data\bin.
    return ListRecord{name, "WH_Data\\bin", "start.sh " + tag, startMode, button, "", info};
}

Bytes ScreenContent::IntroSamples(std::size_t frames)
{
    // The same call the constructor uses for intro.wav, so a test can compare what was played with
    // this.
    return CountingSamples16(frames, 1, screen_content::kIntroFirstSample);
}

Bytes ScreenContent::MusicSamples(std::size_t frames)
{
    return CountingSamples16(frames, 1, screen_content::kMusicFirstSample);
}

ScreenContent::ScreenContent(const ScreenContentSpec& spec)
{
    // An empty root means the scratch folder was never made; m_Ok stays false.
    if (Root().empty())
        return;
    const std::string data = m_Dir / "WH_Data";
    std::error_code error;
    fs::create_directories(data + "/bin", error);
    if (error)
        return;
    using namespace screen_content;
    // && stops at the first failure, so the files after it are not written.
    bool ok = WriteFramedPicture(data + "/anim.bmp", 640, 480, kAnimBorder, kAnimFill) &&
              WriteFramedPicture(data + "/intro.bmp", 640, 480, kIntroBorder, kIntroFill) &&
              WriteFramedPicture(data + "/main_01.bmp", 640, 480, kMainBorder, kMainFill) &&
              WriteFramedPicture(data + "/infobck.bmp", 499, 80, kInfoFill, kInfoFill) &&
              WriteStrip(data + "/Quit.bmp", kQuitFrames) && WriteStrip(data + "/Install.bmp", kInstallFrames) &&
              WriteStrip(data + "/Run.bmp", kRunFrames) &&
              WriteSound(data + "/intro.wav", IntroSamples(spec.introFrames)) &&
              WriteSound(data + "/music.wav", MusicSamples(spec.musicFrames)) &&
              WriteTextFile(data + "/bin/start.sh", kStartScript);
    // Runs even when the chain failed; owner_all replaces the permissions so the owner can run the
    // script.
    fs::permissions(data + "/bin/start.sh", fs::perms::owner_all, error);
    ok = ok && !error;
    if (spec.list)
        ok = ok && WriteListFile(data + "/list.txt", *spec.list);
    // videoBytes takes precedence over writeVideo.
    if (spec.videoBytes) {
        ok = ok && WriteTextFile(data + "/anim.avi", *spec.videoBytes);
    } else if (spec.writeVideo) {
        // Tiny raw frames at 10 per second: three of them are over in 0.3 s.
        VideoSpec video;
        video.codec = "rawdib";
        video.width = 32;
        video.height = 24;
        video.fps = 10;
        video.frames = CyclingFrames(spec.videoFrames);
        const std::string made = CachedVideo(video);
        // An empty path from CachedVideo counts as failure, and nothing is copied.
        ok = ok && !made.empty();
        if (!made.empty()) {
            fs::copy_file(made, data + "/anim.avi", fs::copy_options::overwrite_existing, error);
            ok = ok && !error;
        }
    }
    m_Ok = ok;
}

std::vector<ScreenContent::Start> ScreenContent::Starts() const
{
    std::vector<Start> starts;
    std::error_code error;
    const fs::path dir = m_Dir / "starts";
    // The script writes to ../../starts from WH_Data/bin, which is <root>/starts; no folder means
    // no start happened yet.
    if (!fs::is_directory(dir, error))
        return starts;
    std::vector<fs::path> records;
    for (const auto& item : fs::directory_iterator(dir, error))
        if (item.path().extension() != ".tmp")
            records.push_back(item.path());
    // Names are start.<pid>, so the sort follows process ids as text ("start.1000" before
    // "start.999"), which need not be start order.
    std::sort(records.begin(), records.end());
    for (const fs::path& record : records) {
        std::ifstream in(record);
        Start start;
        // The first line is the script's "$*" and the second its pwd; missing lines leave empty
        // strings.
        std::getline(in, start.arguments);
        std::getline(in, start.directory);
        starts.push_back(start);
    }
    return starts;
}

// Errors are ignored: if reading the old directory fails, m_Old is empty and the destructor
// changes nothing.
CurrentDirectory::CurrentDirectory(const std::string& path)
{
    std::error_code error;
    m_Old = fs::current_path(error).string();
    fs::current_path(path, error);
}

CurrentDirectory::~CurrentDirectory()
{
    std::error_code error;
    if (!m_Old.empty())
        fs::current_path(m_Old, error);
}

} // namespace fixtures
