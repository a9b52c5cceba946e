// A video file: an AVI file read by the module's own reader, its packets in file order decoded by
// libavcodec into pictures (kept in the decoder's own format, with their times) and sound (converted to interleaved 16-bit samples at a
// rate and channel count the caller picks). Not thread-safe: one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct AVCodecParserContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace toolkit::video {

class AviReader;
struct AviChunk;

struct AvFrameDeleter {
    void operator()(AVFrame* frame) const;
};
using FramePtr = std::shared_ptr<AVFrame>;

// One decoded picture and the time (seconds from the start) at which it is due.
struct TimedPicture {
    FramePtr frame;
    double time = 0.0;
};

class VideoFile {
public:
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Opens a POSIX path and its first video stream (and first sound stream, when there is one and
    // its decoder exists). Null with a reason in `error` when that is not possible.
    static std::unique_ptr<VideoFile> Open(const std::string& path, std::string& error);

    int Width() const;
    int Height() const;
    // The time between pictures, from the stream's frame rate (1/15 s when it gives none).
    double FrameDuration() const { return m_FrameDuration; }
    // The picture decoder's short name (e.g. "msvideo1"), the frame rate in use (1 / FrameDuration)
    // and the video's length in seconds from the pictures its header announces (0 when unknown).
    std::string CodecName() const;
    double FrameRate() const { return 1.0 / m_FrameDuration; }
    double Duration() const;
    // The number of pictures the file's header announces for the video stream (0: it doesn't say).
    long long AnnouncedPictures() const;
    // The sound track's codec, also when it has no decoder and plays not (empty: no sound track).
    const std::string& SoundTrackCodec() const { return m_SoundTrackCodec; }
    bool HasSound() const { return m_Audio != nullptr; }
    int SoundRate() const;
    int SoundChannels() const;

    // Decoded sound comes out at this rate and channel count (1 or 2); call before the first Read.
    bool SetSoundOutput(int rate, int channels);

    // Reads and decodes the next packet; what it gives waits in Pictures() and Sound(). At the end
    // of the file the decoders are drained. False once nothing more will come.
    bool Read();
    std::deque<TimedPicture>& Pictures() { return m_Pictures; }
    // Interleaved samples decoded so far and not yet taken by the caller.
    std::vector<std::int16_t>& Sound() { return m_Sound; }
    // Sample frames of sound decoded since the start (taken or not).
    std::uint64_t SoundFramesDecoded() const { return m_SoundFramesDecoded; }

    // A read error that ended the file early (not the normal end), or empty.
    const std::string& ReadError() const { return m_ReadError; }
    // Packets the decoders refused (damaged data); playing goes on without them.
    int DamagedPackets() const { return m_DamagedPackets; }

private:
    VideoFile() = default;
    bool ReadPacket(const AviChunk& chunk);
    void DecodePicture(const AviChunk& chunk);
    void DecodeSound(const AviChunk& chunk);
    void SendSound(AVPacket* packet);
    void Drain();
    void ReceivePictures();
    void ReceiveSound();

    std::unique_ptr<AviReader> m_Reader;
    AVCodecContext* m_Video = nullptr;
    AVCodecContext* m_Audio = nullptr;
    int m_VideoStream = -1;
    int m_AudioStream = -1;
    double m_FrameDuration = 1.0 / 15.0;
    std::string m_SoundTrackCodec;
    std::int64_t m_PicturesDecoded = 0;
    std::int64_t m_VideoChunks = 0; // the picture number of the next video chunk
    // A decoder that reorders pictures (B-frames) gives them out in showing order, each carrying
    // its own chunk's number, which is in file order: each is shown at the lowest number still
    // waiting instead.
    bool m_Reorders = false;
    std::deque<std::int64_t> m_Waiting;
    std::array<std::uint32_t, 256> m_Palette{};
    bool m_PaletteChanged = false; // goes with the next picture packet
    AVCodecParserContext* m_SoundParser = nullptr;
    AVPacket* m_Packet = nullptr;
    AVPacket* m_Parsed = nullptr;
    AVFrame* m_Frame = nullptr;
    SwrContext* m_Resampler = nullptr;
    int m_OutRate = 0;
    int m_OutChannels = 0;
    bool m_Drained = false;
    std::deque<TimedPicture> m_Pictures;
    std::vector<std::int16_t> m_Sound;
    std::uint64_t m_SoundFramesDecoded = 0;
    std::string m_ReadError;
    int m_DamagedPackets = 0;
};

// Scales decoded pictures to 0x00RRGGBB pixels of any size with libswscale (bilinear).
class PictureScaler {
public:
    PictureScaler() = default;
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // Writes width x height pixels to `pixels` (rows `stride` pixels apart). False when the picture
    // cannot be converted.
    bool Scale(const AVFrame& frame, int width, int height, std::uint32_t* pixels, int stride);

private:
    SwsContext* m_Context = nullptr;
};

} // namespace toolkit::video
