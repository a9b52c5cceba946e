// A complete, tiny content folder WH_Data for tests of the main window's screens: 640 x 480 8-bit
// pictures of known colours (each framed by a border of another colour, so a shifted picture shows),
// button strips whose three frames have known colours, short WAVs of counting samples, a tiny AVI, a
// list.txt of the test's choosing, and a start script that records every start it gets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/list_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/wav_writer.h"

namespace fixtures {

// The colours the screens' content folder is made of.
namespace screen_content {
// Screen pictures: a border 4 pixels wide in one colour, the rest in another.
inline constexpr int kBorderWidth = 4;
inline constexpr BmpColor kAnimBorder{10, 200, 30};
inline constexpr BmpColor kAnimFill{0, 120, 0};
inline constexpr BmpColor kIntroBorder{220, 40, 220};
inline constexpr BmpColor kIntroFill{120, 0, 120};
inline constexpr BmpColor kMainBorder{30, 90, 160};
inline constexpr BmpColor kMainFill{235, 235, 200};
inline constexpr BmpColor kInfoFill{250, 250, 250};
// Button strips: three frames of kButtonWidth x kButtonHeight (normal, hover, pressed).
inline constexpr int kButtonWidth = 60;
inline constexpr int kButtonHeight = 24;
inline constexpr BmpColor kQuitFrames[3] = {{0, 200, 200}, {0, 150, 150}, {0, 100, 100}};
inline constexpr BmpColor kInstallFrames[3] = {{255, 140, 0}, {200, 110, 0}, {150, 80, 0}};
inline constexpr BmpColor kRunFrames[3] = {{0, 0, 140}, {0, 0, 110}, {0, 0, 80}};
// The sounds: 16-bit mono 8 kHz counting samples, the intro and the music from different values.
inline constexpr int kSoundRate = 8000;
inline constexpr std::uint16_t kIntroFirstSample = 0x0100;
inline constexpr std::uint16_t kMusicFirstSample = 0x5000;
} // namespace screen_content

struct ScreenContentSpec {
    // list.txt; not written when unset.
    std::optional<ListFile> list = ListFile{};
    // anim.avi: a tiny playable video; `videoBytes` replaces it with other bytes, `writeVideo` false
    // leaves it out.
    bool writeVideo = true;
    std::optional<std::string> videoBytes;
    int videoFrames = 3; // at 10 per second
    std::size_t introFrames = 2400; // 0.3 s
    std::size_t musicFrames = 4000; // 0.5 s
};

// An entry that starts the content folder's start script "WH_Data\bin\start.sh" with `tag` as its
// argument, at once or after the menu has closed ("C"); its Button field is `button`.
ListRecord StartEntry(const std::string& name, const std::string& tag, const std::string& startMode = "N",
                      const std::string& button = "I", const std::string& info = "");

// The folder lives (in a fresh temporary folder) as long as the object.
class ScreenContent {
public:
    explicit ScreenContent(const ScreenContentSpec& spec = {});
    ScreenContent(const ScreenContent&) = delete;
    ScreenContent& operator=(const ScreenContent&) = delete;

    // The folder that holds WH_Data (the menu's current directory).
    const std::string& Root() const { return m_Dir.Path(); }
    // Every file was written.
    bool Ok() const { return m_Ok; }
    std::string Path(const std::string& relative) const { return m_Dir / relative; }

    // Every start the start script recorded so far: its arguments, then its current directory.
    struct Start {
        std::string arguments;
        std::string directory;
    };
    std::vector<Start> Starts() const;

    // The samples of intro.wav and music.wav as they reach the output.
    static Bytes IntroSamples(std::size_t frames = ScreenContentSpec{}.introFrames);
    static Bytes MusicSamples(std::size_t frames = ScreenContentSpec{}.musicFrames);

private:
    ScratchDir m_Dir;
    bool m_Ok = false;
};

// Makes a folder the current directory for as long as it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& path);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::string m_Old;
};

} // namespace fixtures
