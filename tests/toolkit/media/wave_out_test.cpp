// Wave output on SDL's audio: formats, the play header's life, and what actually reaches the output,
// captured with SDL's disk driver.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/fixtures/audio_capture.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/wait_until.h"
#include "tests/fixtures/wav_writer.h"
#include "toolkit/media/wave_out.h"
#include "toolkit/platform/audio.h"
#include "toolkit/platform/audio_testing.h"

namespace {

using fixtures::Bytes;
using fixtures::DiskAudioCapture;

// Builds a PCM format whose derived fields follow from the rest: 2 channels of 16 bits give
// nBlockAlign 4 and, at 8000 Hz, nAvgBytesPerSec 32000. The division truncates, so 12-bit mono
// gives a block align of 1.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// An open device with one prepared header over `samples`; closes whatever is left open.
class OpenDevice {
public:
    // Opens the default device with no callback and keeps the result in m_Result instead of
    // failing, so each test checks it before any other call; the header is only filled in here and
    // is prepared by Start.
    OpenDevice(const WAVEFORMATEX& format, Bytes samples)
        : m_Samples(std::move(samples))
    {
        m_Result = waveOutOpen(&m_Device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
        // m_Header points into m_Samples, which was moved in and is never resized, so the pointer
        // stays valid for the object's life.
        m_Header.lpData = reinterpret_cast<char*>(m_Samples.data());
        m_Header.dwBufferLength = static_cast<DWORD>(m_Samples.size());
    }
    ~OpenDevice() { Close(); }
    // Reset comes first so any buffer still queued is handed back marked done, since closing a
    // busy device returns WAVERR_STILLPLAYING. Both headers are unprepared whether or not they
    // were prepared, their results ignored. Clearing m_Device makes a second call, such as the
    // destructor's after an explicit Close, do nothing.
    void Close()
    {
        if (m_Device != nullptr) {
            waveOutReset(m_Device);
            waveOutUnprepareHeader(m_Device, &m_Header, sizeof m_Header);
            waveOutUnprepareHeader(m_Device, &m_MarkerHeader, sizeof m_MarkerHeader);
            EXPECT_EQ(waveOutClose(m_Device), MMSYSERR_NOERROR);
            m_Device = nullptr;
        }
    }
    // flags may hold WHDR_BEGINLOOP and WHDR_ENDLOOP, with loops as the repeat count; both are set
    // before preparing. A failed prepare is returned without writing.
    MMRESULT Start(DWORD flags = 0, DWORD loops = 0)
    {
        m_Header.dwFlags = flags;
        m_Header.dwLoops = loops;
        const MMRESULT prepared = waveOutPrepareHeader(m_Device, &m_Header, sizeof m_Header);
        return prepared != MMSYSERR_NOERROR ? prepared : waveOutWrite(m_Device, &m_Header, sizeof m_Header);
    }
    // The device sets WHDR_DONE in the header itself, so polling this with WaitUntil sees playback
    // end.
    bool Done() const { return (m_Header.dwFlags & WHDR_DONE) != 0; }
    // Plays `marker` once through a header of its own, once the device holds no buffer, and waits
    // until it is done: the device has handed on everything before it by then, so what it played
    // between the test's sound and the marker is all it did on its own meanwhile.
    bool PlayMarker(const Bytes& marker)
    {
        // The marker is copied into m_Marker so its bytes stay put while queued, whatever becomes
        // of the caller's; the flags are cleared so the header can be prepared afresh.
        m_Marker = marker;
        m_MarkerHeader.lpData = reinterpret_cast<char*>(m_Marker.data());
        m_MarkerHeader.dwBufferLength = static_cast<DWORD>(m_Marker.size());
        m_MarkerHeader.dwFlags = 0;
        if (waveOutPrepareHeader(m_Device, &m_MarkerHeader, sizeof m_MarkerHeader) != MMSYSERR_NOERROR ||
            waveOutWrite(m_Device, &m_MarkerHeader, sizeof m_MarkerHeader) != MMSYSERR_NOERROR)
            return false;
        // Returns whatever WaitUntil returns for the marker header's done flag.
        return fixtures::WaitUntil([&] { return (m_MarkerHeader.dwFlags & WHDR_DONE) != 0; });
    }
    // Asks for the position in bytes and checks that the device answered in bytes too, so the
    // value compares directly with buffer sizes.
    DWORD Position()
    {
        MMTIME time{};
        time.wType = TIME_BYTES;
        EXPECT_EQ(waveOutGetPosition(m_Device, &time, sizeof time), MMSYSERR_NOERROR);
        EXPECT_EQ(time.wType, TIME_BYTES);
        return time.u.cb;
    }

    // Set by the constructor from waveOutOpen; the other calls mean something only when it is
    // MMSYSERR_NOERROR.
    MMRESULT m_Result;
    HWAVEOUT m_Device = nullptr;
    WAVEHDR m_Header;
    Bytes m_Samples;
    // A header of its own for PlayMarker, so the marker can be queued while m_Header keeps its
    // flags.
    WAVEHDR m_MarkerHeader;
    Bytes m_Marker;
};

// Samples unlike the tests' sounds and silence (a marker of 32 bytes in every format used here).
const Bytes kMarker(32, 0x5A);

TEST(WaveOutFormat, QueryAnswersForEachFormatWithoutOpening)
{
    DiskAudioCapture capture;
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        MMRESULT expected;
    };
    // Copies a format, applies one change to the copy and returns it, so a case can break a single
    // field of an otherwise valid format.
    auto with = [](WAVEFORMATEX f, auto change) {
        change(f);
        return f;
    };
    const Case cases[] = {
        {"8-bit mono 11025", Pcm(1, 11025, 8), MMSYSERR_NOERROR},
        {"16-bit stereo 44100", Pcm(2, 44100, 16), MMSYSERR_NOERROR},
        {"24-bit stereo 48000", Pcm(2, 48000, 24), MMSYSERR_NOERROR},
        {"32-bit mono 22050", Pcm(1, 22050, 32), MMSYSERR_NOERROR},
        {"16-bit mono 8000", Pcm(1, 8000, 16), MMSYSERR_NOERROR},
        {"float tag", with(Pcm(1, 8000, 32), [](WAVEFORMATEX& f) { f.wFormatTag = 3; }), WAVERR_BADFORMAT},
        {"ADPCM tag", with(Pcm(1, 8000, 4), [](WAVEFORMATEX& f) { f.wFormatTag = 2; }), WAVERR_BADFORMAT},
        {"no channels", with(Pcm(1, 8000, 16), [](WAVEFORMATEX& f) { f.nChannels = 0; }), WAVERR_BADFORMAT},
        {"three channels", Pcm(3, 8000, 16), WAVERR_BADFORMAT},
        {"12 bits", Pcm(1, 8000, 12), WAVERR_BADFORMAT},
        {"rate 0", Pcm(1, 0, 16), WAVERR_BADFORMAT},
        {"rate too high", Pcm(1, 1000000, 16), WAVERR_BADFORMAT},
        {"wrong block align", with(Pcm(2, 8000, 16), [](WAVEFORMATEX& f) { f.nBlockAlign = 2; }), WAVERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null handle pointer is allowed only with WAVE_FORMAT_QUERY; the answer concerns the
        // format alone.
        EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &c.format, 0, 0, WAVE_FORMAT_QUERY), c.expected);
    }
    // A query opened nothing: the disk driver wrote no file, and the audio subsystem is down again.
    EXPECT_TRUE(capture.Read("out.raw").empty());
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
}

