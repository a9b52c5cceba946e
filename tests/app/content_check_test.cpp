// The content checker on broken content folders: one table, each case a complete good folder with
// one fault put in (every damage the loaders' own tests meet, and what else the menu would do
// unexpectedly), asserting that the report's paragraph about the file names the problem, what the
// menu does about it and how to mend it where a tool does, and the exit status. The good folder
// itself passes with status 0.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/content_check_support.h"
#include "tests/fixtures/bmp_writer.h"
#include "tests/fixtures/list_writer.h"
#include "tests/fixtures/scoped_env.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wav_writer.h"

namespace {

using fixtures::Damage;
using Change = std::function<bool(const std::string& root)>;

// A case is one fault in a good folder: the change that puts it in, the paragraph to search, the
// phrases that paragraph must hold, and the expected exit status (1 where the menu would fail, 0
// where the report only warns).
struct CheckCase {
    std::string name;
    Change change;
    std::string heading;           // the report's paragraph: a file's name, "Title" or "Entries"
    std::vector<std::string> says; // what that paragraph must hold
    int status;
};

std::string Data(const std::string& root, const std::string& name) { return fixtures::ContentFilePath(root, name); }

Change Damaged(const std::string& file, Damage damage)
{
    // The file name and damage are captured by value, because the change runs later, after Cases()
    // has returned.
    return [=](const std::string& root) { return fixtures::DamageContentFile(root, file, damage); };
}

Change Picture(const std::string& file, const std::function<void(fixtures::BmpFile&)>& edit, int width = 32,
               int height = 16)
{
    // Each change first builds a valid 8-bit grey BMP of width x height with every pixel at index
    // 7, so whatever edit alters is the only fault in the file.
    return [=](const std::string& root) {
        fixtures::BmpFile bmp = fixtures::Bmp8(width, height, fixtures::GreyPalette(),
                                               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 7));
        edit(bmp);
        return fixtures::WriteBmpFile(Data(root, file), bmp.Build());
    };
}

Change Sound(const std::string& file, const fixtures::Bytes& bytes)
{
    return [=](const std::string& root) { return fixtures::WriteFile(Data(root, file), bytes); };
}

fixtures::WavFormat Pcm(std::uint16_t tag = 1, std::uint16_t channels = 1, std::uint16_t bits = 16)
{
    // The defaults are tag 1 (PCM), one channel and 16 bits; each sound case changes only the
    // fields it is about.
    fixtures::WavFormat format;
    format.formatTag = tag;
    format.channels = channels;
    format.bitsPerSample = bits;
    return format;
}

Change List(const fixtures::ListFile& list)
{
    return [=](const std::string& root) { return fixtures::WriteListFile(Data(root, "list.txt"), list); };
}

Change Records(const std::vector<fixtures::ListRecord>& records)
{
    // A list titled "Check" holding just the given records, so each case spells out only the
    // records it tests.
    fixtures::ListFile list;
    list.title = "Check";
    list.records = records;
    return List(list);
}

