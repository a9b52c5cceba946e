#include "toolkit/video/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "toolkit/video/avi_codecs.h"
#include "toolkit/video/avi_reader.h"

namespace toolkit::video {

namespace {

// The time between pictures a stream header may give: anything outside is a damaged header, and
// the main header's figure (or 1/15 s) is used instead.
constexpr double kShortestFrame = 0.001;
constexpr double kLongestFrame = 10.0;
bool IsPlausibleFrameDuration(double seconds) { return seconds >= kShortestFrame && seconds <= kLongestFrame; }
// Pictures a reordering decoder holds back at most (H.264 allows 16).
constexpr std::size_t kMostWaitingPictures = 32;

// Opens a decoder for the parameters; null when libavcodec has none for them or refuses them.
AVCodecContext* OpenDecoder(const AVCodecParameters& parameters, AVRational timeBase)
{
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    // One thread: the old codecs gain nothing from more, and the machine is shared.
    context->thread_count = 1;
    context->pkt_timebase = timeBase;
    if (avcodec_parameters_to_context(context, &parameters) < 0 || avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
    return context;
}

struct ParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using ParametersPtr = std::unique_ptr<AVCodecParameters, ParametersDeleter>;

// Sound tracks hold real sample rates. A damaged header's rate of millions of hertz would make the
// resampler build its filters for seconds and gigabytes before the first sample.
constexpr std::uint32_t kMinSoundRate = 1000;
constexpr std::uint32_t kMaxSoundRate = 384000;
bool IsPlausibleSoundRate(int rate)
{
    return rate > 0 && static_cast<std::uint32_t>(rate) >= kMinSoundRate &&
           static_cast<std::uint32_t>(rate) <= kMaxSoundRate;
}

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

// Sound whose packets need not hold whole frames: a parser cuts them into frames as the decoder
// wants them.
bool NeedsParser(AVCodecID codec)
{
    return codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_AC3;
}

// A sound format tag no decoder is known for, as the checker names it.
std::string SoundTagText(std::uint16_t tag)
{
    char text[32];
    std::snprintf(text, sizeof text, "format tag 0x%04x", static_cast<unsigned>(tag));
    return text;
}

} // namespace

void AvFrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }

VideoFile::~VideoFile()
{
    swr_free(&m_Resampler);
    av_frame_free(&m_Frame);
    av_packet_free(&m_Packet);
    av_packet_free(&m_Parsed);
    av_parser_close(m_SoundParser);
    avcodec_free_context(&m_Video);
    avcodec_free_context(&m_Audio);
}

std::unique_ptr<VideoFile> VideoFile::Open(const std::string& path, std::string& error)
{
    // FFmpeg's own warnings about damaged input would flood the debug output: errors only.
    static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    std::unique_ptr<VideoFile> file(new VideoFile);
    file->m_Reader = AviReader::Open(path, error);
    if (!file->m_Reader)
        return nullptr;
    const std::vector<AviStream>& streams = file->m_Reader->Streams();

    // The first video stream a decoder takes plays, with its frame rate from the stream's time unit.
    bool anyVideo = false;
    std::string codecs;
    for (std::size_t i = 0; i < streams.size() && !file->m_Video; ++i) {
        const AviStream& stream = streams[i];
        if (stream.kind != AviStream::Kind::Video)
            continue;
        anyVideo = true;
        double unit = stream.scale > 0 && stream.rate > 0 ? static_cast<double>(stream.scale) / stream.rate : 0.0;
        if (!IsPlausibleFrameDuration(unit))
            unit = file->m_Reader->MicroSecondsPerFrame() / 1e6;
        if (!IsPlausibleFrameDuration(unit))
            unit = 1.0 / 15.0;
        ParametersPtr parameters(avcodec_parameters_alloc());
        bool hasPalette = false;
        if (parameters && DescribeVideo(stream.video, *parameters, file->m_Palette, hasPalette))
            file->m_Video = OpenDecoder(*parameters, av_d2q(unit, 1000000));
        if (file->m_Video && (file->m_Video->width <= 0 || file->m_Video->height <= 0))
            avcodec_free_context(&file->m_Video);
        if (file->m_Video) {
            file->m_VideoStream = static_cast<int>(i);
            file->m_FrameDuration = unit;
            file->m_PaletteChanged = hasPalette;
            const AVCodecDescriptor* descriptor = avcodec_descriptor_get(file->m_Video->codec_id);
            file->m_Reorders = descriptor && (descriptor->props & AV_CODEC_PROP_REORDER);
        } else {
            codecs += std::string(codecs.empty() ? "" : ", ") + FourCCText(stream.video.compression).data();
        }
    }
    if (!anyVideo) {
        error = "'" + path + "' holds no video";
        return nullptr;
    }
    if (!file->m_Video) {
        error = "no decoder for the video of '" + path + "' (" + codecs + ")";
        return nullptr;
    }

    // The first sound stream a decoder takes is heard; the picture plays without sound otherwise.
    for (std::size_t i = 0; i < streams.size() && !file->m_Audio; ++i) {
        if (streams[i].kind != AviStream::Kind::Sound)
            continue;
        ParametersPtr parameters(avcodec_parameters_alloc());
        const bool described = parameters && DescribeSound(streams[i].sound, *parameters);
        if (file->m_SoundTrackCodec.empty()) // what the first sound track is, heard or not
            file->m_SoundTrackCodec =
                described ? avcodec_get_name(parameters->codec_id) : SoundTagText(streams[i].sound.formatTag);
        const std::uint32_t rate = streams[i].sound.samplesPerSec;
        if (rate < kMinSoundRate || rate > kMaxSoundRate)
            continue;
        if (described)
            file->m_Audio = OpenDecoder(*parameters, AVRational{1, parameters->sample_rate});
        if (file->m_Audio &&
            (!IsPlausibleSoundRate(file->m_Audio->sample_rate) || file->m_Audio->ch_layout.nb_channels <= 0))
            avcodec_free_context(&file->m_Audio);
        if (file->m_Audio) {
            file->m_AudioStream = static_cast<int>(i);
            if (NeedsParser(file->m_Audio->codec_id))
                file->m_SoundParser = av_parser_init(file->m_Audio->codec_id);
        }
    }
    file->m_Packet = av_packet_alloc();
    file->m_Parsed = av_packet_alloc();
    file->m_Frame = av_frame_alloc();
    if (!file->m_Packet || !file->m_Parsed || !file->m_Frame) {
        error = "out of memory";
        return nullptr;
    }
    if (file->m_Audio)
        file->SetSoundOutput(file->SoundRate(), std::min(file->SoundChannels(), 2));
    return file;
}

int VideoFile::Width() const { return m_Video->width; }
int VideoFile::Height() const { return m_Video->height; }
std::string VideoFile::CodecName() const { return m_Video->codec ? m_Video->codec->name : ""; }

long long VideoFile::AnnouncedPictures() const
{
    return static_cast<long long>(m_Reader->Streams()[static_cast<std::size_t>(m_VideoStream)].length);
}

double VideoFile::Duration() const { return static_cast<double>(AnnouncedPictures()) * m_FrameDuration; }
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
    AviChunk chunk;
    const AviReader::Next next = m_Reader->NextChunk(chunk);
    if (next != AviReader::Next::Chunk) {
        if (next == AviReader::Next::Error)
            m_ReadError = m_Reader->ReadError();
        Drain();
        return !m_Pictures.empty() || !m_Sound.empty();
    }
    if (chunk.stream == m_VideoStream)
        DecodePicture(chunk);
    else if (m_Audio && chunk.stream == m_AudioStream)
        DecodeSound(chunk);
    if (!m_Reader->ReadError().empty()) {
        m_ReadError = m_Reader->ReadError();
        Drain();
        return !m_Pictures.empty() || !m_Sound.empty();
    }
    return true;
}

