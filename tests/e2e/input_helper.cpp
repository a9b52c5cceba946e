// A test helper loaded into the running program (LD_PRELOAD) that plays a game controller and a
// touch screen for the end-to-end tests, where Xvfb has neither and the machine no /dev/uinput: it
// plugs in an SDL virtual joystick and puts finger events into SDL's queue, as a real device's
// driver would. It takes one command per line from the FIFO named by INPUT_HELPER_FIFO and appends
// "done <command>" (or "failed <command>") to the file named by INPUT_HELPER_LOG once it is carried
// out:
//   size W H            the window's size in pixels, for the finger positions
//   plug                plugs in a plain joystick of 8 buttons, 2 axes and a hat, vendor 0x1209,
//                       product 0x0001 (GUID ff000000091200000100000000007600): SDL knows no
//                       mapping for it, SDL_GAMECONTROLLERCONFIG must give one; done once the
//                       program has opened it as a controller
//   button N 1|0        presses or lets go of button N
//   hat V               sets the hat (0 centred, 1 up, 4 down)
//   axis N V            sets axis N to V (-32768 to 32767)
//                       (each of these three is done once the program has read the change: a
//                       program busy on a loaded machine reads its controllers late, and a press
//                       set and let go between two of its reads would never have reached it)
//   unplug              unplugs it
//   hold MS             keeps things as they are for MS milliseconds: a button held as long as a
//                       person holds it (a controller is read at its own pace, and a press let go
//                       before it is read again would never have happened)
//   tap X Y             a finger down and up at a pixel of the window
//   swipe X Y1 Y2 N MS  a finger down at (X, Y1), moved to (X, Y2) in N steps MS milliseconds
//                       apart, and lifted
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

SDL_Joystick* g_Pad = nullptr;
SDL_JoystickID g_PadId = -1;
int g_Width = 0;
int g_Height = 0;

// How many changes of a joystick's state the program has read: SDL reports each as an event
// while the program's own thread updates its joysticks.
std::atomic<unsigned> g_ChangesRead{0};

int CountChange(void*, SDL_Event* e)
{
    if (e->type == SDL_JOYBUTTONDOWN || e->type == SDL_JOYBUTTONUP || e->type == SDL_JOYHATMOTION ||
        e->type == SDL_JOYAXISMOTION)
        ++g_ChangesRead;
    return 0;
}

// Sets a state of the joystick by `set` and waits, at most 10 s, until the program has read it.
template <typename Set>
bool SetAndWaitUntilRead(Set set)
{
    const unsigned before = g_ChangesRead.load();
    if (!g_Pad || !set())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_ChangesRead.load() == before) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The program starts SDL's joystick subsystem with its display; commands may come earlier.
bool WaitForSdl(Uint32 what)
{
    for (int i = 0; i < 200; ++i) {
        if (SDL_WasInit(what) == what)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool Plug()
{
    if (!WaitForSdl(SDL_INIT_JOYSTICK))
        return false;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.nhats = 1;
    desc.vendor_id = 0x1209;
    desc.product_id = 0x0001;
    desc.name = "E2E pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return false;
    static const bool watching = (SDL_AddEventWatch(CountChange, nullptr), true);
    (void)watching;
    g_Pad = SDL_JoystickOpen(index);
    g_PadId = g_Pad ? SDL_JoystickInstanceID(g_Pad) : -1;
    if (!g_Pad)
        return false;
    // Done once the program has opened it as a controller: a press before that would be lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!SDL_GameControllerFromInstanceID(g_PadId)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool Unplug()
{
    if (!g_Pad)
        return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == g_PadId)
            SDL_JoystickDetachVirtual(i);
    SDL_JoystickClose(g_Pad);
    g_Pad = nullptr;
    return true;
}

bool PushFinger(Uint32 type, int x, int y)
{
    if (g_Width <= 0 || g_Height <= 0 || !WaitForSdl(SDL_INIT_EVENTS))
        return false;
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.touchId = 0xE2E;
    e.tfinger.fingerId = 1;
    e.tfinger.x = (static_cast<float>(x) + 0.5f) / static_cast<float>(g_Width);
    e.tfinger.y = (static_cast<float>(y) + 0.5f) / static_cast<float>(g_Height);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    e.tfinger.windowID = 0; // the window with the keyboard focus: the program's one window
    return SDL_PushEvent(&e) == 1;
}

bool Run(const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "size")
        return static_cast<bool>(in >> g_Width >> g_Height);
    if (command == "plug")
        return Plug();
    if (command == "unplug")
        return Unplug();
    if (command == "hold") {
        int ms = 0;
        if (!(in >> ms))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    if (command == "button") {
        int button = 0, down = 0;
        return (in >> button >> down) &&
               SetAndWaitUntilRead([&] { return SDL_JoystickSetVirtualButton(g_Pad, button, down ? 1 : 0) == 0; });
    }
    if (command == "hat") {
        int value = 0;
        return (in >> value) &&
               SetAndWaitUntilRead([&] { return SDL_JoystickSetVirtualHat(g_Pad, 0, static_cast<Uint8>(value)) == 0; });
    }
    if (command == "axis") {
        int axis = 0, value = 0;
        return (in >> axis >> value) && SetAndWaitUntilRead([&] {
                   return SDL_JoystickSetVirtualAxis(g_Pad, axis, static_cast<Sint16>(value)) == 0;
               });
    }
    if (command == "tap") {
        int x = 0, y = 0;
        return (in >> x >> y) && PushFinger(SDL_FINGERDOWN, x, y) && PushFinger(SDL_FINGERUP, x, y);
    }
    if (command == "swipe") {
        int x = 0, y1 = 0, y2 = 0, steps = 0, ms = 0;
        if (!(in >> x >> y1 >> y2 >> steps >> ms) || steps < 1 || !PushFinger(SDL_FINGERDOWN, x, y1))
            return false;
        for (int i = 1; i <= steps; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (!PushFinger(SDL_FINGERMOTION, x, y1 + (y2 - y1) * i / steps))
                return false;
        }
        return PushFinger(SDL_FINGERUP, x, y2);
    }
    return false;
}

void Serve(std::string fifo, std::string log)
{
    std::ifstream commands(fifo);
    std::string line;
    while (std::getline(commands, line)) {
        if (line.empty())
            continue;
        const bool ok = Run(line);
        std::ofstream(log, std::ios::app) << (ok ? "done " : "failed ") << line << std::endl;
    }
}

__attribute__((constructor)) void StartHelper()
{
    const char* fifo = std::getenv("INPUT_HELPER_FIFO");
    const char* log = std::getenv("INPUT_HELPER_LOG");
    if (!fifo || !log)
        return;
    // Programs the program starts do not get the helper.
    unsetenv("LD_PRELOAD");
    std::thread(Serve, std::string(fifo), std::string(log)).detach();
}

} // namespace
