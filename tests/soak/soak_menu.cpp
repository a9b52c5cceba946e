// The soak driver: the real main window on SDL's offscreen driver, taken through the intro to the
// menu and then driven for a given time by random keys (never Escape), mouse moves and clicks (never
// on Quit), focus losses and gains, and launches of a harmless program (every entry starts /bin/true
// at once). Prints the resident memory at the start, after a warm-up and at the end, and the events
// sent; exits non-zero when
// the menu does not come up, closes early, or does not close on the final Escape.
//   soak_menu <seconds> [random seed]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/MainFrm.h"
#include "app/Vestibule.h"
#include "tests/fixtures/content_folder.h"
#include "tests/fixtures/scratch_dir.h"
#include "toolkit/base/virtual_keys.h"
#include "toolkit/system/program_name.h"
#include "toolkit/window/window_driving.h"
#include "toolkit/window/window_api.h"

namespace {

using Clock = std::chrono::steady_clock;
using toolkit::platform::EventKind;

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        toolkit::window::PumpMessagesFor(5);
    }
    return true;
}

struct Counts {
    long keys = 0, moves = 0, clicks = 0, focusChanges = 0, launches = 0;
    long Total() const { return keys + moves + clicks + focusChanges; }
};

class Driver {
public:
    Driver(HWND hwnd, unsigned seed)
        : m_Hwnd(hwnd)
        , m_Random(seed)
    {}

    void Key(UINT virtualKey)
    {
        toolkit::window::PushKey(m_Hwnd, virtualKey, true);
        toolkit::window::PushKey(m_Hwnd, virtualKey, false);
    }
    void Button(EventKind kind, int x, int y) { toolkit::window::PushMouse(m_Hwnd, kind, CPoint(x, y)); }
    void Move(int x, int y) { toolkit::window::PushMouse(m_Hwnd, EventKind::MouseMove, CPoint(x, y)); }
    void Focus(bool gained) { toolkit::window::PushFocus(m_Hwnd, gained); }

    // One random action.
    void Step(Counts& counts)
    {
        const int what = Pick(0, 99);
        if (what < 40) {
            static const UINT kKeys[] = {VK_UP,   VK_DOWN,  VK_PRIOR, VK_NEXT, VK_HOME, VK_END,
                                         VK_LEFT, VK_RIGHT, VK_SPACE, VK_TAB,  'A',     'B',
                                         'G',     'P',      'Z',      '1',     VK_F1};
            Key(kKeys[Pick(0, static_cast<int>(std::size(kKeys)) - 1)]);
            ++counts.keys;
        } else if (what < 70) {
            Move(Pick(0, 799), Pick(0, 599));
            ++counts.moves;
        } else if (what < 92) {
            int x, y;
            do {
                x = Pick(0, 799);
                y = Pick(0, 599);
            } while (OnQuit(x, y));
            Button(EventKind::ButtonDown, x, y);
            if (Pick(0, 3) == 0)
                Move(Pick(0, 799), Pick(0, 599)); // a press dragged off before release
            else
                Move(x, y);
            int ux = x, uy = y;
            if (Pick(0, 3) == 0) {
                do {
                    ux = Pick(0, 799);
                    uy = Pick(0, 599);
                } while (OnQuit(ux, uy));
            }
            Button(EventKind::ButtonUp, ux, uy);
            ++counts.clicks;
        } else if (what < 97) {
            Focus(false);
            Focus(true);
            counts.focusChanges += 2;
        } else {
            Key(VK_RETURN); // starts the selected entry's /bin/true
            ++counts.launches;
            ++counts.keys;
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    // The Quit button (area 548,363, frames 72 x 40) on an 800 x 600 screen, with a margin.
    static bool OnQuit(int x, int y) { return x >= 80 + 540 && x < 80 + 630 && y >= 60 + 355 && y < 60 + 411; }

    HWND m_Hwnd;
    std::mt19937 m_Random;
};

} // namespace

int main(int argc, char** argv)
{
    toolkit::system::SetProgramName(kProgramName); // as the application object does
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 20240601u;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    toolkit::window::SetScreenSizeOverride(800, 600);

    fixtures::ScratchDir dir;
    fixtures::ContentOptions options;
    for (const char* name : {"Apricot", "Bramble", "Cobalt", "Damson", "Ember", "Fennel", "Garnet"})
        options.records.push_back(
            {name, "/bin", "true", "N", name[0] % 2 ? "R" : "I", "", std::string("About ") + name});
    options.records.insert(options.records.begin() + 3, fixtures::Caption("More"));
    if (!fixtures::WriteContentFolder(dir.Path(), options)) {
        std::fprintf(stderr, "soak: cannot write the content folder\n");
        return 1;
    }
    std::filesystem::current_path(dir.Path());
    setenv("VESTIBULE_REGISTRY", (dir.Path() + "/registry.sqlite").c_str(), 1);

    CWinApp app;
    auto* frame = new CMainFrame;
    HWND hwnd = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);
    frame->SetFocus();
    Driver driver(hwnd, seed);
    if (!PumpUntil([&] { return frame->GetScreen() == tScreen::IntroPicture; }, std::chrono::seconds(20))) {
        std::fprintf(stderr, "soak: the intro video did not end\n");
        return 1;
    }
    driver.Button(EventKind::ButtonDown, 400, 300);
    driver.Button(EventKind::ButtonUp, 400, 300);
    if (!PumpUntil([&] { return frame->GetScreen() == tScreen::Menu; }, std::chrono::seconds(10))) {
        std::fprintf(stderr, "soak: the menu did not come up\n");
        return 1;
    }
    toolkit::window::PumpMessagesFor(500);

