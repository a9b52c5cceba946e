// The sounds: each loaded with tWavePlayer::Load as the menu loads it (nothing is played), with
// the step at which the player refused the file and the format it had read by then.
#include <cstdio>
#include <string>

#include "app/ContentFiles.h"
#include "app/check/tCheckCapture.h"
#include "app/check/tContentCheck.h"
#include "sound/tWavePlayer.h"

namespace {

// One sound the menu plays. silent is the menu text of every Error that CheckSound reports for it.
struct SoundUse {
    const char* name;
    const char* use;
    const char* silent; // what the menu does without it
};

const SoundUse kSounds[] = {
    {kIntroSound, "the sound of the intro picture, played once",
     "the menu shows the intro picture in silence; nothing is reported"},
    {kMusic, "the main menu's music, played in a loop while the menu has the focus",
     "the menu runs without music; nothing is reported"},
};

// Names the WAV format tags the report may meet. Any other tag is written in hex with at least
// four digits: 0x50 gives "0x0050".
std::string FormatTagName(unsigned tag)
{
    switch (tag) {
    case 0x0001: return "PCM";
    case 0x0002: return "Microsoft ADPCM";
    case 0x0003: return "IEEE float";
    case 0x0006: return "A-law";
    case 0x0007: return "mu-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0055: return "MPEG layer 3";
    case 0xFFFE: return "extensible";
    default: {
        // 16 bytes hold "0x", up to eight hex digits of an unsigned tag, and the terminator.
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", tag);
        return text;
    }
    }
}

void Describe(tCheckedFile& f, const tWaveLoadResult& load)
{
    // Nothing is described until the player has read the format chunk.
    if (!load.formatRead)
        return;
    const PCMWAVEFORMAT& format = load.format;
    f.Fact("format", FormatTagName(format.wf.wFormatTag));
    f.Fact("formatTag", format.wf.wFormatTag, "");
    f.Fact("channels", format.wf.nChannels, Counted(format.wf.nChannels, "channel", "channels"));
    f.Fact("sampleRate", format.wf.nSamplesPerSec, std::to_string(format.wf.nSamplesPerSec) + " Hz");
    f.Fact("bitsPerSample", format.wBitsPerSample, std::to_string(format.wBitsPerSample) + " bits");
    // The length in seconds is added only with a data chunk and a nonzero byte rate, which keeps
    // the division from dividing by zero: 88,200 bytes at 44,100 bytes per second give "2.00 s".
    if (load.dataFound && format.wf.nAvgBytesPerSec > 0) {
        const double seconds = static_cast<double>(load.dataLength) / format.wf.nAvgBytesPerSec;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", seconds);
        f.Fact("seconds", seconds, text);
    }
}

// A command that writes the sound as 16-bit PCM, which the menu plays.
std::string PcmFix(const std::string& path)
{
    // The last four characters, taken as the ".wav" extension, are replaced: "music.wav" gives
    // "music-pcm.wav".
    const std::string out = ShellWord(path.substr(0, path.size() - 4) + "-pcm.wav");
    return "sox " + ShellWord(path) + " -e signed-integer -b 16 " + out + "  (or: ffmpeg -i " + ShellWord(path) +
           " -c:a pcm_s16le " + out + "), then put " + out + " in its place";
}

// Loads the sound once, without playing it, and turns the step at which the player stopped into at
// most one problem, plus a warning when the data was cut short.
void CheckSound(tCheckReport& report, tCheckCapture& capture, const SoundUse& use)
{
    tCheckedFile f = LookUpContentFile(use.name, use.use);
    tWavePlayer player;
    f.read = player.Load(use.name) != FALSE;
    // The load's catch is taken and dropped here, so it is not left in the capture for the next
    // check.
    capture.Take();
    const tWaveLoadResult& load = player.GetLastLoad();
    Describe(f, load);
    const std::string silent = use.silent;
    const std::string path = f.foundAs;
    switch (load.step) {
    case tWaveLoadStep::Loaded:
    case tWaveLoadStep::NotTried: break;
    case tWaveLoadStep::NameTooLong:
    case tWaveLoadStep::NotAFile:
    case tWaveLoadStep::CannotOpen:
        // No path found means no problem has been reported yet. A found path that will not open is
        // a new error. Otherwise the code relies on LookUpContentFile's problem being the last one
        // and gives it the menu's reaction.
        if (f.foundAs.empty())
            f.Problem(tSeverity::Error, "the file is missing", silent);
        else if (f.found)
            f.Problem(tSeverity::Error, "the file cannot be opened", silent);
        else
            f.problems.back().menu = silent;
        break;
    case tWaveLoadStep::NoWaveForm:
        f.Problem(tSeverity::Error, "not a WAV file: no RIFF chunk of form WAVE", silent);
        break;
    case tWaveLoadStep::NoFormatChunk: f.Problem(tSeverity::Error, "the WAV file has no \"fmt \" chunk", silent); break;
    case tWaveLoadStep::BadFormatSize:
        f.Problem(tSeverity::Error,
                  "the \"fmt \" chunk is " + Counted(load.formatSize, "byte", "bytes") +
                      " long; a format needs 16 bytes and less than 65,536",
                  silent);
        break;
    case tWaveLoadStep::ShortFormat:
        f.Problem(tSeverity::Error, "the file ends inside its \"fmt \" chunk", silent);
        break;
    case tWaveLoadStep::NotPcm:
        f.Problem(tSeverity::Error, "the sound is " + FormatTagName(load.format.wf.wFormatTag) + ", not PCM", silent,
                  PcmFix(path));
        break;
    case tWaveLoadStep::FormatRefused:
        // WAVERR_BADFORMAT means the output refused this format, which a conversion mends. Any
        // other answer is treated as no sound output at all, so it is only a note.
        if (load.deviceAnswer == WAVERR_BADFORMAT)
            f.Problem(tSeverity::Error,
                      "the wave output does not play this PCM format (it takes 8, 16, 24 or 32 bits, 1 or 2 channels, "
                      "a block alignment that fits them)",
                      silent, PcmFix(path) + " (add -c 2 for more than two channels)");
        else
            f.Problem(tSeverity::Note, "this machine has no sound output, so the menu plays no sound here",
                      "the menu runs silently on this machine; the file itself was not checked beyond its format");
        break;
    case tWaveLoadStep::NoDataChunk:
        f.Problem(tSeverity::Error, "the WAV file has no \"data\" chunk after its \"fmt \" chunk", silent);
        break;
    case tWaveLoadStep::EmptyData: f.Problem(tSeverity::Error, "the \"data\" chunk is empty: no sound", silent); break;
    case tWaveLoadStep::ShortData:
        f.Problem(tSeverity::Error,
                  "the file ends inside its \"data\" chunk (" + Counted(load.dataLength, "byte", "bytes") +
                      " announced)",
                  silent);
        break;
    case tWaveLoadStep::OutOfMemory:
        f.Problem(tSeverity::Error, "there was not enough memory to load it", silent);
        break;
    }
    // Checked whatever the step, so this warning can stand beside another problem. The sox command
    // keeps the first 180 seconds under a "-short.wav" name.
    if (load.cutShort)
        f.Problem(tSeverity::Warning,
                  "the \"data\" chunk has " + Counted(load.dataLength, "byte", "bytes") + ", more than the " +
                      Counted(tWavePlayer::kLargestSound, "byte", "bytes") + " a sound may hold",
                  "the menu plays only the first " + Counted(tWavePlayer::kLargestSound, "byte", "bytes") +
                      " and writes a line to the error log",
                  "sox " + ShellWord(path) + " " + ShellWord(path.substr(0, path.size() - 4) + "-short.wav") +
                      " trim 0 180");
    report.files.push_back(std::move(f));
}

} // namespace

void CheckSounds(tCheckReport& report, tCheckCapture& capture)
{
    // Each entry of kSounds adds exactly one file to the report.
    for (const SoundUse& use : kSounds)
        CheckSound(report, capture, use);
}