TEST(WaveOutFormat, OpenRejectsBadArgumentsAndCallbacks)
{
    DiskAudioCapture capture;
    const WAVEFORMATEX format = Pcm(1, 8000, 16);
    HWAVEOUT device = nullptr;
    // Each call breaks one argument: no format, no handle pointer without a query, an unknown
    // callback kind, and a device id beyond those present.
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, nullptr, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, 0x00030000), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(&device, 1000, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    // None of the failed opens wrote a handle.
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(waveOutClose(nullptr), MMSYSERR_INVALHANDLE);
}

TEST(WaveOutNoDevice, OpenFailsQuietlyWhenNoAudioOutputStarts)
{
    // An unknown driver name keeps SDL's audio from starting.
    fixtures::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    const WAVEFORMATEX format = Pcm(1, 8000, 16);
    // The handle starts non-null so the test sees that a failed open clears it.
    HWAVEOUT device = reinterpret_cast<HWAVEOUT>(&driver);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NODRIVER);
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
}

TEST(WaveOutPlayback, AOncePlayedBufferArrivesWholeAndIsMarkedDone)
{
    DiskAudioCapture capture;
    const Bytes samples = fixtures::CountingSamples16(800); // 100 ms at 8 kHz
    OpenDevice out(Pcm(1, 8000, 16), samples);
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    ASSERT_EQ(out.Start(), MMSYSERR_NOERROR);
    // Writing puts the header in the queue at once; the flag is cleared only once the buffer is
    // done.
    EXPECT_TRUE(out.m_Header.dwFlags & WHDR_INQUEUE);
    ASSERT_TRUE(fixtures::WaitUntil([&] { return out.Done(); }));
    EXPECT_FALSE(out.m_Header.dwFlags & WHDR_INQUEUE);
    // 800 samples of 16 bits are 1600 bytes, and the position counts bytes, so it must reach the
    // whole buffer.
    EXPECT_EQ(out.Position(), samples.size());
    // The device runs on: a marker played after the sound comes after it, with only silence between.
    ASSERT_TRUE(out.PlayMarker(kMarker));
    out.Close(); // the driver's file is complete

    const Bytes played = capture.Read("out.raw");
    const auto at = fixtures::Find(played, samples);
    ASSERT_TRUE(at.has_value()) << "the samples never reached the output";
    // For 16-bit samples silence is zero bytes.
    EXPECT_TRUE(fixtures::AllBytesAre(played, 0, *at, 0)) << "only silence comes before the sound";
    const auto marker = fixtures::Find(played, kMarker, *at + samples.size());
    ASSERT_TRUE(marker.has_value()) << "the device did not run on after the sound";
    EXPECT_TRUE(fixtures::AllBytesAre(played, *at + samples.size(), *marker, 0))
        << "only silence comes after the sound";
    // After the marker, up to the close, the device plays only silence.
    EXPECT_TRUE(fixtures::AllBytesAre(played, *marker + kMarker.size(), played.size(), 0));
}

