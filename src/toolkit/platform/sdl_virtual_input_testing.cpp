// The test hooks for game controllers and touch on SDL: virtual joysticks and queued finger events.
#include <SDL.h>

#include "toolkit/platform/sdl_game_controllers.h"
#include "toolkit/platform/virtual_input_testing.h"

namespace toolkit::platform {

namespace {

SDL_Joystick* Joystick(void* p) { return static_cast<SDL_Joystick*>(p); }

int SdlButton(PadButton button)
{
    switch (button) {
    case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadButton::None: break;
    }
    return -1;
}

} // namespace

VirtualPad::VirtualPad()
{
    // SDL gives a virtual joystick of the game controller type its standard mapping: each button
    // at the index of the controller button it is.
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    // A test's loop may never have waited, when the display starts the controllers.
    if (!StartGameControllers())
        return;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return;
    m_Joystick = SDL_JoystickOpen(index);
    m_Instance = m_Joystick ? SDL_JoystickInstanceID(Joystick(m_Joystick)) : -1;
}

VirtualPad::~VirtualPad() { Unplug(); }

void VirtualPad::SetButton(PadButton button, bool down)
{
    const int b = SdlButton(button);
    if (m_Joystick && b >= 0)
        SDL_JoystickSetVirtualButton(Joystick(m_Joystick), b, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::SetStickY(int y)
{
    if (m_Joystick)
        SDL_JoystickSetVirtualAxis(Joystick(m_Joystick), SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
}

void VirtualPad::Unplug()
{
    if (!m_Joystick)
        return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == m_Instance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    SDL_JoystickClose(Joystick(m_Joystick));
    m_Joystick = nullptr;
}

void PushFinger(NativeWindow window, EventKind kind, CPoint point, std::uint32_t timeMs, std::int64_t finger)
{
    SDL_Window* w = SDL_GetWindowFromID(window);
    int width = 0, height = 0;
    if (w)
        SDL_GetWindowSize(w, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    SDL_Event e;
    SDL_zero(e);
    e.type = kind == EventKind::TouchDown ? SDL_FINGERDOWN
             : kind == EventKind::TouchUp ? SDL_FINGERUP
                                          : SDL_FINGERMOTION;
    e.tfinger.timestamp = timeMs;
    e.tfinger.touchId = 0x7E57; // a device SDL does not know: events made by a program
    e.tfinger.fingerId = finger;
    // The middle of the pixel, as a fraction of the window's size.
    e.tfinger.x = (static_cast<float>(point.x) + 0.5f) / static_cast<float>(width);
    e.tfinger.y = (static_cast<float>(point.y) + 0.5f) / static_cast<float>(height);
    e.tfinger.pressure = kind == EventKind::TouchUp ? 0.0f : 1.0f;
    e.tfinger.windowID = window;
    // Added as it is: SDL_PushEvent would stamp it with the time now.
    SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
}

} // namespace toolkit::platform
