// The video module's face: what the video control asks of a video it plays. Everything that needs
// FFmpeg lives behind it, in a shared object of its own (lib/NAME/video.so, NAME the program's name) that is loaded only
// when a video control opens a file, so that a start without a video pays nothing for FFmpeg.
// The module and the program are built together: the types here cross between them as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::media {

// Called on the player's thread; it must only hand the news on (post a message, say).
using VideoNotice = std::function<void()>;

// A video being played on a thread of its own (see toolkit/video/video_player.h).
class PlayingVideo {
public:
    virtual ~PlayingVideo() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The size pictures are scaled to; any thread.
    virtual void SetTargetSize(int width, int height) = 0;
    // Starts playing from the beginning; false when it has played to its end already.
    virtual bool Start() = 0;
    virtual bool IsPlaying() const = 0;
    // Stops the thread and the sound; the picture shown last stays.
    virtual void Stop() = 0;
    // The picture due now, scaled to width x height (0x00RRGGBB); false when none has come yet.
    virtual bool CopyCurrentPicture(int width, int height, std::vector<std::uint32_t>& pixels) = 0;
    // Why playing ended early, or empty.
    virtual std::string PlayError() const = 0;
};

// A video file opened and not yet played.
class OpenedVideo {
public:
    virtual ~OpenedVideo() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Hands the file to a player that tells of each picture due and of the end. Once only: the
    // opened video is empty afterwards.
    virtual std::unique_ptr<PlayingVideo> Play(VideoNotice pictureDue, VideoNotice ended) = 0;
};

// What a video file is, as the module reads it (the content checker reports it).
struct VideoFacts {
    std::string codec; // the picture's codec, by FFmpeg's short name ("msvideo1", "cinepak")
    int width = 0;
    int height = 0;
    double frameRate = 0.0;          // pictures a second; 0 when the file gives none
    double duration = 0.0;           // seconds; 0 when the file gives none
    bool pictureDecoded = false;     // at least one picture came out of the decoder
    int pictures = 0;                // pictures decoded from the whole file
    long long announcedPictures = 0; // pictures the file's header announces; 0 when it doesn't say
    int damagedPackets = 0;          // packets the decoders refused (playing goes on without them)
    std::string readError;           // a read error that ends the file early; empty at its normal end
    // The sound track: its codec (empty: none), and whether it plays (a decoder and a sane rate).
    std::string soundCodec;
    bool soundPlays = false;
    int soundRate = 0;
    int soundChannels = 0;
};

// One picture of a video as a window of width x height shows it, and the time it is due at.
using VideoStillSink = std::function<bool(double time, const std::vector<std::uint32_t>& pixels)>;

// What the module's entry returns.
struct VideoModule {
    int version;
    // Opens a POSIX path; null with the reason in `error` when it can't be played.
    std::unique_ptr<OpenedVideo> (*open)(const std::string& path, std::string& error);
    // Opens a POSIX path as `open` does and decodes the whole file, playing nothing; false with the
    // reason in `error` when it can't be played (facts then holds what was learnt).
    bool (*probe)(const std::string& path, VideoFacts& facts, std::string& error);
    // Sends the module's debug output to the program's (`write` is the program's OutputDebugString),
    // so that its trace lines reach whatever watches the program's: the module holds a copy of the
    // toolkit code of its own, whose debug output would otherwise go straight to stderr.
    void (*useDebugOutput)(void (*write)(const char* text));
    // Decodes a POSIX path, playing nothing, and hands `sink` the pictures a player shows at 0 s,
    // at every `step` seconds after that and at the end (the last picture), each scaled to
    // width x height as a playing video is; the sink's false stops it. False with the reason in
    // `error` when the file can't be played or no picture came.
    bool (*stills)(const std::string& path, double step, int width, int height, const VideoStillSink& sink,
                   std::string& error);
};

// The module's one exported function, by this name, with C linkage. Version 2 added `probe`,
// version 3 `useDebugOutput`, version 4 `stills`.
constexpr int kVideoModuleVersion = 4;
constexpr const char* kVideoModuleEntry = "ToolkitVideoModule";
using VideoModuleEntry = const VideoModule* (*)();

// The module, loaded on first use and shared by everyone who holds it; it is unloaded when the last
// holder lets go. Null, with the reason in `error`, when no loadable module was found.
std::shared_ptr<const VideoModule> AcquireVideoModule(std::string& error);

// Where the module is looked for, in order, with NAME the program's name (program_name.h): the
// executable's folder + lib/NAME, the folder above the executable's + lib/NAME (an installed
// bin/NAME, or a test program under build/tests), the install prefix's lib/NAME.
std::vector<std::string> VideoModuleSearchPath();

// Tests may look for the module in other files (empty: the usual search path again). Not while a
// video plays.
void SetVideoModuleSearchPath(std::vector<std::string> files);

} // namespace toolkit::media