TEST(WaveOutPlayback, ALoopedBufferRepeatsWithoutAGap)
{
    DiskAudioCapture capture;
    const Bytes samples = fixtures::CountingSamples16(400); // 50 ms at 8 kHz
    OpenDevice out(Pcm(1, 8000, 16), samples);
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    // With both loop flags and a count of 0xFFFFFFFF, the buffer repeats until the device is
    // reset.
    ASSERT_EQ(out.Start(WHDR_BEGINLOOP | WHDR_ENDLOOP, 0xFFFFFFFFu), MMSYSERR_NOERROR);
    // Wait for four lengths' worth to have been handed out.
    ASSERT_TRUE(fixtures::WaitUntil([&] { return out.Position() >= 4 * samples.size(); }));
    // After four lengths the looping header is still not done.
    EXPECT_FALSE(out.Done());
    out.Close();
    EXPECT_TRUE(out.Done()); // the reset gave the buffer back

    const Bytes played = capture.Read("out.raw");
    const auto at = fixtures::Find(played, samples);
    ASSERT_TRUE(at.has_value());
    Bytes threeTimes;
    for (int i = 0; i < 3; ++i) {
        threeTimes.insert(threeTimes.end(), samples.begin(), samples.end());
    }
    // The first run of three copies back to back must begin where the first copy begins, so no
    // byte lies between one pass and the next.
    EXPECT_EQ(fixtures::Find(played, threeTimes), at) << "the loop must follow its last sample by its first";
}

TEST(WaveOutPlayback, ACountedLoopPlaysThatManyTimesThenIsDone)
{
    DiskAudioCapture capture;
    const Bytes samples = fixtures::CountingSamples16(240);
    OpenDevice out(Pcm(1, 8000, 16), samples);
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    // A loop count of 3 plays the buffer three times in all.
    ASSERT_EQ(out.Start(WHDR_BEGINLOOP | WHDR_ENDLOOP, 3), MMSYSERR_NOERROR);
    ASSERT_TRUE(fixtures::WaitUntil([&] { return out.Done(); }));
    // 240 samples of 16 bits are 480 bytes, so three passes bring the position to 1440.
    EXPECT_EQ(out.Position(), 3 * samples.size());
    out.Close();

    const Bytes played = capture.Read("out.raw");
    Bytes threeTimes;
    for (int i = 0; i < 3; ++i) {
        threeTimes.insert(threeTimes.end(), samples.begin(), samples.end());
    }
    const auto at = fixtures::Find(played, threeTimes);
    ASSERT_TRUE(at.has_value());
    // After the third copy only silence reaches the output.
    EXPECT_TRUE(fixtures::AllBytesAre(played, *at + threeTimes.size(), played.size(), 0));
}

