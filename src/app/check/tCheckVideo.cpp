// The intro video: probed by the video module the video control loads, which opens the file as
// the control would and decodes its first picture (nothing is shown or played).
#include <cstdio>
#include <string>

#include "app/ContentFiles.h"
#include "app/MainLayout.h"
#include "app/check/tCheckCapture.h"
#include "app/check/tContentCheck.h"
#include "toolkit/media/video_module.h"

namespace {

constexpr const char* kUse = "the intro video, played on the first start of each calendar day";
// What the menu does instead of playing the video, given as the menu text of each Error below that
// stops it from playing.
constexpr const char* kSkipped =
    "the menu writes 'The video 'WH_Data\\anim.avi' cannot be played' with the reason to Errors.log in the "
    "temporary folder and goes on to the intro picture at once";

// %g keeps three significant digits and drops trailing zeros: 29.97 with "pictures a second" gives
// "30 pictures a second", and 12.345 with "s" gives "12.3 s".
std::string Decimal(double value, const char* unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3g %s", value, unit);
    return text;
}

// A command that writes the video in a codec the module plays, with a PCM sound track.
std::string ReencodeFix(const std::string& path)
{
    // Drops the last four characters (the dot and a three-letter extension) and adds -new.avi, so
    // "WH_Data/Anim.AVI" becomes "WH_Data/Anim-new.avi"; both paths go through ShellWord.
    const std::string out = ShellWord(path.substr(0, path.size() - 4) + "-new.avi");
    return "ffmpeg -i " + ShellWord(path) + " -c:v msvideo1 -c:a pcm_s16le " + out + ", then put " + out +
           " in its place";
}

void Describe(tCheckedFile& f, const toolkit::media::VideoFacts& facts)
{
    // An empty codec means the probe learned nothing of the picture, so no fact is written, not
    // even the sound.
    if (facts.codec.empty())
        return;
    f.Fact("codec", facts.codec);
    f.Fact("size", std::to_string(facts.width) + " x " + std::to_string(facts.height) + " pixels");
    f.Fact("width", facts.width, "");
    f.Fact("height", facts.height, "");
    // Count, rate and length are written only when positive, so a value the probe could not find
    // never shows as zero.
    if (facts.pictures > 0)
        f.Fact("pictures", facts.pictures, Counted(facts.pictures, "picture", "pictures"));
    if (facts.frameRate > 0)
        f.Fact("frameRate", facts.frameRate, Decimal(facts.frameRate, "pictures a second"));
    if (facts.duration > 0)
        f.Fact("seconds", facts.duration, Decimal(facts.duration, "s"));
    if (facts.soundCodec.empty()) {
        f.Fact("sound", "no sound track");
    } else {
        // Rate and channels follow only when the module can play the sound, as in "sound
        // pcm_s16le, 22050 Hz, 1 channel".
        f.Fact("sound", "sound " + facts.soundCodec +
                            (facts.soundPlays ? ", " + std::to_string(facts.soundRate) + " Hz, " +
                                                    Counted(facts.soundChannels, "channel", "channels")
                                              : ""));
    }
}

} // namespace

void CheckVideo(tCheckReport& report, tCheckCapture& capture)
{
    tCheckedFile f = LookUpContentFile(kAnimVideo, kUse);
    if (!f.found) {
        // Missing under every spelling gets an Error here. Found under another name, the lookup's
        // own last problem stands and only gains the menu's consequence, so problems must not be
        // empty then.
        if (f.foundAs.empty())
            f.Problem(tSeverity::Error, "the file is missing", kSkipped);
        else
            f.problems.back().menu = kSkipped;
        report.files.push_back(std::move(f));
        return;
    }
    std::string error;
    const std::shared_ptr<const toolkit::media::VideoModule> module = toolkit::media::AcquireVideoModule(error);
    if (!module) {
        f.Problem(tSeverity::Error, error, kSkipped, "install the program together with its lib/vestibule/video.so");
        report.files.push_back(std::move(f));
        return;
    }
    toolkit::media::VideoFacts facts;
    // Describe runs whichever way this goes, so the facts the probe did fill in are shown even
    // when it fails.
    f.read = module->probe(f.foundAs, facts, error);
    // Drains what the capture gathered during the probe, so it is not counted with the next part.
    capture.Take();
    Describe(f, facts);
    if (!f.read) {
        f.Problem(tSeverity::Error, "the video module cannot play it: " + error, kSkipped, ReencodeFix(f.foundAs));
    } else {
        // A size other than the area's is only a Note, because the menu scales it.
        if (facts.width != kAreaWidth || facts.height != kAreaHeight)
            f.Problem(tSeverity::Note,
                      "the video is " + std::to_string(facts.width) + " x " + std::to_string(facts.height),
                      "the menu scales it to fill the 640 x 480 area");
        // An unplayable sound track costs only the sound, not the pictures, so it is a Warning.
        if (!facts.soundCodec.empty() && !facts.soundPlays)
            f.Problem(tSeverity::Warning, "the video's sound track (" + facts.soundCodec + ") cannot be played",
                      "the menu plays the pictures without sound", ReencodeFix(f.foundAs));
        if (!facts.readError.empty())
            f.Problem(tSeverity::Error, "the file cannot be read to its end: " + facts.readError,
                      "the menu plays the video up to there, writes 'The video 'WH_Data\\anim.avi' cannot be played' "
                      "with the reason to Errors.log and goes on to the intro picture",
                      ReencodeFix(f.foundAs));
        // With 250 pictures announced and 180 found, this reads "the file holds 180 of the 250
        // pictures its header announces".
        if (facts.announcedPictures > facts.pictures)
            f.Problem(tSeverity::Warning,
                      "the file holds " + std::to_string(facts.pictures) + " of the " +
                          std::to_string(facts.announcedPictures) + " pictures its header announces: it was cut short",
                      "the menu plays the pictures there are and then goes on to the intro picture");
        if (facts.damagedPackets > 0)
            f.Problem(tSeverity::Warning, Counted(facts.damagedPackets, "damaged packet", "damaged packets"),
                      "the menu skips them as it plays, which shows as jumps or stale pictures");
    }
    report.files.push_back(std::move(f));
}
