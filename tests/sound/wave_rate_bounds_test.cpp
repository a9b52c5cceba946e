// Sample rates too low to be a sound are refused: a WAV file at a few hertz used to load, and closing
// the output for it then waited for seconds (one audio callback covered 64 frames at that rate).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sound/tWavePlayer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wav_writer.h"
#include "toolkit/media/wave_out.h"

namespace {

WAVEFORMATEX Mono8(DWORD rate)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = rate;
    f.nBlockAlign = 1;
    f.wBitsPerSample = 8;
    f.nAvgBytesPerSec = rate;
    return f;
}

TEST(WaveRateBounds, FormatQueryRefusesRatesBelowOneKilohertz)
{
    struct Case {
        DWORD rate;
        MMRESULT expected;
    };
    for (const Case& c : std::vector<Case>{{1, WAVERR_BADFORMAT},
                                           {8, WAVERR_BADFORMAT},
                                           {999, WAVERR_BADFORMAT},
                                           {1000, MMSYSERR_NOERROR},
                                           {8000, MMSYSERR_NOERROR}}) {
        const WAVEFORMATEX f = Mono8(c.rate);
        EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &f, 0, 0, WAVE_FORMAT_QUERY), c.expected) << c.rate;
    }
}

TEST(WaveRateBounds, AFileAtEightHertzDoesNotLoadAndOneAtOneKilohertzPlaysAndStops)
{
    // The shape the fuzzer found: 8-bit mono, a LIST chunk between fmt and data, 9 samples.
    fixtures::ScratchDir dir;
    for (std::uint32_t rate : {8u, 1000u}) {
        fixtures::WavFormat format;
        format.bitsPerSample = 8;
        format.samplesPerSec = rate;
        const std::string path = dir / ("rate" + std::to_string(rate) + ".wav");
        ASSERT_TRUE(fixtures::WriteFile(path, fixtures::WavBuilder()
                                                  .Fmt(format)
                                                  .Chunk("LIST", fixtures::Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M',
                                                                                 3, 0, 0, 0, 'a', 'b', 'c', 0})
                                                  .Data(fixtures::CountingSamples8(9))
                                                  .Build()));
        tWavePlayer player;
        if (rate < 1000) {
            EXPECT_FALSE(player.Load(path.c_str())) << rate;
            continue;
        }
        ASSERT_TRUE(player.Load(path.c_str()));
        player.PlayLooped();
        EXPECT_TRUE(player.IsPlaying());
        player.Stop();
        EXPECT_FALSE(player.IsPlaying());
    }
}

} // namespace