TEST(WaveOutPlayback, ResetStopsAtOnceAndGivesTheBufferBack)
{
    DiskAudioCapture capture;
    const Bytes samples = fixtures::CountingSamples16(8000); // one second
    OpenDevice out(Pcm(1, 8000, 16), samples);
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    ASSERT_EQ(out.Start(), MMSYSERR_NOERROR);
    // Waiting for a nonzero position makes sure the buffer is being handed out before the busy
    // checks.
    ASSERT_TRUE(fixtures::WaitUntil([&] { return out.Position() > 0; }));
    // Busy: the buffer can't be taken back nor the device closed.
    EXPECT_EQ(waveOutUnprepareHeader(out.m_Device, &out.m_Header, sizeof out.m_Header), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(out.m_Device), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutWrite(out.m_Device, &out.m_Header, sizeof out.m_Header), WAVERR_STILLPLAYING);

    // Reset returns the queued buffer marked done and out of the queue, and sets the position back
    // to 0.
    ASSERT_EQ(waveOutReset(out.m_Device), MMSYSERR_NOERROR);
    EXPECT_TRUE(out.Done());
    EXPECT_FALSE(out.m_Header.dwFlags & WHDR_INQUEUE);
    EXPECT_EQ(out.Position(), 0u);
    // The device runs on, silent, until a marker played after the reset: the sound must not come back.
    ASSERT_TRUE(out.PlayMarker(kMarker));
    out.Close();

    const Bytes played = capture.Read("out.raw");
    // The first 32 bytes are enough to find where the sound starts, even if only a little of it
    // was handed out.
    const Bytes head(samples.begin(), samples.begin() + 32);
    const auto at = fixtures::Find(played, head);
    ASSERT_TRUE(at.has_value());
    // Whatever was handed out before the reset is a prefix of the sound, then only silence.
    std::size_t end = *at;
    // Walks forward while the output matches the sound from its start, so end - *at is how many
    // bytes of it were played; the sound is 16000 bytes, one second, and the limit of half allows
    // up to half a second before the reset took hold.
    while (end < played.size() && end - *at < samples.size() && played[end] == samples[end - *at]) {
        ++end;
    }
    EXPECT_LT(end - *at, samples.size() / 2) << "the sound played on after the reset";
    const auto marker = fixtures::Find(played, kMarker, end);
    ASSERT_TRUE(marker.has_value()) << "the device did not run on after the reset";
    EXPECT_TRUE(fixtures::AllBytesAre(played, end, *marker, 0)) << "only silence follows the reset";
    EXPECT_TRUE(fixtures::AllBytesAre(played, *marker + kMarker.size(), played.size(), 0));
}

TEST(WaveOutPlayback, HeaderRulesFollowThePlatform)
{
    DiskAudioCapture capture;
    OpenDevice out(Pcm(1, 8000, 16), fixtures::CountingSamples16(16));
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    // An unprepared header is refused before anything is queued.
    EXPECT_EQ(waveOutWrite(out.m_Device, &out.m_Header, sizeof out.m_Header), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutPrepareHeader(out.m_Device, &out.m_Header, sizeof out.m_Header), MMSYSERR_NOERROR);
    EXPECT_TRUE(out.m_Header.dwFlags & WHDR_PREPARED);
    EXPECT_EQ(waveOutPrepareHeader(out.m_Device, nullptr, sizeof out.m_Header), MMSYSERR_INVALPARAM);
    // A size of 4 is smaller than a WAVEHDR, so the header is refused.
    EXPECT_EQ(waveOutPrepareHeader(out.m_Device, &out.m_Header, 4), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutUnprepareHeader(out.m_Device, &out.m_Header, sizeof out.m_Header), MMSYSERR_NOERROR);
    EXPECT_FALSE(out.m_Header.dwFlags & WHDR_PREPARED);
    // A null device is checked as a handle, not as a parameter.
    EXPECT_EQ(waveOutPrepareHeader(nullptr, &out.m_Header, sizeof out.m_Header), MMSYSERR_INVALHANDLE);
}

TEST(WaveOutPlayback, ATrailingPartFrameIsNeverPlayed)
{
    DiskAudioCapture capture;
    Bytes samples = fixtures::CountingSamples16(200, 2);
    // A stereo frame of 16-bit samples is 4 bytes, so these 3 bytes make no whole frame.
    samples.push_back(0x55); // three stray bytes of a stereo frame
    samples.push_back(0x55);
    samples.push_back(0x55);
    OpenDevice out(Pcm(2, 8000, 16), samples);
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    ASSERT_EQ(out.Start(), MMSYSERR_NOERROR);
    ASSERT_TRUE(fixtures::WaitUntil([&] { return out.Done(); }));
    // The position stops at the last whole frame, 3 bytes short of the buffer.
    EXPECT_EQ(out.Position(), samples.size() - 3);
}

