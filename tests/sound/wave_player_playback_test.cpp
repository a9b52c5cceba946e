// tWavePlayer playing on real output: SDL's disk driver captures every sample handed to the device,
// one file per device open, so each test can see what sounded, when it stopped and what followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/fixtures/audio_capture.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wait_until.h"
#include "tests/fixtures/wav_writer.h"
#include "tests/sound/player_probe.h"
#include "toolkit/platform/audio_testing.h"

namespace {

using fixtures::Bytes;

// Each test gets its own DiskAudioCapture, which sets the disk driver and a new capture folder
// when the fixture is built, and its own scratch folder for the WAV files it writes. TearDown runs
// before these members are destroyed, so the open-device check happens while the capture variables
// are still set.
class WavePlayerPlayback : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning()) << "a device was left open"; }
    // A 16-bit mono 8 kHz sound of `frames` counting samples starting at `start`.
    std::string Sound(const std::string& name, std::size_t frames, std::uint16_t start, Bytes* samples = nullptr)
    {
        fixtures::WavFormat format;
        // 16-bit mono means two bytes per frame, so 800 frames give 1600 bytes: 100 ms at 8 kHz.
        const Bytes data = fixtures::CountingSamples16(frames, 1, start);
        // Callers that pass `samples` get the exact PCM bytes, so they can look for them byte for
        // byte in the capture file.
        if (samples != nullptr) {
            *samples = data;
        }
        const std::string path = m_Dir / name;
        EXPECT_TRUE(fixtures::WriteFile(path, fixtures::PcmWav(format, data)));
        return path;
    }
    // Waits until the position is above 0 and no more than 100. A value of 0 means the output has
    // not moved yet, and 110 is the value these tests expect from a player without a device.
    static bool SoundingPastStart(PlayerProbe& player)
    {
        return fixtures::WaitUntil(
            [&] { return player.GetPositionPercent() > 0 && player.GetPositionPercent() <= 100; });
    }
    // How many bytes of `samples` follow each other from their first sample in `played`, and where.
    static std::pair<std::size_t, std::size_t> PlayedPrefix(const Bytes& played, const Bytes& samples)
    {
        // The first 16 bytes (8 samples) locate the start of the sound, so `samples` must hold at
        // least 16 bytes. From there the loop counts matching bytes. If the capture held 1000 zero
        // bytes and then the first 3000 bytes of the sound, the result would be {1000, 3000}.
        const Bytes head(samples.begin(), samples.begin() + 16);
        const auto at = fixtures::Find(played, head);
        if (!at) {
            // Not found gives {played.size(), 0}, so a later AllBytesAre starting at played.size()
            // checks an empty range.
            return {played.size(), 0};
        }
        std::size_t n = 0;
        while (*at + n < played.size() && n < samples.size() && played[*at + n] == samples[n]) {
            ++n;
        }
        return {*at, n};
    }

    fixtures::DiskAudioCapture m_Capture;
    fixtures::ScratchDir m_Dir;
};

