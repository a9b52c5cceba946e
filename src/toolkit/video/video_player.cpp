#include "toolkit/video/video_player.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <deque>

namespace toolkit::video {

namespace {

// How far the sound is decoded ahead of the clock, and how often a wait wakes to top it up.
constexpr double kSoundAhead = 0.3;
constexpr double kLongestWait = 0.05;
// Pictures decoded ahead at most while the sound is being topped up.
constexpr size_t kMostPicturesAhead = 60;
constexpr double kLongestDrain = 0.5;

} // namespace

VideoPlayer::VideoPlayer(std::unique_ptr<VideoFile> file, Notice pictureDue, Notice ended)
    : m_File(std::move(file))
    , m_PictureDue(std::move(pictureDue))
    , m_Ended(std::move(ended))
    , m_Width(m_File->Width())
    , m_Height(m_File->Height())
    , m_TargetWidth(m_Width)
    , m_TargetHeight(m_Height)
{}

VideoPlayer::~VideoPlayer() { Stop(); }

void VideoPlayer::SetTargetSize(int width, int height)
{
    std::lock_guard lock(m_Mutex);
    m_TargetWidth = width;
    m_TargetHeight = height;
}

bool VideoPlayer::Start()
{
    if (m_Started)
        return false;
    m_Started = true;
    if (m_File->HasSound())
        m_Sound.Open(m_File->SoundRate(), std::min(m_File->SoundChannels(), 2));
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void VideoPlayer::Stop()
{
    {
        std::lock_guard lock(m_Mutex);
        m_StopAsked = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    m_Sound.Close();
}

std::string VideoPlayer::PlayError() const
{
    std::lock_guard lock(m_Mutex);
    return m_PlayError;
}

double VideoPlayer::Elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_StartTime).count();
}

// Sleeps until `seconds` after the start; false when a stop was asked meanwhile.
bool VideoPlayer::WaitUntil(double seconds)
{
    const auto due = m_StartTime + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(seconds));
    std::unique_lock lock(m_Mutex);
    return !m_Wake.wait_until(lock, due, [this] { return m_StopAsked; });
}

void VideoPlayer::ScaleForWindow(Picture& picture)
{
    int width = 0;
    int height = 0;
    {
        std::lock_guard lock(m_Mutex);
        width = m_TargetWidth;
        height = m_TargetHeight;
    }
    if (width <= 0 || height <= 0 || (picture.width == width && picture.height == height))
        return;
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (m_ThreadScaler.Scale(*picture.frame, width, height, picture.pixels.data(), width)) {
        picture.width = width;
        picture.height = height;
    } else {
        picture.pixels.clear();
        picture.width = picture.height = 0;
    }
}

void VideoPlayer::Run()
{
    std::deque<Picture> ahead;
    bool more = true;
    auto stopAsked = [this] {
        std::lock_guard lock(m_Mutex);
        return m_StopAsked;
    };
    auto readOne = [&] {
        more = m_File->Read();
        for (TimedPicture& p : m_File->Pictures())
            ahead.push_back(Picture{std::move(p.frame), p.time, {}, 0, 0});
        m_File->Pictures().clear();
        m_Sound.Queue(m_File->Sound()); // without a device the samples are only counted
        m_File->Sound().clear();
    };

    // The first picture and a little sound are ready before the clock starts.
    while (more && (ahead.empty() ||
                    (m_Sound.IsOpen() && m_Sound.QueuedSeconds() < kSoundAhead && ahead.size() < kMostPicturesAhead))) {
        if (stopAsked())
            return;
        readOne();
    }
    m_StartTime = std::chrono::steady_clock::now();
    m_Sound.Start();

    double end = 0.0;
    const double frameDuration = m_File->FrameDuration();
    for (;;) {
        while (more && (ahead.size() < 2 || (m_Sound.IsOpen() && m_Sound.QueuedSeconds() < kSoundAhead &&
                                             ahead.size() < kMostPicturesAhead))) {
            if (stopAsked())
                return;
            readOne();
        }
        if (ahead.empty())
            break;
        Picture& next = ahead.front();
        end = std::max(end, next.time + frameDuration);
        const double now = Elapsed();
        if (ahead.size() > 1 && now >= ahead[1].time) {
            ahead.pop_front(); // late: its successor is due already
            continue;
        }
        if (now < next.time) {
            ScaleForWindow(next);
            if (!WaitUntil(std::min(next.time, Elapsed() + kLongestWait)))
                return;
            continue; // tops up the sound, then looks again
        }
        ScaleForWindow(next);
        {
            std::lock_guard lock(m_Mutex);
            m_Current = std::move(next);
        }
        ahead.pop_front();
        if (m_PictureDue)
            m_PictureDue();
    }

    if (m_File->HasSound() && m_File->SoundRate() > 0)
        end = std::max(end, static_cast<double>(m_File->SoundFramesDecoded()) / m_File->SoundRate());
    while (Elapsed() < end)
        if (!WaitUntil(std::min(end, Elapsed() + kLongestWait)))
            return;
    // The device still holds what it was handed last: let it play out before the end is told (and
    // the device closed), but never wait long for a device that does not drain.
    const double drainLimit = Elapsed() + kLongestDrain;
    while (m_Sound.QueuedSeconds() > 0.0 && Elapsed() < drainLimit)
        if (!WaitUntil(Elapsed() + 0.005))
            return;
    if (m_Sound.IsOpen() && !WaitUntil(Elapsed() + m_Sound.DeviceBufferSeconds()))
        return;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_File->ReadError().empty())
            m_PlayError = "the file could not be read to its end: " + m_File->ReadError();
    }
    m_Finished = true;
    if (m_Ended)
        m_Ended();
}

bool VideoPlayer::CopyCurrentPicture(int width, int height, std::vector<std::uint32_t>& pixels)
{
    if (width <= 0 || height <= 0)
        return false;
    FramePtr frame;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Current.frame)
            return false;
        if (m_Current.width == width && m_Current.height == height) {
            pixels = m_Current.pixels;
            return true;
        }
        frame = m_Current.frame;
    }
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    return m_WindowScaler.Scale(*frame, width, height, pixels.data(), width);
}

} // namespace toolkit::video