TEST(WaveOutPlayback, TwentyFourBitSamplesAreWidenedToThirtyTwo)
{
    DiskAudioCapture capture;
    // 12 bytes are four 24-bit mono samples.
    const Bytes samples = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
    OpenDevice out(Pcm(1, 8000, 24), samples);
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    ASSERT_EQ(out.Start(), MMSYSERR_NOERROR);
    ASSERT_TRUE(fixtures::WaitUntil([&] { return out.Done(); }));
    // The position counts bytes of the source format, 12, not the 16 that reach the output.
    EXPECT_EQ(out.Position(), samples.size());
    out.Close();
    // Each 3-byte sample gains a zero low byte in front and becomes the top three bytes of a
    // 32-bit sample: 0x11 0x22 0x33 becomes 0 0x11 0x22 0x33.
    const Bytes widened = {0, 0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0, 0x77, 0x88, 0x99, 0, 0xAA, 0xBB, 0xCC};
    EXPECT_TRUE(fixtures::Find(capture.Read("out.raw"), widened).has_value());
}

TEST(WaveOutPlayback, EightBitSilenceIsTheMidpoint)
{
    DiskAudioCapture capture;
    const Bytes samples = fixtures::CountingSamples8(300);
    OpenDevice out(Pcm(1, 8000, 8), samples);
    ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    ASSERT_EQ(out.Start(), MMSYSERR_NOERROR);
    ASSERT_TRUE(fixtures::WaitUntil([&] { return out.Done(); }));
    ASSERT_TRUE(out.PlayMarker(kMarker)); // what the device plays on its own until then is silence
    out.Close();
    const Bytes played = capture.Read("out.raw");
    const auto at = fixtures::Find(played, samples);
    ASSERT_TRUE(at.has_value());
    const auto marker = fixtures::Find(played, kMarker, *at + samples.size());
    ASSERT_TRUE(marker.has_value());
    // For 8-bit samples silence is the byte 0x80: before the sound, between it and the marker, and
    // after the marker.
    EXPECT_TRUE(fixtures::AllBytesAre(played, 0, *at, 0x80));
    EXPECT_TRUE(fixtures::AllBytesAre(played, *at + samples.size(), *marker, 0x80));
    EXPECT_TRUE(fixtures::AllBytesAre(played, *marker + kMarker.size(), played.size(), 0x80));
}

TEST(WaveOutLifecycle, TheAudioSubsystemStopsWithTheLastDeviceAndRestartsWithTheDriverNamedThen)
{
    {
        DiskAudioCapture capture;
        OpenDevice out(Pcm(1, 8000, 16), fixtures::CountingSamples16(8));
        ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
        // With DiskAudioCapture in place the running driver is SDL's disk driver.
        EXPECT_EQ(toolkit::platform::CurrentAudioDriverName(), "disk");
        out.Close();
        // Closing the only device stops the audio subsystem.
        EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
    }
    // Set while the subsystem is down, the variable takes effect at its next start.
    fixtures::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    {
        OpenDevice out(Pcm(2, 22050, 16), fixtures::CountingSamples16(8, 2));
        ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
        // The restarted subsystem uses the driver named now, not the disk driver it ran before.
        EXPECT_EQ(toolkit::platform::CurrentAudioDriverName(), "dummy");
    }
    // The device's destructor at the end of the block closed it and stopped the subsystem again.
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
}

TEST(WaveOutLifecycle, AnotherUserOfTheAudioSystemKeepsItRunning)
{
    fixtures::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto other = std::make_unique<toolkit::platform::AudioSystem>(); // another holder, such as the video's sound track
    // A second holder of the audio system, started on its own, keeps the subsystem up for as long
    // as it lives.
    ASSERT_TRUE(other->Start(nullptr));
    {
        OpenDevice out(Pcm(1, 8000, 16), fixtures::CountingSamples16(8));
        ASSERT_EQ(out.m_Result, MMSYSERR_NOERROR);
    }
    // Closing the device leaves the subsystem running while the other holder lives; destroying
    // that holder stops it.
    EXPECT_TRUE(toolkit::platform::AudioSystemIsRunning());
    other.reset();
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
}

} // namespace
