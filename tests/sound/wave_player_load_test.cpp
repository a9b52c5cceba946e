// What tWavePlayer::Load accepts and refuses: WAV files written by the tests and by outside tools.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/current_directory.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wav_writer.h"
#include "tests/sound/player_probe.h"

// Passed to posix_spawnp in RunTool, so the outside tool runs with this test's environment.
extern char** environ;

namespace {

using fixtures::Bytes;
using fixtures::WavBuilder;
using fixtures::WavChunk;
using fixtures::WavFormat;

// Every test gets a fresh scratch folder, and SDL_AUDIODRIVER set to dummy through m_Driver;
// m_Driver is declared first, so it is set before the folder is made.
class WavePlayerLoad : public ::testing::Test {
protected:
    // keep, when given, limits how many of the bytes reach the file; the cut-short cases depend on
    // it. A failed write is only an EXPECT, so the path is returned anyway. Writing the same name
    // again replaces that file.
    std::string Write(const std::string& name, const Bytes& bytes, std::optional<std::size_t> keep = std::nullopt)
    {
        const std::string path = m_Dir / name;
        EXPECT_TRUE(fixtures::WriteFile(path, bytes, keep));
        return path;
    }
    // A good sound to hold before a case, so that a failing load shows it lets go of it.
    std::string GoodSound()
    {
        // Each call rewrites good.wav: 64 counting 16-bit samples in WavFormat's default format.
        return Write("good.wav", fixtures::PcmWav(WavFormat{}, fixtures::CountingSamples16(64)));
    }

    fixtures::ScopedEnv m_Driver{"SDL_AUDIODRIVER", "dummy"};
    fixtures::ScratchDir m_Dir;
};

// formatTag and extra keep WavFormat's defaults; the callers that need them set them afterwards.
WavFormat Format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    WavFormat f;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    return f;
}

// The default byte 0x5A is non-zero, so filler samples differ from an all-zero buffer.
Bytes Filler(std::size_t n, std::uint8_t value = 0x5A) { return Bytes(n, value); }