TEST_F(WavePlayerPlayback, APlayedSoundArrivesWholeThenTheDeviceStaysHeldUntilFree)
{
    Bytes samples;
    PlayerProbe player;
    ASSERT_TRUE(player.Load(Sound("short.wav", 800, 0x0100, &samples).c_str())); // 100 ms
    player.Play();
    EXPECT_TRUE(player.HoldsDevice());
    EXPECT_TRUE(player.IsPlaying());
    // The 100 ms sound must end on its own within WaitUntil's default five seconds.
    ASSERT_TRUE(fixtures::WaitUntil([&] { return !player.IsPlaying(); }));
    // Ended: the device stays held, the position is the whole sound.
    EXPECT_TRUE(player.HoldsDevice());
    EXPECT_EQ(player.GetPositionPercent(), 100u);
    // Stop after the natural end leaves the device open, which the next two checks confirm.
    player.Stop(); // after the end: nothing
    EXPECT_TRUE(player.HoldsDevice());
    EXPECT_TRUE(toolkit::platform::AudioSystemIsRunning());
    // The held device runs on: a marker played on it after the end comes after the sound.
    Bytes marker(32, 0x5A);
    // Sends 32 bytes of 0x5A straight to the player's held device. The marker is written only
    // after the sound has ended, so its position in the capture shows what the device played after
    // the end.
    WAVEHDR markerHeader;
    markerHeader.lpData = reinterpret_cast<char*>(marker.data());
    markerHeader.dwBufferLength = static_cast<DWORD>(marker.size());
    ASSERT_EQ(waveOutPrepareHeader(player.Device(), &markerHeader, sizeof markerHeader), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(player.Device(), &markerHeader, sizeof markerHeader), MMSYSERR_NOERROR);
    ASSERT_TRUE(fixtures::WaitUntil([&] { return (markerHeader.dwFlags & WHDR_DONE) != 0; }));
    // The header is unprepared while the device is still open, because Free closes it on the next
    // line.
    waveOutUnprepareHeader(player.Device(), &markerHeader, sizeof markerHeader);
    player.Free(); // closes the device
    EXPECT_FALSE(player.HoldsDevice());
    EXPECT_EQ(PlayerProbe::Current(), nullptr);
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
    // Once no device is held, the position reads 110, the same value an unloaded player gives.
    EXPECT_EQ(player.GetPositionPercent(), 110u);

    const Bytes played = m_Capture.Read("out.raw");
    const auto at = fixtures::Find(played, samples);
    ASSERT_TRUE(at.has_value()) << "the sound never reached the output";
    // The search for the marker starts after the sound's last byte, so marker bytes can't be
    // matched inside the sound.
    const auto markerAt = fixtures::Find(played, marker, *at + samples.size());
    ASSERT_TRUE(markerAt.has_value()) << "the held device did not run on";
    EXPECT_TRUE(fixtures::AllBytesAre(played, *at + samples.size(), *markerAt, 0)) << "only silence follows the sound";
}

TEST_F(WavePlayerPlayback, ALoopedSoundKeepsComingPastItsLength)
{
    Bytes samples;
    PlayerProbe player;
    // 480 frames give 960 bytes, 60 ms.
    ASSERT_TRUE(player.Load(Sound("loop.wav", 480, 0x0100, &samples).c_str())); // 60 ms
    player.PlayLooped();
    EXPECT_EQ(player.Header()->dwLoops, 0xFFFFFFFFu);
    EXPECT_TRUE(player.Header()->dwFlags & (WHDR_BEGINLOOP | WHDR_ENDLOOP));
    // A looped position goes past 100. Waiting for 400 means at least four lengths, about 240 ms,
    // have been played.
    ASSERT_TRUE(fixtures::WaitUntil([&] { return player.GetPositionPercent() >= 400; }));
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());

    // Three copies back to back must appear in the capture, which shows each wrap continues with
    // no gap or silence between lengths.
    Bytes threeTimes;
    for (int i = 0; i < 3; ++i) {
        threeTimes.insert(threeTimes.end(), samples.begin(), samples.end());
    }
    EXPECT_TRUE(fixtures::Find(m_Capture.Read("out.raw"), threeTimes).has_value());
}

TEST_F(WavePlayerPlayback, PlayAfterPlayLoopedStillLoopsUntilTheNextLoad)
{
    PlayerProbe player;
    const std::string path = Sound("loop.wav", 240, 0x0100); // 30 ms
    ASSERT_TRUE(player.Load(path.c_str()));
    // Stop after PlayLooped keeps the loop setup, so the plain Play below still loops, as the wait
    // for 300 shows.
    player.PlayLooped();
    player.Stop();
    player.Play();
    ASSERT_TRUE(fixtures::WaitUntil([&] { return player.GetPositionPercent() >= 300; }));
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_TRUE(player.Load(path.c_str())); // stops it; the new header plays once
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
    // A flags value of 0 means the fresh header from the new Load carries no loop flags, so the
    // Play below stops at 100.
    EXPECT_EQ(player.Header()->dwFlags, 0u);
    player.Play();
    ASSERT_TRUE(fixtures::WaitUntil([&] { return !player.IsPlaying(); }));
    EXPECT_EQ(player.GetPositionPercent(), 100u);
    player.Free();
}

