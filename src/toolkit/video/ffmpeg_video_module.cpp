// The video module on FFmpeg: an opened VideoFile and its VideoPlayer behind the toolkit's video
// interface.
#include "toolkit/video/ffmpeg_video_module.h"

#include "toolkit/system/diag.h"

#include "toolkit/video/video_file.h"
#include "toolkit/video/video_player.h"

namespace toolkit::video {

namespace {

using toolkit::media::OpenedVideo;
using toolkit::media::PlayingVideo;
using toolkit::media::VideoNotice;

// Forwards each call to one VideoPlayer, which owns the file that OpenedFile::Play handed over,
// and passes the two notices to it unchanged.
class PlayingFile final : public PlayingVideo {
public:
    PlayingFile(std::unique_ptr<VideoFile> file, VideoNotice pictureDue, VideoNotice ended)
        : m_Player(std::move(file), std::move(pictureDue), std::move(ended))
    {}
    int Width() const override { return m_Player.Width(); }
    int Height() const override { return m_Player.Height(); }
    void SetTargetSize(int width, int height) override { m_Player.SetTargetSize(width, height); }
    bool Start() override { return m_Player.Start(); }
    bool IsPlaying() const override { return m_Player.IsPlaying(); }
    void Stop() override { m_Player.Stop(); }
    bool CopyCurrentPicture(int width, int height, std::vector<std::uint32_t>& pixels) override
    {
        return m_Player.CopyCurrentPicture(width, height, pixels);
    }
    std::string PlayError() const override { return m_Player.PlayError(); }

private:
    VideoPlayer m_Player;
};

// Keeps the size it read when the file was opened, so Width and Height still answer after Play has
// moved the file away.
class OpenedFile final : public OpenedVideo {
public:
    // Members are initialized in declaration order (m_Width, m_Height, then m_File), so the size
    // is read before the file is moved; file must not be null.
    explicit OpenedFile(std::unique_ptr<VideoFile> file)
        : m_Width(file->Width())
        , m_Height(file->Height())
        , m_File(std::move(file))
    {}
    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    std::unique_ptr<PlayingVideo> Play(VideoNotice pictureDue, VideoNotice ended) override
    {
        // Play works only once: the first call moves the file into the player, and every later
        // call gets null.
        if (!m_File)
            return nullptr;
        return std::make_unique<PlayingFile>(std::move(m_File), std::move(pictureDue), std::move(ended));
    }

private:
    int m_Width;
    int m_Height;
    std::unique_ptr<VideoFile> m_File;
};

// Returns null, with the reason VideoFile::Open put in error, when the file cannot be opened.
std::unique_ptr<OpenedVideo> Open(const std::string& path, std::string& error)
{
    auto file = VideoFile::Open(path, error);
    if (!file)
        return nullptr;
    return std::make_unique<OpenedFile>(std::move(file));
}

// Packets read at most: far more than an intro video holds (an hour at 25 pictures a second).
constexpr int kProbePackets = 200000;

// Opens its own VideoFile and reads it through to count the pictures that decode; returns false
// with a reason when none does, while still filling in facts.
bool Probe(const std::string& path, toolkit::media::VideoFacts& facts, std::string& error)
{
    auto file = VideoFile::Open(path, error);
    if (!file)
        return false;
    facts.codec = file->CodecName();
    facts.width = file->Width();
    facts.height = file->Height();
    facts.frameRate = file->FrameRate();
    facts.duration = file->Duration();
    facts.announcedPictures = file->AnnouncedPictures();
    facts.soundCodec = file->SoundTrackCodec();
    facts.soundPlays = file->HasSound();
    facts.soundRate = file->SoundRate();
    facts.soundChannels = file->SoundChannels();
    // Each Read may leave pictures and sound waiting. Clearing them after counting keeps memory
    // flat, and the loop stops at kProbePackets reads even if the file goes on.
    for (int i = 0; i < kProbePackets && file->Read(); ++i) {
        facts.pictures += static_cast<int>(file->Pictures().size());
        file->Pictures().clear();
        file->Sound().clear();
    }
    // Counts any pictures still waiting when the loop stops.
    facts.pictures += static_cast<int>(file->Pictures().size());
    facts.pictureDecoded = facts.pictures > 0;
    facts.damagedPackets = file->DamagedPackets();
    facts.readError = file->ReadError();
    if (!facts.pictureDecoded) {
        // For example: "no picture of 'a.avi' could be decoded (msvideo1)", followed by ": " and
        // the read error when there is one.
        error = "no picture of '" + path + "' could be decoded (" + facts.codec + ")";
        if (!file->ReadError().empty())
            error += ": " + file->ReadError();
        return false;
    }
    return true;
}

void UseDebugOutput(void (*write)(const char* text)) { toolkit::diag::ForwardDebugOutput(write); }

} // namespace

// Returns the same table on each call. It is built once and holds the version, then Open, Probe
// and UseDebugOutput.
const toolkit::media::VideoModule* FfmpegVideoModule()
{
    static const toolkit::media::VideoModule module{toolkit::media::kVideoModuleVersion, &Open, &Probe,
                                                    &UseDebugOutput};
    return &module;
}

} // namespace toolkit::video
