// Plays an open video file on a thread of its own: decodes ahead, scales each picture to the size the
// owner asks for, hands it over at its time and tells the owner so; feeds the sound track to its own
// audio device; tells the owner once the video has played to its end. It knows nothing of windows:
// the owner's thread never waits on the decoding, it only takes the picture due now.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/base/win_types.h"
#include "toolkit/video/video_file.h"
#include "toolkit/video/video_sound.h"

namespace toolkit::video {

class VideoPlayer {
public:
    // Called on the player's thread: `pictureDue` when a new picture is due, `ended` once after the
    // last picture and the sound have played to their end. Each must only hand the news on (post a
    // message, say): the owner's thread does the work.
    using Notice = std::function<void()>;
    VideoPlayer(std::unique_ptr<VideoFile> file, Notice pictureDue, Notice ended);
    // Stops the thread and waits for it (it never waits long: every wait of it watches the stop flag).
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // The size pictures are scaled to (the window's); any thread.
    void SetTargetSize(int width, int height);
    // Starts playing from the beginning; false when it has played already (its end is reached).
    bool Start();
    bool IsPlaying() const { return m_Thread.joinable() && !m_Finished.load(); }
    // Stops the thread and the sound. The picture shown last stays.
    void Stop();

    // The picture due now, scaled to width x height into `pixels` (0x00RRGGBB, rows of `width`);
    // false when none has come yet. Window thread.
    bool CopyCurrentPicture(int width, int height, std::vector<std::uint32_t>& pixels);

    // Why playing ended early, or empty.
    std::string PlayError() const;

private:
    struct Picture {
        FramePtr frame;
        double time = 0.0;
        std::vector<std::uint32_t> pixels; // scaled to width x height
        int width = 0;
        int height = 0;
    };

    void Run();
    bool WaitUntil(double seconds);
    double Elapsed() const;
    void ScaleForWindow(Picture& picture);

    std::unique_ptr<VideoFile> m_File;
    Notice m_PictureDue;
    Notice m_Ended;
    int m_Width;
    int m_Height;
    VideoSound m_Sound;
    bool m_Started = false;

    std::thread m_Thread;
    std::atomic<bool> m_Finished{false};
    mutable std::mutex m_Mutex; // guards everything below
    std::condition_variable m_Wake;
    bool m_StopAsked = false;
    int m_TargetWidth = 0;
    int m_TargetHeight = 0;
    Picture m_Current;
    std::string m_PlayError;
    std::chrono::steady_clock::time_point m_StartTime;

    PictureScaler m_ThreadScaler; // the player thread's
    PictureScaler m_WindowScaler; // the window thread's, for a size the thread has not made
};

} // namespace toolkit::video