TEST_F(WavePlayerPlayback, StartingASecondPlayerStopsTheFirstAtOnce)
{
    Bytes first, second;
    PlayerProbe a, b;
    // 8000 frames at 8 kHz give one second, 16000 bytes. The second sound starts counting at
    // 0x4000, so its bytes can't be mistaken for the first.
    ASSERT_TRUE(a.Load(Sound("a.wav", 8000, 0x0100, &first).c_str())); // one second
    ASSERT_TRUE(b.Load(Sound("b.wav", 800, 0x4000, &second).c_str())); // other values
    // The disk driver takes its file name when a device opens, so each player's file is chosen
    // just before its start.
    m_Capture.UseFile("a.raw");
    a.PlayLooped();
    ASSERT_TRUE(SoundingPastStart(a));
    m_Capture.UseFile("b.raw");
    b.Play();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(a.HoldsDevice());
    EXPECT_EQ(a.GetPositionPercent(), 110u);
    EXPECT_EQ(PlayerProbe::Current(), &b);
    EXPECT_TRUE(b.IsPlaying());
    ASSERT_TRUE(fixtures::WaitUntil([&] { return !b.IsPlaying(); }));
    b.Free();

    // The first sound's output ended within its first half, followed by nothing but silence.
    const Bytes playedA = m_Capture.Read("a.raw");
    const auto [atA, lengthA] = PlayedPrefix(playedA, first);
    ASSERT_GT(lengthA, 0u);
    // Half of `first` is 8000 bytes, which is 500 ms, so the first sound was cut within its first
    // half second.
    EXPECT_LT(lengthA, first.size() / 2);
    EXPECT_TRUE(fixtures::AllBytesAre(playedA, atA + lengthA, playedA.size(), 0));
    // The second sound played whole, alone.
    const Bytes playedB = m_Capture.Read("b.raw");
    const auto atB = fixtures::Find(playedB, second);
    ASSERT_TRUE(atB.has_value());
    // Both sides of the second sound must be zero bytes, so nothing from the first sound leaked
    // into this device's file.
    EXPECT_TRUE(fixtures::AllBytesAre(playedB, 0, *atB, 0));
    EXPECT_TRUE(fixtures::AllBytesAre(playedB, *atB + second.size(), playedB.size(), 0));
}

TEST_F(WavePlayerPlayback, PlayOnASoundingPlayerRestartsFromTheBeginning)
{
    Bytes samples;
    PlayerProbe player;
    ASSERT_TRUE(player.Load(Sound("long.wav", 8000, 0x0100, &samples).c_str()));
    m_Capture.UseFile("first.raw");
    player.Play();
    ASSERT_TRUE(fixtures::WaitUntil([&] { return player.GetPositionPercent() >= 10; }));
    // Reading second.raw relies on the restart opening the device again, because the driver only
    // picks a new file at open.
    m_Capture.UseFile("second.raw");
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // Right after the restart the position must have dropped back below the 10 reached before.
    EXPECT_LT(player.GetPositionPercent(), 10u) << "the position starts again";
    ASSERT_TRUE(fixtures::WaitUntil([&] { return player.GetPositionPercent() >= 3; }));
    player.Stop();
    const auto [at, length] = PlayedPrefix(m_Capture.Read("second.raw"), samples);
    // More than 100 bytes means over 50 samples match from the sound's first sample onward.
    EXPECT_GT(length, 100u) << "the second start plays the sound from its first sample";
}

TEST_F(WavePlayerPlayback, StopWhileSoundingStopsAtOnceAndLetsGoOfTheDevice)
{
    Bytes samples;
    PlayerProbe player;
    ASSERT_TRUE(player.Load(Sound("long.wav", 8000, 0x0100, &samples).c_str()));
    player.Play();
    // Waiting until the output has moved makes sure some of the sound reached the capture before
    // Stop.
    ASSERT_TRUE(SoundingPastStart(player));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.HoldsDevice());
    EXPECT_EQ(PlayerProbe::Current(), nullptr);
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
    // Stop closes the device but keeps the loaded sound.
    EXPECT_TRUE(player.Loaded());
    const Bytes played = m_Capture.Read("out.raw");
    const auto [at, length] = PlayedPrefix(played, samples);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, samples.size() / 2);
}

