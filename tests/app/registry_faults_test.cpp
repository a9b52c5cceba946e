// The registry database in a bad way: it cannot be created, it is damaged, it cannot be written, or
// another process holds it locked. The program still comes up and reaches the menu; with no stored
// date the intro video plays on every start; the file is never changed by the program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "support/tRegistry.h"
#include "tests/app/screens_harness.h"
#include "tests/fixtures/content_folder.h"
#include "tests/fixtures/diag_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/wav_writer.h"

namespace {

using screens::Clock;
using screens::InFolder;
using screens::PumpUntil;
using screens::PushClick;
using screens::PushKey;
using screens::ScreenSizeOverride;

// One start of the program: the screen it starts on; it then goes to the menu and closes on Escape.
tScreen StartOnce()
{
    CWinApp app;
    auto* frame = new CMainFrame;
    HWND hwnd = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);
    frame->SetFocus();
    const tScreen first = frame->GetScreen();
    if (first == tScreen::IntroVideo) {
        EXPECT_TRUE(PumpUntil([&] { return frame->GetScreen() == tScreen::IntroPicture; }))
            << "the video screen never ended";
    }
    PushClick(hwnd, 400, 300);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetScreen() == tScreen::Menu; })) << "the menu did not come up";
    PushKey(hwnd, VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }, std::chrono::milliseconds(5000)));
    return first;
}

std::string Bytes(const std::string& path)
{
    const fixtures::Bytes b = fixtures::ReadFile(path);
    return std::string(b.begin(), b.end());
}

// Keeps writes from growing any file of this process while it lives (a full disk, even for root,
// whom file permissions do not stop).
class NoRoomToWrite {
public:
    NoRoomToWrite()
    {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        m_OldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_Old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomToWrite()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old{};
    sighandler_t m_OldHandler;
};

TEST(RegistryFaults, AHealthyRegistryPlaysTheVideoOncePerDay)
{
    ScreenSizeOverride screen(800, 600);
    fixtures::ScratchDir dir;
    ASSERT_TRUE(fixtures::WriteContentFolder(dir.Path()));
    InFolder inFolder(dir.Path());
    EXPECT_EQ(StartOnce(), tScreen::IntroVideo);
    EXPECT_EQ(StartOnce(), tScreen::IntroPicture);
}

struct BadPlace {
    const char* what;
    // Makes the registry file (or what stands in its place) below the folder; its path.
    std::function<std::string(const fixtures::ScratchDir&)> make;
};

TEST(RegistryFaults, AnUnusableRegistryPlaysTheVideoOnEveryStartAndIsLeftAlone)
{
    ScreenSizeOverride screen(800, 600);
    const std::vector<BadPlace> places = {
        {"a file where its folder must be",
         [](const fixtures::ScratchDir& d) {
             fixtures::WriteFile(d / "plainfile", {'x'});
             return d / "plainfile/vestibule/registry.sqlite";
         }},
        {"random bytes",
         [](const fixtures::ScratchDir& d) {
             fixtures::Bytes noise(8192);
             for (std::size_t i = 0; i < noise.size(); ++i)
                 noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
             fixtures::WriteFile(d / "registry.sqlite", noise);
             return d / "registry.sqlite";
         }},
        {"a database header cut short",
         [](const fixtures::ScratchDir& d) {
             std::string header("SQLite format 3", 16);
             header += std::string(100, '\xff');
             fixtures::WriteFile(d / "registry.sqlite", fixtures::Bytes(header.begin(), header.end()));
             return d / "registry.sqlite";
         }},
    };
    for (const BadPlace& place : places) {
        SCOPED_TRACE(place.what);
        fixtures::ScratchDir dir;
        ASSERT_TRUE(fixtures::WriteContentFolder(dir.Path()));
        const std::string registry = place.make(dir);
        const bool exists = std::filesystem::exists(registry);
        const std::string before = exists ? Bytes(registry) : "";
        InFolder inFolder(dir.Path(), registry);
        EXPECT_EQ(StartOnce(), tScreen::IntroVideo);
        EXPECT_EQ(StartOnce(), tScreen::IntroVideo);
        EXPECT_EQ(std::filesystem::exists(registry), exists);
        if (exists) {
            EXPECT_EQ(Bytes(registry), before) << "the program changed the file";
        }
    }
}

TEST(RegistryFaults, WithNoRoomToWriteTheVideoPlaysOnEveryStartAndTheFileIsUnchanged)
{
    ScreenSizeOverride screen(800, 600);
    fixtures::ScratchDir dir;
    ASSERT_TRUE(fixtures::WriteContentFolder(dir.Path()));
    InFolder inFolder(dir.Path());
    // A registry that already holds a date, but not today's.
    {
        tRegistry key;
        key.SetMainKeyName(kIntroKeyName);
        ASSERT_TRUE(key.WriteDword(kIntroDayValue, 1));
        ASSERT_TRUE(key.WriteDword(kIntroMonthValue, 1));
        ASSERT_TRUE(key.WriteDword(kIntroYearValue, 1999));
    }
    const std::string registry = dir / "registry.sqlite";
    const std::string before = Bytes(registry);
    {
        NoRoomToWrite full;
        EXPECT_EQ(StartOnce(), tScreen::IntroVideo);
        EXPECT_EQ(StartOnce(), tScreen::IntroVideo);
    }
    EXPECT_EQ(Bytes(registry), before);
    tRegistry key;
    key.SetMainKeyName(kIntroKeyName);
    DWORD year = 0;
    EXPECT_TRUE(key.ReadDword(kIntroYearValue, &year));
    EXPECT_EQ(year, 1999u);
}

TEST(RegistryFaults, ALockHeldByAnotherConnectionDoesNotStopTheProgramNorLoseTheValues)
{
    ScreenSizeOverride screen(800, 600);
    fixtures::ScratchDir dir;
    ASSERT_TRUE(fixtures::WriteContentFolder(dir.Path()));
    InFolder inFolder(dir.Path());
    ASSERT_EQ(StartOnce(), tScreen::IntroVideo); // stores today's date
    const std::string registry = dir / "registry.sqlite";

    // Another holder of the database (SQLite's locks are per connection, so a second connection of
    // this process blocks the program's the way another process would).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(registry.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string before = Bytes(registry);
    const auto start = Clock::now();
    EXPECT_EQ(StartOnce(), tScreen::IntroVideo); // the date cannot be read: counts as no video yet today
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::printf("[          ] a start against a locked registry took %lld ms\n",
                static_cast<long long>(waited.count()));
    EXPECT_EQ(Bytes(registry), before);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the lock is gone the stored date is there, and the database is whole.
    EXPECT_EQ(StartOnce(), tScreen::IntroPicture);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(registry.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

} // namespace
