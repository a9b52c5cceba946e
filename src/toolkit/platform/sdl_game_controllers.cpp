// Game controllers through SDL: opened on plug, closed on unplug, their buttons and left stick as
// the display's events.
#include "toolkit/platform/sdl_game_controllers.h"

#include <map>

namespace toolkit::platform {

namespace {

// While a controller is open it is read 100 times a second: a press is seen within 10 ms, far
// below what a person notices, and a wait costs next to nothing. Without one, a plug is looked
// for once a second.
constexpr int kOpenPollMs = 10;
constexpr int kPlugPollMs = 1000;

bool g_Tried = false;
bool g_Started = false;
// The open controllers by SDL's instance id, which stays the same while it is plugged in.
std::map<SDL_JoystickID, SDL_GameController*> g_Open;

PadButton PadButtonFromSdl(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    default: return PadButton::None;
    }
}

void Open(int deviceIndex)
{
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || g_Open.count(id) != 0)
        return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        g_Open[id] = controller;
}

} // namespace

bool StartGameControllers()
{
    if (g_Tried)
        return g_Started;
    g_Tried = true;
    // Read at the display's pace (see the header).
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // SDL would drop presses while none of its windows has the keyboard focus; the window system
    // decides that itself, from the focus it keeps (the same for every display).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Controllers already plugged in are announced as plugged in now.
    g_Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return g_Started;
}

void StopGameControllers()
{
    for (auto& [id, controller] : g_Open)
        SDL_GameControllerClose(controller);
    g_Open.clear();
    if (g_Started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_Started = false;
    g_Tried = false;
}

void PollGameControllers()
{
    if (g_Started)
        SDL_GameControllerUpdate();
}

int GameControllerPollPeriod() { return g_Open.empty() ? kPlugPollMs : kOpenPollMs; }

bool TranslateGameControllerEvent(const SDL_Event& e, Event* out)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which); // a device index here
        out->kind = EventKind::None;
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto it = g_Open.find(e.cdevice.which); // an instance id here
        if (it != g_Open.end()) {
            SDL_GameControllerClose(it->second);
            g_Open.erase(it);
        }
        out->kind = EventKind::PadRemoved;
        out->controller = e.cdevice.which;
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        out->padButton = PadButtonFromSdl(e.cbutton.button);
        out->kind = out->padButton == PadButton::None    ? EventKind::None
                    : e.type == SDL_CONTROLLERBUTTONDOWN ? EventKind::PadDown
                                                         : EventKind::PadUp;
        out->controller = e.cbutton.which;
        return true;
    case SDL_CONTROLLERAXISMOTION:
        out->kind = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? EventKind::PadStick : EventKind::None;
        out->controller = e.caxis.which;
        out->stickY = e.caxis.value;
        return true;
    default: return false;
    }
}

} // namespace toolkit::platform