TEST_F(WavePlayerLoad, TheSubsetLoadsWithItsSamplesFormatAndHeader)
{
    const Bytes mono16 = fixtures::CountingSamples16(100);
    const Bytes stereo8 = fixtures::CountingSamples8(51, 2);
    // Seven bytes of 8-bit mono, so the data chunk needs a pad byte that must not be read as a
    // sample.
    const Bytes odd8 = fixtures::CountingSamples8(7); // odd data size, padded in the file
    WavFormat extended = Format(1, 8000, 16);
    // The two bytes are a cbSize of 0, which makes the encoded block 16 + 2 = 18 bytes.
    extended.extra = {0, 0}; // cbSize 0: the 18-byte form
    WavFormat longFmt = Format(1, 8000, 16);
    // cbSize 3, then three bytes: 16 + 2 + 3 = 21 bytes, odd, so the chunk is padded.
    longFmt.extra = {3, 0, 0xA1, 0xA2, 0xA3}; // 21 bytes, odd, with a pad byte
    WavFormat hugeFmt = Format(1, 8000, 16);
    // 16 + 65519 = 65535 bytes. FilesOutsideTheSubset expects 65536 to fail with BadFormatSize.
    hugeFmt.extra = Filler(65535 - 16); // just below the limit

    struct Case {
        const char* what;
        Bytes file;
        Bytes samples;
        Bytes formatHead; // the first bytes of the format block
    };
    // Every case carries its file, the samples the player must end up holding, and the leading
    // bytes its format block must start with. For hugeFmt only the plain 16-byte PCM head is
    // compared, not the filler.
    const std::vector<Case> cases = {
        {"16-bit mono", fixtures::PcmWav(Format(1, 8000, 16), mono16), mono16, Format(1, 8000, 16).Encode()},
        {"8-bit stereo 22050", fixtures::PcmWav(Format(2, 22050, 8), stereo8), stereo8, Format(2, 22050, 8).Encode()},
        {"24-bit stereo", fixtures::PcmWav(Format(2, 48000, 24), Filler(60)), Filler(60),
         Format(2, 48000, 24).Encode()},
        {"32-bit mono", fixtures::PcmWav(Format(1, 44100, 32), Filler(40)), Filler(40), Format(1, 44100, 32).Encode()},
        {"odd data size", fixtures::PcmWav(Format(1, 8000, 8), odd8), odd8, Format(1, 8000, 8).Encode()},
        {"18-byte format block", fixtures::PcmWav(extended, mono16), mono16, extended.Encode()},
        {"odd format block with pad", fixtures::PcmWav(longFmt, mono16), mono16, longFmt.Encode()},
        {"format block of 65535 bytes", fixtures::PcmWav(hugeFmt, mono16), mono16, Format(1, 8000, 16).Encode()},
        {"list chunk between fmt and data",
         WavBuilder()
             .Fmt(Format(1, 8000, 16))
             .Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 1, 0, 0, 0, 'x', 0})
             .Data(mono16)
             .Build(),
         mono16, Format(1, 8000, 16).Encode()},
        {"odd chunks before, between and after",
         WavBuilder()
             .Chunk("JUNK", Filler(3))
             .Fmt(Format(1, 8000, 16))
             .Chunk("fact", Filler(5))
             .Data(mono16)
             .Chunk("cue ", Filler(9))
             .Build(),
         mono16, Format(1, 8000, 16).Encode()},
        {"a second data chunk is never read",
         WavBuilder().Fmt(Format(1, 8000, 16)).Data(mono16).Data(Filler(10)).Build(), mono16,
         Format(1, 8000, 16).Encode()},
        {"riff after another top-level chunk",
         [&] {
             // A 2-byte JUNK chunk comes before the RIFF chunk, so the loader must step over a
             // top-level chunk to find the form.
             Bytes junk = {'J', 'U', 'N', 'K', 2, 0, 0, 0, 'z', 'z'};
             const Bytes wav = fixtures::PcmWav(Format(1, 8000, 16), mono16);
             junk.insert(junk.end(), wav.begin(), wav.end());
             return junk;
         }(),
         mono16, Format(1, 8000, 16).Encode()},
    };
    // Each case writes case.wav again and loads it into a new player.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProbe player;
        ASSERT_TRUE(player.Load(Write("case.wav", c.file).c_str()));
        EXPECT_TRUE(player.Loaded());
        EXPECT_EQ(player.DataLength(), c.samples.size());
        EXPECT_EQ(player.Data(), c.samples);
        EXPECT_EQ(player.FormatBytes(c.formatHead.size()), c.formatHead);
        ASSERT_NE(player.Header(), nullptr);
        EXPECT_EQ(player.Header()->dwBufferLength, c.samples.size());
        // The header points into the player's own sample buffer, so the buffer and the header must
        // live and die together.
        EXPECT_EQ(reinterpret_cast<const BYTE*>(player.Header()->lpData), player.DataPointer());
        EXPECT_EQ(player.Header()->dwFlags, 0u);
        EXPECT_EQ(player.Header()->dwLoops, 0u);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(player.GetPositionPercent(), 110u);
        // What the load tells of the file: the format's PCM fields and the data's size.
        const tWaveLoadResult& load = player.GetLastLoad();
        EXPECT_EQ(load.step, tWaveLoadStep::Loaded);
        ASSERT_TRUE(load.formatRead);
        // The first 16 bytes of load.format must match the file's PCM fields byte for byte, so
        // that struct's leading layout is the on-disk one.
        EXPECT_EQ(fixtures::Bytes(reinterpret_cast<const BYTE*>(&load.format),
                                  reinterpret_cast<const BYTE*>(&load.format) + 16),
                  fixtures::Bytes(c.formatHead.begin(), c.formatHead.begin() + 16));
        EXPECT_TRUE(load.dataFound);
        EXPECT_EQ(load.dataLength, c.samples.size());
    }
}