    Counts counts;
    const long rssStart = ResidentKiB();
    long rssPeak = rssStart;
    std::printf("soak: menu up, RSS %ld KiB; driving for %d s (seed %u)\n", rssStart, seconds, seed);
    std::fflush(stdout);
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    auto nextReport = start + std::chrono::seconds(60);
    // Allocator caches (and the sanitizer's quarantine of freed blocks) fill during the first part;
    // growth counts from the end of it.
    const auto warmEnd = start + std::chrono::seconds(std::min(60, seconds / 5));
    long rssWarm = -1;
    while (Clock::now() < end) {
        if (rssWarm < 0 && Clock::now() >= warmEnd) {
            rssWarm = ResidentKiB();
            std::printf(
                "soak: warmed up after %lld s, RSS %ld KiB\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
                rssWarm);
        }
        driver.Step(counts);
        toolkit::window::PumpMessagesFor(8);
        if (!IsWindow(hwnd)) {
            std::fprintf(stderr, "soak: the menu closed by itself after %ld events\n", counts.Total());
            return 1;
        }
        if (Clock::now() >= nextReport) {
            const long rss = ResidentKiB();
            rssPeak = std::max(rssPeak, rss);
            std::printf(
                "soak: %3lld s  events %ld  RSS %ld KiB\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
                counts.Total(), rss);
            std::fflush(stdout);
            nextReport += std::chrono::seconds(60);
        }
    }
    toolkit::window::PumpMessagesFor(300);
    const long rssEnd = ResidentKiB();
    rssPeak = std::max(rssPeak, rssEnd);

    // The menu must still be up and close on Escape.
    frame->SetFocus();
    driver.Key(VK_ESCAPE);
    const bool closed = PumpUntil([&] { return !IsWindow(hwnd); }, std::chrono::seconds(5));
    std::printf("soak: events %ld (keys %ld, moves %ld, clicks %ld, focus changes %ld, launches %ld)\n", counts.Total(),
                counts.keys, counts.moves, counts.clicks, counts.focusChanges, counts.launches);
    if (rssWarm < 0)
        rssWarm = rssStart;
    std::printf("soak: RSS start %ld KiB, after warm-up %ld KiB, end %ld KiB, peak %ld KiB, growth %ld KiB\n", rssStart,
                rssWarm, rssEnd, rssPeak, rssEnd - rssWarm);
    if (!closed) {
        std::fprintf(stderr, "soak: Escape did not close the menu\n");
        return 1;
    }
    std::filesystem::current_path("/");
    return 0;
}
