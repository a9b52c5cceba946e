#include "toolkit/video/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace toolkit::video {

namespace {

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Opens the decoder of one stream; null when FFmpeg has none for it.
AVCodecContext* OpenDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    // One thread: the old codecs gain nothing from more, and the machine is shared.
    context->thread_count = 1;
    if (avcodec_parameters_to_context(context, stream.codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->pkt_timebase = stream.time_base;
    return context;
}

// Sound tracks hold real sample rates. A damaged header's rate of millions of hertz would make the
// resampler build its filters for seconds and gigabytes before the first sample.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;
bool IsPlausibleSoundRate(int rate) { return rate >= kMinSoundRate && rate <= kMaxSoundRate; }

// Whether a resampler was set up for frames of this one's rate, sample format and channel count.
bool ResamplerTakes(SwrContext* resampler, const AVFrame& frame)
{
    std::int64_t rate = 0;
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    AVChannelLayout layout{};
    const bool known = av_opt_get_int(resampler, "in_sample_rate", 0, &rate) >= 0 &&
                       av_opt_get_sample_fmt(resampler, "in_sample_fmt", 0, &format) >= 0 &&
                       av_opt_get_chlayout(resampler, "in_chlayout", 0, &layout) >= 0;
    const bool same = known && rate == frame.sample_rate && format == frame.format &&
                      layout.nb_channels == frame.ch_layout.nb_channels;
    av_channel_layout_uninit(&layout);
    return same;
}

} // namespace

void AvFrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }

VideoFile::~VideoFile()
{
    swr_free(&m_Resampler);
    av_frame_free(&m_Frame);
    av_packet_free(&m_Packet);
    avcodec_free_context(&m_Video);
    avcodec_free_context(&m_Audio);
    avformat_close_input(&m_Format);
}

std::unique_ptr<VideoFile> VideoFile::Open(const std::string& path, std::string& error)
{
    // FFmpeg's own warnings about damaged input would flood the debug output: errors only.
    static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    std::unique_ptr<VideoFile> file(new VideoFile);
    // The content folder's video is an AVI file. Left to probe every format, FFmpeg would also take
    // a playlist or a concat script under that name, which opens further files or addresses of its
    // own choosing: only the AVI reader and plain files are allowed.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", "avi", 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int result = avformat_open_input(&file->m_Format, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        file->m_Format = nullptr;
        error = "cannot open '" + path + "': " + ErrorText(result);
        return nullptr;
    }
    result = avformat_find_stream_info(file->m_Format, nullptr);
    if (result < 0) {
        error = "cannot read the streams of '" + path + "': " + ErrorText(result);
        return nullptr;
    }
    file->m_VideoStream = av_find_best_stream(file->m_Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (file->m_VideoStream < 0) {
        error = "'" + path + "' holds no video";
        return nullptr;
    }
    const AVStream& video = *file->m_Format->streams[file->m_VideoStream];
    file->m_Video = OpenDecoder(video);
    if (!file->m_Video || file->m_Video->width <= 0 || file->m_Video->height <= 0) {
        error = std::string("no decoder for the video of '") + path + "' (" + avcodec_get_name(video.codecpar->codec_id) + ")";
        return nullptr;
    }
    file->m_VideoTimeBase = av_q2d(video.time_base);
    AVRational rate = video.avg_frame_rate.num > 0 ? video.avg_frame_rate : video.r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        file->m_FrameRate = av_q2d(rate);
        file->m_FrameDuration = 1.0 / file->m_FrameRate;
    }

    file->m_AudioStream = av_find_best_stream(file->m_Format, AVMEDIA_TYPE_AUDIO, -1, file->m_VideoStream, nullptr, 0);
    if (file->m_AudioStream >= 0) {
        file->m_SoundTrackCodec = avcodec_get_name(file->m_Format->streams[file->m_AudioStream]->codecpar->codec_id);
        file->m_Audio = OpenDecoder(*file->m_Format->streams[file->m_AudioStream]);
        if (!file->m_Audio || !IsPlausibleSoundRate(file->m_Audio->sample_rate) || file->m_Audio->ch_layout.nb_channels <= 0) {
            avcodec_free_context(&file->m_Audio); // the picture still plays, without sound
            file->m_AudioStream = -1;
        }
    }
    file->m_Packet = av_packet_alloc();
    file->m_Frame = av_frame_alloc();
    if (!file->m_Packet || !file->m_Frame) {
        error = "out of memory";
        return nullptr;
    }
    if (file->m_Audio)
        file->SetSoundOutput(file->SoundRate(), std::min(file->SoundChannels(), 2));
    return file;
}

int VideoFile::Width() const { return m_Video->width; }
std::string VideoFile::CodecName() const { return avcodec_get_name(m_Video->codec_id); }
long long VideoFile::AnnouncedPictures() const
{
    const std::int64_t frames = m_Format->streams[m_VideoStream]->nb_frames;
    return frames > 0 ? static_cast<long long>(frames) : 0;
}

double VideoFile::Duration() const
{
    return m_Format->duration > 0 ? static_cast<double>(m_Format->duration) / AV_TIME_BASE : 0.0;
}
int VideoFile::Height() const { return m_Video->height; }
int VideoFile::SoundRate() const { return m_Audio ? m_Audio->sample_rate : 0; }
int VideoFile::SoundChannels() const { return m_Audio ? m_Audio->ch_layout.nb_channels : 0; }