void VideoFile::Drain()
{
    avcodec_send_packet(m_Video, nullptr);
    ReceivePictures();
    if (m_Audio) {
        if (m_SoundParser) { // what the parser still holds is the last frame
            av_packet_unref(m_Packet);
            SendSound(m_Packet);
        }
        avcodec_send_packet(m_Audio, nullptr);
        ReceiveSound();
    }
    m_Drained = true;
}

bool VideoFile::ReadPacket(const AviChunk& chunk)
{
    av_packet_unref(m_Packet);
    if (av_new_packet(m_Packet, static_cast<int>(chunk.size)) < 0)
        return false;
    if (!m_Reader->ReadData(m_Packet->data)) {
        av_packet_unref(m_Packet);
        return false;
    }
    return true;
}

void VideoFile::DecodePicture(const AviChunk& chunk)
{
    if (chunk.type[0] == 'p' && chunk.type[1] == 'c') {
        // A palette change: it goes to the decoder with the next picture.
        if (chunk.size <= 4 + 4 * 256 && ReadPacket(chunk) && ApplyPaletteChange(m_Packet->data, chunk.size, m_Palette))
            m_PaletteChanged = true;
        av_packet_unref(m_Packet);
        return;
    }
    // Every picture chunk is one picture time; an empty one repeats the picture before (and an
    // empty packet would end the decoder's input).
    const std::int64_t number = m_VideoChunks++;
    if (chunk.size == 0 || !ReadPacket(chunk))
        return;
    m_Packet->pts = m_Packet->dts = number;
    if (m_Reorders) {
        m_Waiting.push_back(number);
        if (m_Waiting.size() > kMostWaitingPictures) // a decoder that keeps swallowing packets
            m_Waiting.pop_front();
    }
    if (m_PaletteChanged) {
        if (std::uint8_t* side = av_packet_new_side_data(m_Packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE)) {
            std::memcpy(side, m_Palette.data(), AVPALETTE_SIZE);
            m_PaletteChanged = false;
        }
    }
    if (avcodec_send_packet(m_Video, m_Packet) < 0) {
        ++m_DamagedPackets;
        if (!m_Waiting.empty() && m_Waiting.back() == number) // it will give no picture
            m_Waiting.pop_back();
    }
    av_packet_unref(m_Packet);
    ReceivePictures();
}