// The AVI's video stream given a codec FFmpeg has no decoder for.
bool UnknownCodec(const std::string& root)
{
    fixtures::Bytes bytes = fixtures::ReadFile(Data(root, "anim.avi"));
    const std::string text(bytes.begin(), bytes.end());
    // In an AVI, the stream header's type "vids" is followed directly by its handler code. The
    // "strf" chunk holds a bitmap info header after its 8-byte id and size, and biCompression sits
    // 16 bytes into that header. Both places get the same four-character code that no decoder
    // handles.
    const std::size_t vids = text.find("vids"); // the stream header's type, then its handler
    const std::size_t strf = text.find("strf", vids);
    // If either marker is missing, the setup fails instead of silently leaving the video as it
    // was.
    if (vids == std::string::npos || strf == std::string::npos)
        return false;
    for (std::size_t at : {vids + 4, strf + 8 + 16}) // fccHandler, biCompression
        std::copy_n("QQZZ", 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return fixtures::WriteFile(Data(root, "anim.avi"), bytes);
}

std::vector<CheckCase> Cases()
{
    std::vector<CheckCase> cases;
    // Seven pictures times six damages gives 42 cases. Each is an error whose paragraph quotes the
    // menu's 'Failed to open file' message for that picture.
    const std::vector<std::string> pictures = {"anim.bmp",    "intro.bmp", "main_01.bmp", "Quit.bmp",
                                               "Install.bmp", "Run.bmp",   "infobck.bmp"};
    for (const std::string& p : pictures) {
        const std::string heading = "WH_Data\\" + p;
        const std::string open = "'Failed to open file WH_Data\\" + p + "'";
        cases.push_back({p + " missing", Damaged(p, Damage::Missing), heading, {"missing", open, "keeps"}, 1});
        cases.push_back(
            {p + " empty", Damaged(p, Damage::Empty), heading, {"too short for a BMP file header", open}, 1});
        cases.push_back(
            {p + " truncated", Damaged(p, Damage::Truncated), heading, {"ends before its pixel rows do", open}, 1});
        cases.push_back({p + " random", Damaged(p, Damage::Random), heading, {"ERROR", open}, 1});
        // For the 24-bit and RLE cases, the menu's own message box text must come before the open
        // failure, and the paragraph must give a command line that converts the picture.
        cases.push_back({p + " 24-bit",
                         Damaged(p, Damage::Depth24),
                         heading,
                         {"a 24-bit picture", "'Only 8 bit DIBs are supported', then " + open, "BMP3:WH_Data/" + p},
                         1});
        cases.push_back(
            {p + " RLE",
             Damaged(p, Damage::Rle8),
             heading,
             {"RLE-compressed", "'Compressed (RLE) DIBs are not supported', then " + open, "-compress None"},
             1});
    }
    // On a CD read without its names' versions stripped: the ffmpeg copy's name is the picture's own.
    cases.push_back({"a 24-bit picture with a CD's version",
                     [](const std::string& root) {
                         // After damage, the file is renamed with a ";1" suffix. The expected
                         // command quotes the input name because of its ';', and the ffmpeg output
                         // name leaves the suffix out.
                         return fixtures::DamageContentFile(root, "main_01.bmp", Damage::Depth24) &&
                                std::rename(Data(root, "main_01.bmp").c_str(),
                                            (Data(root, "main_01.bmp") + ";1").c_str()) == 0;
                     },
                     "WH_Data\\main_01.bmp",
                     {"a 24-bit picture", "BMP3:'WH_Data/main_01.bmp;1'", "-c:v bmp WH_Data/main_01-8bit.bmp "},
                     1});
    cases.push_back({"V5 header",
                     Picture("intro.bmp",
                             [](auto& b) {
                                 // A biSize of 124 is the largest BMP info header. The 84 extra
                                 // bytes stand for what it holds beyond the 40-byte header, so the
                                 // file is as long as its header claims and only the header's kind
                                 // is at fault.
                                 b.biSize = 124;
                                 b.headerExtra.assign(84, 0);
                             }),
                     "WH_Data\\intro.bmp",
                     {"newer BMP header (124 bytes)", "BMP3:WH_Data/intro.bmp"},
                     1});
    // A biSize of 12 is the OS/2 core header; the expected text also describes the undersized Run
    // button the menu would show.
    cases.push_back({"OS/2 header",
                     Picture("Run.bmp", [](auto& b) { b.biSize = 12; }),
                     "WH_Data\\Run.bmp",
                     {"12-byte OS/2 header", "a Run button 5 x 16 pixels small"},
                     1});
    cases.push_back({"top-down rows",
                     Picture("infobck.bmp", [](auto& b) { b.height = -b.height; }),
                     "WH_Data\\infobck.bmp",
                     {"top-down", "BMP3:"},
                     1});
    // The size cases expect status 0 because the menu still runs: it draws a small intro picture
    // at its own size from the corner and stretches the other pictures, so these are only
    // warnings.
    cases.push_back(
        {"a small intro picture",
         Picture(
             "intro.bmp", [](auto&) {}, 320, 240),
         "WH_Data\\intro.bmp",
         {"320 x 240, not 640 x 480", "draws it at 320 x 240 from the top-left corner", "-resize '640x480!'"},
         0});
    cases.push_back({"a menu picture of another size",
                     Picture(
                         "main_01.bmp", [](auto&) {}, 800, 600),
                     "WH_Data\\main_01.bmp",
                     {"800 x 600, not 640 x 480", "stretches it to 640 x 480"},
                     0});
    // 100 / 3 = 33 with 1 left over, so the strip splits into thirds 33 pixels wide and its last
    // column is never shown.
    cases.push_back({"a strip not divisible by three",
                     Picture(
                         "Quit.bmp", [](auto&) {}, 100, 40),
                     "WH_Data\\Quit.bmp",
                     {"100 pixels wide, which does not divide by three", "33 pixels wide; the last 1 column is never"},
                     0});
    // 499 x 80 is the backdrop size the expected text names; this 100 x 20 picture gets stretched
    // to it.
    cases.push_back({"an info backdrop of another size",
                     Picture(
                         "infobck.bmp", [](auto&) {}, 100, 20),
                     "WH_Data\\infobck.bmp",
                     {"100 x 20, not 499 x 80", "stretches it to 499 x 80"},
                     0});
    cases.push_back({"a name in other case",
                     [](const std::string& root) {
                         std::error_code e;
                         // The error_code form turns a failed rename into a failed setup rather
                         // than an exception. The case expects status 0 because the file is found
                         // regardless of case.
                         std::filesystem::rename(Data(root, "anim.bmp"), Data(root, "ANIM.BMP"), e);
                         return !e;
                     },
                     "WH_Data\\anim.bmp",
                     {"found as WH_Data/ANIM.BMP", "without regard to case"},
                     0});

    // Both sounds get the same four damages, eight cases in all. Each is an error, and a missing
    // sound expects "nothing is reported".
    for (const std::string& s : {std::string("intro.wav"), std::string("music.wav")}) {
        const std::string heading = "WH_Data\\" + s;
        cases.push_back(
            {s + " missing", Damaged(s, Damage::Missing), heading, {"the file is missing", "nothing is reported"}, 1});
        cases.push_back({s + " empty", Damaged(s, Damage::Empty), heading, {"not a WAV file"}, 1});
        cases.push_back(
            {s + " truncated", Damaged(s, Damage::Truncated), heading, {"ends inside its \"data\" chunk"}, 1});
        cases.push_back({s + " random", Damaged(s, Damage::Random), heading, {"not a WAV file"}, 1});
    }
    // 800 counting 16-bit samples, shared by all the format cases that follow.
    const fixtures::Bytes samples = fixtures::CountingSamples16(800);
    // Tag 3, one channel, 32 bits: the intro plays in silence, and the paragraph must offer both a
    // sox and an ffmpeg conversion to signed 16-bit.
    cases.push_back(
        {"float samples",
         Sound("intro.wav", fixtures::PcmWav(Pcm(3, 1, 32), samples)),
         "WH_Data\\intro.wav",
         {"IEEE float, not PCM", "in silence", "sox WH_Data/intro.wav -e signed-integer -b 16", "pcm_s16le"},
         1});
    // Tag 2, two channels, 4 bits, which the report names Microsoft ADPCM; the menu runs without
    // music.
    cases.push_back({"ADPCM",
                     Sound("music.wav", fixtures::PcmWav(Pcm(2, 2, 4), samples)),
                     "WH_Data\\music.wav",
                     {"Microsoft ADPCM, not PCM", "without music", "sox "},
                     1});
    // A PCM tag that is still refused, because of its four channels; the expected fix mixes down
    // to two with "-c 2".
    cases.push_back({"four channels",
                     Sound("music.wav", fixtures::PcmWav(Pcm(1, 4, 16), samples)),
                     "WH_Data\\music.wav",
                     {"does not play this PCM format", "4 channels", "-c 2"},
                     1});
    // The builder writes chunks in call order, so "data" comes before "fmt " and none follows it.
    cases.push_back({"data before fmt",
                     Sound("intro.wav", fixtures::WavBuilder().Data(samples).Fmt(Pcm()).Build()),
                     "WH_Data\\intro.wav",
                     {"no \"data\" chunk after its \"fmt \" chunk"},
                     1});
    cases.push_back({"empty data",
                     Sound("intro.wav", fixtures::PcmWav(Pcm(), {})),
                     "WH_Data\\intro.wav",
                     {"the \"data\" chunk is empty"},
                     1});
    // remove returns false if the file was not there, which fails the setup before the folder
    // takes its place.
    cases.push_back({"a folder in a sound's place",
                     [](const std::string& root) {
                         return std::filesystem::remove(Data(root, "intro.wav")) &&
                                std::filesystem::create_directory(Data(root, "intro.wav"));
                     },
                     "WH_Data\\intro.wav",
                     {"not a file: WH_Data/intro.wav", "is a folder, not a file", "in silence"},
                     1});
    // The "fmt " chunk is only four bytes long, and the report must state that length.
    cases.push_back({"a short format",
                     Sound("intro.wav", fixtures::WavBuilder().Chunk("fmt ", {1, 0, 1, 0}).Data(samples).Build()),
                     "WH_Data\\intro.wav",
                     {"is 4 bytes long"},
                     1});

    const std::string video = "WH_Data\\anim.avi";
    // For a missing video, the report must point to Errors.log and say the menu shows the intro
    // picture instead.
    cases.push_back({"video missing",
                     Damaged("anim.avi", Damage::Missing),
                     video,
                     {"the file is missing", "Errors.log", "intro picture"},
                     1});
    cases.push_back({"video empty",
                     Damaged("anim.avi", Damage::Empty),
                     video,
                     {"cannot play it", "ffmpeg -i WH_Data/anim.avi -c:v msvideo1"},
                     1});
    // A truncated video is only a warning: the menu plays the pictures that are there.
    cases.push_back({"video truncated",
                     Damaged("anim.avi", Damage::Truncated),
                     video,
                     {"pictures its header announces: it was cut short", "plays the pictures there are"},
                     0});
    cases.push_back({"video random", Damaged("anim.avi", Damage::Random), video, {"cannot play it"}, 1});
    // UnknownCodec is a plain function with the right signature, so it converts to a Change
    // directly.
    cases.push_back({"a codec without decoder", UnknownCodec, video, {"no decoder", "Errors.log", "-c:v msvideo1"}, 1});

    cases.push_back({"list missing",
                     Damaged("list.txt", Damage::Missing),
                     "WH_Data\\list.txt",
                     {"the file is missing", "empty list", "'Moonweir' in blue at 24 points"},
                     1});
    // An empty list is not an error: 0 records and nothing to start.
    cases.push_back({"list empty",
                     Damaged("list.txt", Damage::Empty),
                     "WH_Data\\list.txt",
                     {"0 records", "holds no entries", "nothing to start"},
                     0});
    cases.push_back({"only captions",
                     Records({fixtures::Caption("One"), fixtures::Caption("Two")}),
                     "WH_Data\\list.txt",
                     {"2 captions", "holds only captions"},
                     0});
    // The nameless first record is skipped with a warning, so 2 records give 1 entry.
    cases.push_back({"an empty Name",
                     Records({checks::Starts("", "alpha.sh"), checks::Starts("Alpha", "alpha.sh")}),
                     "WH_Data\\list.txt",
                     {"record 1 has an empty Name", "skips it", "2 records, 1 entry"},
                     0});
    // A Name of 300 characters keeps 249; the next case, an Info of 1600 characters, keeps 1559.
    cases.push_back({"a Name cut",
                     Records({checks::Starts(std::string(300, 'N'), "alpha.sh")}),
                     "WH_Data\\list.txt",
                     {"the field Name has 300 characters", "keeps the first 249"},
                     0});
    cases.push_back(
        {"an Info cut",
         Records({fixtures::ListRecord{"A", "WH_Data\\bin", "alpha.sh", "N", "R", "", std::string(1600, 'i')}}),
         "WH_Data\\list.txt",
         {"the field Info has 1600 characters", "keeps the first 1559"},
         0});
    // Only the first character of a two-letter StartMode is used, 'C' here.
    cases.push_back({"a StartMode of two letters",
                     Records({checks::Starts("Alpha", "alpha.sh", "CN")}),
                     "WH_Data\\list.txt",
                     {"the field StartMode has 2 characters, not one", "only its first character, 'C'"},
                     0});
    cases.push_back({"a '>' forgotten",
                     [](const std::string& root) {
                         // The list is written raw, without the list writer, so a '>' can be left
                         // out. Record 2's Name then runs into its Folder, every later field
                         // shifts one place, and the file ends inside record 2.
                         return fixtures::WriteTextFile(Data(root, "list.txt"),
                                                        "<Alpha><WH_Data\\bin><alpha.sh><N><R><><Runs>\r\n"
                                                        "<Beta<WH_Data\\bin><beta.sh><N><R><><Runs too>\r\n");
                     },
                     "WH_Data\\list.txt",
                     {"record 2 (Beta<WH_Data\\bin): the field Name holds a line break or a '<'",
                      "the file ends after the field Spare of record 2", "fields never started stay empty"},
                     1});
    cases.push_back(
        {"a program that is missing",
         Records({checks::Starts("Gone", "gone.sh")}),
         "Entries",
         {"Gone  (starts at once, Run button)", "no program of 'WH_Data\\bin\\gone.sh' exists", "starts nothing"},
         1});
    cases.push_back({"a folder that is missing",
                     Records({fixtures::ListRecord{"Far", "No\\Such", "x.sh", "C", "I", "", ""}}),
                     "Entries",
                     {"starts after the menu has closed, Install button", "program's folder",
                      "closes the menu and then starts nothing"},
                     1});
    // Mode 0644 leaves the script without execute permission, and the report must give the chmod
    // that fixes it.
    cases.push_back({"a script not executable",
                     [](const std::string& root) {
                         return checks::WriteScript(root, "plain.sh", "#!/bin/sh\n", 0644) &&
                                Records({checks::Starts("Plain", "plain.sh")})(root);
                     },
                     "Entries",
                     {"plain.sh is not executable", "chmod +x ./WH_Data/bin/plain.sh"},
                     1});
    cases.push_back({"a script without #!",
                     [](const std::string& root) {
                         return checks::WriteScript(root, "bare.sh", "echo hi\n") &&
                                Records({checks::Starts("Bare", "bare.sh")})(root);
                     },
                     "Entries",
                     {"neither a program nor a script with a '#!' line", "#!/bin/sh"},
                     1});
    // A file starting "MZ" counts as a Windows program. This case's PATH folder holds no wine, so
    // starting it is an error.
    cases.push_back({"a Windows program without wine",
                     [](const std::string& root) {
                         return checks::WriteScript(root, "setup.exe", "MZ", 0644) &&
                                Records({checks::Starts("Setup", "setup.exe")})(root);
                     },
                     "Entries",
                     {"(Windows program)", "wine is not installed", "apt-get install wine"},
                     1});
    cases.push_back({"a Windows program with wine",
                     [](const std::string& root) {
                         // An executable stub named wine goes into path-bin, which the test makes
                         // the whole of PATH. The program is found that way, and only a note is
                         // expected, with status 0.
                         std::filesystem::create_directory(root + "/path-bin");
                         return fixtures::WriteTextFile(root + "/path-bin/wine", "#!/bin/sh\n") &&
                                ::chmod((root + "/path-bin/wine").c_str(), 0755) == 0 &&
                                checks::WriteScript(root, "setup.exe", "MZ", 0644) &&
                                Records({checks::Starts("Setup", "setup.exe /S", "C", "I")})(root);
                     },
                     "Entries",
                     {"(Windows program) [/S]", "note: ./WH_Data/bin/setup.exe is a Windows program",
                      "starts it through wine (/", "/path-bin/wine)"},
                     0});
    // Arguments are split at spaces and shown bracketed. Shell characters are flagged but passed
    // on as they stand, so this is a warning only.
    cases.push_back({"shell characters",
                     Records({checks::Starts("Pipe", "alpha.sh $HOME | tee 'log'")}),
                     "Entries",
                     {"[$HOME] [|] [tee] ['log']", "characters a shell would read: | $ '", "as they stand"},
                     0});
    cases.push_back({"an empty Folder",
                     Records({fixtures::ListRecord{"Root", "", "bin\\true", "N", "R", "", ""}}),
                     "Entries",
                     {"command line: \\bin\\true", "the Folder is empty", "from the root folder", "program: /bin/true"},
                     0});

    fixtures::ListFile title;
    title.title = "Odd";
    // "big" reads as no number and gives 0 points. TitleColorR of -1 keeps its low 8 bits, 255.
    // TitleColorB of 300 becomes 300 - 256 = 44.
    title.titleFontSize = "big";
    title.titleColorR = "-1";
    title.titleColorB = "300";
    title.records = {checks::Starts("Alpha", "alpha.sh")};
    cases.push_back({"title numbers",
                     List(title),
                     "Title",
                     {"'Odd', 0 points, colour red 255, green 0, blue 44", "TitleFontSize is 'big', which is no number",
                      "TitleColorB is 300", "low 8 bits: 44", "TitleColorR is -1"},
                     0});
    fixtures::ListFile noSection;
    // Without the section, the title falls back to 'Moonweir' at 24 points in blue.
    noSection.titleSection = false;
    noSection.records = {checks::Starts("Alpha", "alpha.sh")};
    cases.push_back({"no title section",
                     List(noSection),
                     "Title",
                     {"'Moonweir', 24 points, colour red 0, green 0, blue 255", "no [Wrenhollow] section"},
                     0});
    fixtures::ListFile longTitle;
    // A 300-character title keeps its first 249 characters.
    longTitle.title = std::string(300, 'T');
    longTitle.records = {checks::Starts("Alpha", "alpha.sh")};
    cases.push_back(
        {"a title cut", List(longTitle), "Title", {"the Title has 300 characters", "only the first 249"}, 0});

    // remove_all returns how many entries it removed, so 0 means WH_Data was never there and the
    // setup fails. Block matches the heading "WH_Data" only when a space or line break follows it.
    cases.push_back({"no WH_Data",
                     [](const std::string& root) { return std::filesystem::remove_all(root + "/WH_Data") > 0; },
                     "WH_Data",
                     {"there is no folder WH_Data in", "vestibule --check DIR"},
                     1});
    // What is no file where a file should be: named, and read as the menu reads it: not at all.
    for (const std::string& name : fixtures::ContentFileNames()) {
        const std::string heading = "WH_Data\\" + name;
        // A FIFO and /dev/zero are both named by their kind and reported as errors, for every
        // content file name.
        cases.push_back({name + " FIFO", Damaged(name, Damage::Fifo), heading, {"is a FIFO, not a file", "ERROR"}, 1});
        cases.push_back({name + " /dev/zero",
                         Damaged(name, Damage::DevZero),
                         heading,
                         {"is a character device, not a file", "ERROR"},
                         1});
    }
    return cases;
}

// GoogleTest prints a parameter through a PrintTo it can find, so failures show the case name
// instead of the bytes of its std::function member.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ContentCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ContentCheck, TheReportNamesTheFileAndTheProblem)
{
    const CheckCase& c = GetParam();
    fixtures::ScratchDir dir;
    ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
    // The change runs before PATH is narrowed, since only the checker must see the narrowed PATH.
    ASSERT_TRUE(c.change(dir.Path()));
    // $PATH is one folder of the case's own, empty unless the case puts a program there: no wine
    // for the programs of these cases, whatever this machine has.
    fixtures::ScopedEnv path("PATH", dir.Path() + "/path-bin");
    // CheckIn runs both report forms and sets status to -2 if they disagree, so the status check
    // covers both forms.
    const checks::Checked checked = checks::CheckIn(dir.Path());
    EXPECT_EQ(checked.status, c.status) << checked.text;
    const std::string block = checks::Block(checked.text, c.heading);
    // An empty block means no paragraph begins with the heading, and every phrase check below
    // would then fail for that reason alone.
    ASSERT_FALSE(block.empty()) << "no paragraph '" << c.heading << "' in\n" << checked.text;
    for (const std::string& text : c.says)
        EXPECT_NE(block.find(text), std::string::npos) << "'" << text << "' is not in\n" << block;
    // The summary line agrees with the status.
    EXPECT_NE(
        checked.text.find(c.status ? "something the menu does would fail." : "the menu would run without an error."),
        std::string::npos);
}

std::string CaseName(const ::testing::TestParamInfo<CheckCase>& info)
{
    std::string name = info.param.name;
    // Test names may hold only letters, digits and underscores, so "anim.bmp 24-bit" becomes
    // "anim_bmp_24_bit".
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Cases() runs once, when the suite is registered, and each test runs its case's change in a fresh
// scratch folder.
INSTANTIATE_TEST_SUITE_P(BrokenFolders, ContentCheck, ::testing::ValuesIn(Cases()), CaseName);

TEST(ContentCheckBaseline, AGoodFolderPassesWithoutAWarning)
{
    fixtures::ScratchDir dir;
    ASSERT_TRUE(checks::WriteGoodFolder(dir.Path()));
    const checks::Checked checked = checks::CheckIn(dir.Path());
    EXPECT_EQ(checked.status, 0) << checked.text;
    EXPECT_NE(checked.text.find("0 errors, 0 warnings: the menu would run without an error."), std::string::npos)
        << checked.text;
    // Every file of the good folder must have been found and read, not just left without findings.
    for (const char* file : {"anim.bmp", "anim.avi", "intro.bmp", "intro.wav", "main_01.bmp", "Quit.bmp", "Install.bmp",
                             "Run.bmp", "list.txt", "infobck.bmp", "music.wav"})
        EXPECT_NE(checks::Block(checked.text, std::string("WH_Data\\") + file).find("found, read"), std::string::npos)
            << file << " in\n"
            << checked.text;
}

} // namespace