bool VideoFile::SetSoundOutput(int rate, int channels)
{
    if (!m_Audio || rate <= 0 || channels < 1 || channels > 2)
        return false;
    m_OutRate = rate;
    m_OutChannels = channels;
    swr_free(&m_Resampler); // made anew for the first decoded frame's format
    return true;
}

bool VideoFile::Read()
{
    if (m_Drained)
        return false;
    const int result = av_read_frame(m_Format, m_Packet);
    if (result < 0) {
        if (result != AVERROR_EOF)
            m_ReadError = ErrorText(result);
        avcodec_send_packet(m_Video, nullptr);
        ReceivePictures();
        if (m_Audio) {
            avcodec_send_packet(m_Audio, nullptr);
            ReceiveSound();
        }
        m_Drained = true;
        return !m_Pictures.empty() || !m_Sound.empty();
    }
    if (m_Packet->stream_index == m_VideoStream) {
        if (avcodec_send_packet(m_Video, m_Packet) < 0)
            ++m_DamagedPackets;
        ReceivePictures();
    } else if (m_Audio && m_Packet->stream_index == m_AudioStream) {
        if (avcodec_send_packet(m_Audio, m_Packet) < 0)
            ++m_DamagedPackets;
        ReceiveSound();
    }
    av_packet_unref(m_Packet);
    return true;
}

void VideoFile::ReceivePictures()
{
    while (avcodec_receive_frame(m_Video, m_Frame) == 0) {
        TimedPicture picture;
        const std::int64_t stamp = m_Frame->best_effort_timestamp;
        const AVStream& stream = *m_Format->streams[m_VideoStream];
        if (stamp != AV_NOPTS_VALUE) {
            const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
            picture.time = std::max(0.0, static_cast<double>(stamp - start) * m_VideoTimeBase);
        } else {
            picture.time = static_cast<double>(m_PicturesDecoded) * m_FrameDuration;
        }
        ++m_PicturesDecoded;
        picture.frame = FramePtr(av_frame_alloc(), AvFrameDeleter{});
        if (picture.frame)
            av_frame_move_ref(picture.frame.get(), m_Frame);
        av_frame_unref(m_Frame);
        if (picture.frame)
            m_Pictures.push_back(std::move(picture));
    }
}

void VideoFile::ReceiveSound()
{
    while (avcodec_receive_frame(m_Audio, m_Frame) == 0) {
        // A decoder may change the frame's format from one frame to the next (a damaged file does):
        // the resampler reads each frame as the format it was made for, so it is made anew.
        if (m_Resampler && !ResamplerTakes(m_Resampler, *m_Frame))
            swr_free(&m_Resampler);
        // An implausible rate is not played.
        if (!m_Resampler && m_OutRate > 0 && IsPlausibleSoundRate(m_Frame->sample_rate)) {
            AVChannelLayout in{};
            if (m_Frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_copy(&in, &m_Frame->ch_layout);
            else
                av_channel_layout_default(&in, m_Frame->ch_layout.nb_channels);
            AVChannelLayout out{};
            av_channel_layout_default(&out, m_OutChannels);
            swr_alloc_set_opts2(&m_Resampler, &out, AV_SAMPLE_FMT_S16, m_OutRate, &in,
                                static_cast<AVSampleFormat>(m_Frame->format), m_Frame->sample_rate, 0, nullptr);
            if (m_Resampler && swr_init(m_Resampler) < 0)
                swr_free(&m_Resampler);
            av_channel_layout_uninit(&in);
            av_channel_layout_uninit(&out);
        }
        if (m_Resampler) {
            const int room = swr_get_out_samples(m_Resampler, m_Frame->nb_samples);
            if (room > 0) {
                const size_t old = m_Sound.size();
                m_Sound.resize(old + static_cast<size_t>(room) * static_cast<size_t>(m_OutChannels));
                auto* out = reinterpret_cast<std::uint8_t*>(m_Sound.data() + old);
                const int made = swr_convert(m_Resampler, &out, room, const_cast<const std::uint8_t**>(m_Frame->extended_data),
                                             m_Frame->nb_samples);
                const int kept = std::max(made, 0);
                m_Sound.resize(old + static_cast<size_t>(kept) * static_cast<size_t>(m_OutChannels));
                m_SoundFramesDecoded += static_cast<std::uint64_t>(kept);
            }
        }
        av_frame_unref(m_Frame);
    }
}

PictureScaler::~PictureScaler() { sws_freeContext(m_Context); }

bool PictureScaler::Scale(const AVFrame& frame, int width, int height, std::uint32_t* pixels, int stride)
{
    if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0)
        return false;
    // Native-endian 0x00RRGGBB words are B, G, R, X bytes in memory on this machine.
    m_Context = sws_getCachedContext(m_Context, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                                     height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_Context)
        return false;
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels), nullptr, nullptr, nullptr};
    const int strides[4] = {stride * 4, 0, 0, 0};
    if (sws_scale(m_Context, frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0)
        return false;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x)
            row[x] &= 0x00FFFFFFu;
    }
    return true;
}

} // namespace toolkit::video