// Each case first loads a good sound, so a failure must also drop what was held before.
TEST_F(WavePlayerLoad, FilesOutsideTheSubsetFailAndLeaveThePlayerUnloaded)
{
    const Bytes samples = fixtures::CountingSamples16(100);
    const WavFormat pcm = Format(1, 8000, 16);
    WavFormat floatFormat = Format(1, 8000, 32);
    floatFormat.formatTag = 3;
    WavFormat extensible = Format(2, 44100, 16);
    extensible.formatTag = 0xFFFE;
    extensible.extra = Filler(24, 0);
    WavFormat tooLong = pcm;
    // 16 + 65520 = 65536 bytes, one past the largest size accepted.
    tooLong.extra = Filler(65536 - 16);
    WavChunk tinyFmt{
        "fmt ", {1, 0, 1, 0, 0x40, 0x1F, 0, 0}, std::nullopt, true}; // 8 bytes: tag 1, no room for the rest
    // The header claims 0xFFFFFFF0 bytes but only the 200 sample bytes follow, so the load ends at
    // ShortData rather than trying to read that much.
    WavChunk liarData{"data", samples, 0xFFFFFFF0u, true};
    // Several cases below cut this file short through keep.
    const Bytes good = fixtures::PcmWav(pcm, samples);

    struct Case {
        const char* what;
        Bytes file;
        std::optional<std::size_t> keep;
        tWaveLoadStep step; // where the load stops, as GetLastLoad tells
    };
    // The cut points: 12 bytes is the RIFF header alone, 12 + 8 + 10 stops 10 bytes into the fmt
    // content, and 5 bytes is too few even for a chunk header.
    const std::vector<Case> cases = {
        {"data chunk before fmt", WavBuilder().Data(samples).Fmt(pcm).Build(), {}, tWaveLoadStep::NoDataChunk},
        {"format tag 3 (float)", fixtures::PcmWav(floatFormat, samples), {}, tWaveLoadStep::NotPcm},
        {"format tag 0xFFFE (extensible)", fixtures::PcmWav(extensible, samples), {}, tWaveLoadStep::NotPcm},
        {"a format the device can't play (3 channels)",
         fixtures::PcmWav(Format(3, 8000, 16), Filler(60)),
         {},
         tWaveLoadStep::FormatRefused},
        {"empty data chunk", fixtures::PcmWav(pcm, {}), {}, tWaveLoadStep::EmptyData},
        {"no data chunk", WavBuilder().Fmt(pcm).Build(), {}, tWaveLoadStep::NoDataChunk},
        {"no fmt chunk", WavBuilder().Data(samples).Build(), {}, tWaveLoadStep::NoFormatChunk},
        {"format block of 65536 bytes", fixtures::PcmWav(tooLong, samples), {}, tWaveLoadStep::BadFormatSize},
        {"format block too short for the PCM fields",
         WavBuilder().Chunk(tinyFmt).Data(samples).Build(),
         {},
         tWaveLoadStep::BadFormatSize},
        {"data cut short", good, good.size() - 10, tWaveLoadStep::ShortData},
        {"fmt cut short", good, 12 + 8 + 10, tWaveLoadStep::ShortFormat},
        {"only the RIFF header", good, 12, tWaveLoadStep::NoFormatChunk},
        {"shorter than a chunk header", good, 5, tWaveLoadStep::NoWaveForm},
        {"empty file", good, 0, tWaveLoadStep::NoWaveForm},
        {"data size far beyond the file", WavBuilder().Fmt(pcm).Chunk(liarData).Build(), {}, tWaveLoadStep::ShortData},
        {"RIFF of another form",
         WavBuilder().FormType("AVI ").Fmt(pcm).Data(samples).Build(),
         {},
         tWaveLoadStep::NoWaveForm},
        {"chunks outside the RIFF chunk",
         [&] {
             // The RIFF chunk claims only its 4-byte form type, so the fmt and data chunks
             // appended after it lie outside it and must not be found.
             Bytes header = WavBuilder().RiffSize(4).Build();
             const Bytes body = WavBuilder().Fmt(pcm).Data(samples).Build();
             // Skips the body's own 12-byte RIFF header and keeps only its chunks.
             header.insert(header.end(), body.begin() + 12, body.end());
             return header;
         }(),
         {},
         tWaveLoadStep::NoFormatChunk},
        {"text, not RIFF",
         Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'},
         {},
         tWaveLoadStep::NoWaveForm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProbe player;
        ASSERT_TRUE(player.Load(GoodSound().c_str()));
        EXPECT_FALSE(player.Load(Write("case.wav", c.file, c.keep).c_str()));
        EXPECT_EQ(player.GetLastLoad().step, c.step);
        EXPECT_FALSE(player.Loaded());
        EXPECT_EQ(player.Header(), nullptr);
        EXPECT_TRUE(player.Data().empty());
        EXPECT_EQ(player.DataLength(), 0u);
        // With nothing loaded, Play must start nothing and leave no player as the current one.
        player.Play(); // nothing to play
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(PlayerProbe::Current(), nullptr);
    }
}

TEST_F(WavePlayerLoad, MissingFilesAndNamesOfTwoHundredSixtyCharactersFail)
{
    PlayerProbe player;
    ASSERT_TRUE(player.Load(GoodSound().c_str()));
    EXPECT_FALSE(player.Load((m_Dir / "missing.wav").c_str()));
    EXPECT_FALSE(player.Loaded());
    EXPECT_EQ(player.GetLastLoad().step, tWaveLoadStep::CannotOpen);

    ASSERT_TRUE(player.Load(GoodSound().c_str()));
    // A null name fails the same way as a missing file and drops the good sound.
    EXPECT_FALSE(player.Load(nullptr));
    EXPECT_FALSE(player.Loaded());

    // One existing file, named by 259 and by 260 characters (a doubled slash names it too).
    const std::string dir = m_Dir.Path() + "/";
    // Leaves room for at least 20 'n's in the file name.
    ASSERT_LT(dir.size() + 20, 259u);
    // The name's length is picked so that folder plus name is exactly 259 characters.
    const std::string file = std::string(259 - dir.size(), 'n');
    const std::string name259 = dir + file;
    ASSERT_EQ(name259.size(), 259u);
    ASSERT_TRUE(fixtures::WriteFile(name259, fixtures::PcmWav(WavFormat{}, fixtures::CountingSamples16(8))));
    // The doubled slash adds one character but names the same file, so the 260-character failure
    // comes from the length alone.
    const std::string name260 = m_Dir.Path() + "//" + file;
    ASSERT_EQ(name260.size(), 260u);
    ASSERT_TRUE(std::filesystem::exists(name260));

    EXPECT_TRUE(player.Load(name259.c_str()));
    EXPECT_TRUE(player.Loaded());
    EXPECT_FALSE(player.Load(name260.c_str()));
    EXPECT_FALSE(player.Loaded());
    EXPECT_EQ(player.GetLastLoad().step, tWaveLoadStep::NameTooLong);
    // A 1000-character name is refused as well.
    EXPECT_FALSE(player.Load(std::string(1000, 'x').c_str()));
}

// What is no file (a FIFO nobody writes, a link to /dev/zero) fails at once as such, and a sound
// past the limit plays its first kLargestSound bytes, in whole sample blocks.
TEST_F(WavePlayerLoad, EntriesThatAreNoFileFailAndALongSoundIsCutToTheLimit)
{
    PlayerProbe player;
    const std::string fifo = m_Dir / "fifo.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = m_Dir / "zero.wav";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    // Before each path a good sound is loaded again, so every failure must also drop it.
    for (const std::string& path : {fifo, zero}) {
        ASSERT_TRUE(player.Load(GoodSound().c_str()));
        EXPECT_FALSE(player.Load(path.c_str())) << path;
        EXPECT_FALSE(player.Loaded());
        EXPECT_EQ(player.GetLastLoad().step, tWaveLoadStep::NotAFile) << path;
    }
    // After the loop the last load was the link, so the kind reported is that of /dev/zero: the
    // link was followed.
    EXPECT_EQ(player.GetLastLoad().kind, toolkit::system::FileKind::CharacterDevice);

    // 24-bit stereo: blocks of 6 bytes, which do not divide the limit.
    const std::size_t length = tWavePlayer::kLargestSound + 600;
    ASSERT_TRUE(player.Load(Write("long.wav", fixtures::PcmWav(Format(2, 48000, 24), Filler(length))).c_str()));
    EXPECT_TRUE(player.GetLastLoad().cutShort);
    EXPECT_EQ(player.GetLastLoad().dataLength, length);
    // The held length is rounded down to whole 6-byte blocks. For a limit of 1000 it would be 1000
    // - 1000 % 6 = 996.
    EXPECT_EQ(player.DataLength(), tWavePlayer::kLargestSound - tWavePlayer::kLargestSound % 6);

    // A sound under the limit clears cutShort again.
    ASSERT_TRUE(player.Load(GoodSound().c_str()));
    EXPECT_FALSE(player.GetLastLoad().cutShort);
}

// The file is written as lower-case intro.wav but loaded by a backslash name spelled Intro.wav.
TEST_F(WavePlayerLoad, BackslashNamesOfTheContentFolderLoad)
{
    std::filesystem::create_directories(m_Dir / "WH_Data");
    ASSERT_TRUE(fixtures::WriteFile(m_Dir / "WH_Data/intro.wav",
                                    fixtures::PcmWav(WavFormat{}, fixtures::CountingSamples16(8))));
    PlayerProbe player;
    BOOL loaded = FALSE;
    {
        // The braces keep the changed working directory around this one load only.
        fixtures::CurrentDirectory here(m_Dir.Path());
        loaded = player.Load("WH_Data\\Intro.wav");
    }
    EXPECT_TRUE(loaded);
}

// Runs an outside program with fixed arguments (no shell); its exit status.
int RunTool(const std::vector<std::string>& args)
{
    // argv points into the strings in args, so args must outlive the spawn. The const_cast only
    // fits posix_spawnp's parameter type.
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tool's stdin and stdout go to /dev/null. Its stderr is left as it is, so its errors
    // still show.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0], so the tool only has to be installed.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -1 when the tool cannot be started, for example when it is not installed; the calling
    // ASSERT_EQ then fails.
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The top-level chunks inside the RIFF chunk, in file order: identifier and content.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& file)
{
    std::vector<std::pair<std::string, Bytes>> chunks;
    // Starts at 12, past the RIFF identifier, its size and the form type.
    std::size_t at = 12;
    // Stops once fewer than 8 bytes remain for a chunk header.
    while (at + 8 <= file.size()) {
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(at);
        // The chunk size is read as four little-endian bytes.
        const std::size_t size =
            file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) | (std::size_t{file[at + 7]} << 24);
        // A size that runs past the file's end is clipped there, so the content stops at the last
        // byte.
        const std::size_t end = std::min(file.size(), at + 8 + size);
        chunks.emplace_back(std::string(begin, begin + 4),
                            Bytes(begin + 8, file.begin() + static_cast<std::ptrdiff_t>(end)));
        // An odd-sized chunk is followed by a pad byte: for size 5 the next chunk starts 8 + 5 + 1
        // = 14 bytes on.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

std::vector<std::string> Ids(const std::vector<std::pair<std::string, Bytes>>& chunks)
{
    std::vector<std::string> ids;
    for (const auto& chunk : chunks) {
        ids.push_back(chunk.first);
    }
    return ids;
}

// The content of the first chunk with this identifier, or an empty vector if there is none.
Bytes Content(const std::vector<std::pair<std::string, Bytes>>& chunks, const std::string& id)
{
    for (const auto& chunk : chunks) {
        if (chunk.first == id) {
            return chunk.second;
        }
    }
    return {};
}

TEST_F(WavePlayerLoad, AFileWrittenByFfmpegLoads)
{
    const std::string path = m_Dir / "ffmpeg.wav";
    // Asks for 0.1 s of a 440 Hz sine in 2 channels at 11025 Hz as 16-bit little-endian PCM;
    // -nostdin and -loglevel error keep the run quiet.
    ASSERT_EQ(RunTool({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                       "sine=frequency=440:duration=0.1", "-ac", "2", "-ar", "11025", "-c:a", "pcm_s16le", "-y", path}),
              0);
    // ffmpeg puts a LIST chunk before the data: the case this file is here for.
    const auto chunks = Chunks(fixtures::ReadFile(path));
    const std::vector<std::string> ids = Ids(chunks);
    const auto list = std::find(ids.begin(), ids.end(), "LIST");
    const auto data = std::find(ids.begin(), ids.end(), "data");
    ASSERT_NE(list, ids.end());
    // If this ffmpeg put no LIST chunk before the data, the test fails here instead of passing
    // without checking that case.
    ASSERT_LT(list, data);

    PlayerProbe player;
    ASSERT_TRUE(player.Load(path.c_str()));
    const Bytes samples = Content(chunks, "data");
    // 0.1 s × 11025 Hz × 4 bytes per frame is about 4410 bytes, which is above the 4000-byte
    // bound.
    EXPECT_GT(samples.size(), 1000u * 4) << "about 0.1 s of 16-bit stereo at 11025 Hz";
    EXPECT_EQ(player.Data(), samples);
    // Only the 16 PCM bytes are compared, since ffmpeg decides whether the format block has
    // anything after them.
    EXPECT_EQ(player.FormatBytes(16), Format(2, 11025, 16).Encode());
}

TEST_F(WavePlayerLoad, AFileWrittenBySoxLoads)
{
    const std::string path = m_Dir / "sox.wav";
    ASSERT_EQ(RunTool({"sox", "-n", "-r", "8000", "-c", "1", "-b", "8", path, "synth", "0.1", "sine", "440"}), 0);
    PlayerProbe player;
    ASSERT_TRUE(player.Load(path.c_str()));
    // 0.1 s × 8000 Hz × 1 byte per 8-bit mono sample = 800 bytes.
    EXPECT_EQ(player.DataLength(), 800u);
    EXPECT_EQ(player.Data(), Content(Chunks(fixtures::ReadFile(path)), "data"));
    EXPECT_EQ(player.FormatBytes(16), Format(1, 8000, 8).Encode());
}

} // namespace