void VideoFile::DecodeSound(const AviChunk& chunk)
{
    if (chunk.size == 0 || !ReadPacket(chunk))
        return;
    SendSound(m_Packet);
    av_packet_unref(m_Packet);
}

// Hands a packet of the sound stream to the decoder, through the parser when there is one (an
// empty packet then flushes the parser).
void VideoFile::SendSound(AVPacket* packet)
{
    if (!m_SoundParser) {
        if (avcodec_send_packet(m_Audio, packet) < 0)
            ++m_DamagedPackets;
        ReceiveSound();
        return;
    }
    const std::uint8_t* data = packet->data;
    int left = packet->size;
    do {
        std::uint8_t* frame = nullptr;
        int frameSize = 0;
        const int used =
            av_parser_parse2(m_SoundParser, m_Audio, &frame, &frameSize, data, left, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0 || (used == 0 && frameSize == 0 && packet->size > 0))
            break;
        data += used;
        left -= used;
        if (frameSize > 0 && av_new_packet(m_Parsed, frameSize) == 0) {
            std::memcpy(m_Parsed->data, frame, static_cast<std::size_t>(frameSize));
            if (avcodec_send_packet(m_Audio, m_Parsed) < 0)
                ++m_DamagedPackets;
            av_packet_unref(m_Parsed);
            ReceiveSound();
        }
        if (packet->size == 0 && frameSize == 0)
            break;
    } while (left > 0 || packet->size == 0);
}

void VideoFile::ReceivePictures()
{
    while (avcodec_receive_frame(m_Video, m_Frame) == 0) {
        TimedPicture picture;
        std::int64_t stamp = m_Frame->best_effort_timestamp;
        if (m_Reorders && !m_Waiting.empty()) {
            stamp = m_Waiting.front();
            m_Waiting.pop_front();
        }
        if (stamp != AV_NOPTS_VALUE)
            picture.time = std::max(0.0, static_cast<double>(stamp) * m_FrameDuration);
        else
            picture.time = static_cast<double>(m_PicturesDecoded) * m_FrameDuration;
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
                const int made =
                    swr_convert(m_Resampler, &out, room, const_cast<const std::uint8_t**>(m_Frame->extended_data),
                                m_Frame->nb_samples);
                const int kept = std::max(made, 0);
                m_Sound.resize(old + static_cast<size_t>(kept) * static_cast<size_t>(m_OutChannels));
                m_SoundFramesDecoded += static_cast<std::uint64_t>(kept);
            }
        }
        av_frame_unref(m_Frame);
    }
}

} // namespace toolkit::video