TEST_F(WavePlayerPlayback, LoadOnASoundingPlayerStopsItFirstAlsoWhenTheLoadFails)
{
    // Runs once for each outcome of the second Load. Each pass uses a new player and its own
    // capture file, so the two passes don't mix output.
    for (const bool newLoadSucceeds : {false, true}) {
        SCOPED_TRACE(newLoadSucceeds ? "new load succeeds" : "new load fails");
        Bytes samples;
        PlayerProbe player;
        ASSERT_TRUE(player.Load(Sound("long.wav", 8000, 0x0100, &samples).c_str()));
        const std::string file = newLoadSucceeds ? "ok.raw" : "fail.raw";
        m_Capture.UseFile(file);
        player.PlayLooped();
        ASSERT_TRUE(SoundingPastStart(player));
        // missing.wav is never written, so this Load fails.
        const std::string next = newLoadSucceeds ? Sound("next.wav", 80, 0x2000) : m_Dir / "missing.wav";
        EXPECT_EQ(player.Load(next.c_str()), newLoadSucceeds ? TRUE : FALSE);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(PlayerProbe::Current(), nullptr);
        // The device must be closed in both passes, the failing one included.
        EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning()) << "the device was closed";
        const auto [at, length] = PlayedPrefix(m_Capture.Read(file), samples);
        EXPECT_GT(length, 0u);
        EXPECT_LT(length, samples.size() / 2);
    }
}

TEST_F(WavePlayerPlayback, AnUnloadedPlayerDoesNothing)
{
    PlayerProbe player;
    player.Play();
    player.PlayLooped();
    player.Stop();
    player.Free();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPositionPercent(), 110u);
    EXPECT_EQ(PlayerProbe::Current(), nullptr);
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
    // No device open means no capture file was written. The test expects Read to return nothing in
    // that case.
    EXPECT_TRUE(m_Capture.Read("out.raw").empty()) << "no device was opened";
}

TEST_F(WavePlayerPlayback, DestroyingASoundingPlayerClosesTheDevice)
{
    auto player = std::make_unique<PlayerProbe>();
    ASSERT_TRUE(player->Load(Sound("long.wav", 8000, 0x0100).c_str()));
    player->PlayLooped();
    EXPECT_EQ(PlayerProbe::Current(), player.get());
    // Destroying a player that is still looping must clear Current and close the device.
    player.reset();
    EXPECT_EQ(PlayerProbe::Current(), nullptr);
    EXPECT_FALSE(toolkit::platform::AudioSystemIsRunning());
}

TEST_F(WavePlayerPlayback, WithoutAnAudioOutputEverythingStaysSilent)
{
    PlayerProbe a, b;
    ASSERT_TRUE(a.Load(Sound("a.wav", 8000, 0x0100).c_str()));
    ASSERT_TRUE(b.Load(Sound("b.wav", 800, 0x4000).c_str()));
    // `a` opens its device under the disk driver. Only the next start sees the driver that does
    // not exist.
    a.Play();
    ASSERT_TRUE(a.IsPlaying());
    {
        // The output goes away: the next start stops the first sound all the same, and plays nothing.
        fixtures::ScopedEnv noDriver("SDL_AUDIODRIVER", "no_such_driver");
        // Starting `b` still stops `a`. With no usable driver, `b` can't open an output, so
        // nothing plays and Current stays null.
        b.Play();
        EXPECT_FALSE(a.IsPlaying());
        EXPECT_FALSE(b.IsPlaying());
        EXPECT_EQ(PlayerProbe::Current(), nullptr);
        EXPECT_EQ(b.GetPositionPercent(), 110u);
        b.PlayLooped();
        b.Stop();
        EXPECT_FALSE(b.IsPlaying());
        // A load asks the output whether it can play the format: with none, it can't.
        PlayerProbe c;
        // The variable goes back to its old value when `noDriver` leaves scope, before TearDown
        // runs.
        EXPECT_FALSE(c.Load(Sound("c.wav", 80, 0x0100).c_str()));
    }
}

} // namespace
