// The video control's window class and procedure, MCIWndCreate and the direct device commands.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/gdi/cdc.h"
#include "toolkit/media/mciwnd.h"
#include "toolkit/media/video_module.h"
#include "toolkit/system/diag.h"
#include "toolkit/system/path.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_dcs.h"

namespace {

using toolkit::media::OpenedVideo;
using toolkit::media::PlayingVideo;
using toolkit::media::VideoModule;

// The player thread's wake-ups of the control (private to it).
constexpr UINT kPictureDueMessage = WM_USER + 0x3F0;
constexpr UINT kPlayedToEndMessage = WM_USER + 0x3F1;
// The size of a control whose file could not be opened, until its parent moves it.
constexpr int kEmptyWidth = 160;
constexpr int kEmptyHeight = 120;

// What one control window holds. Lives from MCIWndCreate until the window's last message.
struct VideoControl {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    DWORD style = 0;
    MCIDEVICEID device = 0; // nonzero while a file is open
    // The video module, held while a file is open: it goes after the file and the player.
    std::shared_ptr<const VideoModule> module;
    std::unique_ptr<OpenedVideo> file; // until the first play hands it to the player
    std::unique_ptr<PlayingVideo> player;
    LONG mode = MCI_MODE_NOT_READY;
    MCIERROR error = 0;
    std::string errorText;
    HPALETTE palette = nullptr;
    int videoWidth = 0;
    int videoHeight = 0;
    std::vector<std::uint32_t> scratch; // the picture being painted
};

// Window thread only.
std::map<HWND, std::unique_ptr<VideoControl>>& Controls()
{
    static auto* controls = new std::map<HWND, std::unique_ptr<VideoControl>>;
    return *controls;
}

std::map<MCIDEVICEID, VideoControl*>& Devices()
{
    static auto* devices = new std::map<MCIDEVICEID, VideoControl*>;
    return *devices;
}

MCIDEVICEID NextDeviceId()
{
    static MCIDEVICEID next = 1;
    return next++;
}

VideoControl* ControlOf(HWND hwnd)
{
    auto& controls = Controls();
    const auto it = controls.find(hwnd);
    return it == controls.end() ? nullptr : it->second.get();
}

// Tells the parent of a new mode, at once. The parent may destroy the control meanwhile: callers
// touch nothing of the control after this.
void NotifyModeNow(VideoControl& control, LONG mode)
{
    control.mode = mode;
    if ((control.style & MCIWNDF_NOTIFYMODE) && control.parent)
        SendMessage(control.parent, MCIWNDM_NOTIFYMODE, reinterpret_cast<WPARAM>(control.hwnd), mode);
}

// Records an error and reports it through the control's own window: a subclassing object may take the
// notice; otherwise the control's own handling writes it to the debug output. Unless the style says
// MCIWNDF_NOERRORDLG; with MCIWNDF_NOTIFYERROR the parent is told too. Never a box to dismiss.
void ReportError(VideoControl& control, MCIERROR error, const std::string& text)
{
    control.error = error;
    control.errorText = text;
    HWND hwnd = control.hwnd;
    HWND parent = control.parent;
    const DWORD style = control.style;
    if (!(style & MCIWNDF_NOERRORDLG))
        SendMessage(hwnd, MCIWNDM_NOTIFYERROR, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(error));
    if ((style & MCIWNDF_NOTIFYERROR) && parent && IsWindow(hwnd))
        SendMessage(parent, MCIWNDM_NOTIFYERROR, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(error));
}

MCIERROR CloseDevice(VideoControl& control)
{
    if (control.device == 0)
        return MCIERR_INVALID_DEVICE_ID;
    Devices().erase(control.device);
    control.device = 0;
    control.player.reset(); // stops and joins the player thread, closes the sound
    control.file.reset();
    control.module.reset(); // the last control to let go unloads the module
    control.mode = MCI_MODE_NOT_READY;
    return 0;
}

MCIERROR Play(VideoControl& control)
{
    if (control.device == 0) {
        const MCIERROR error = control.error ? control.error : MCIERR_DEVICE_NOT_READY;
        const std::string text = control.errorText.empty() ? "no video is open" : control.errorText;
        HWND hwnd = control.hwnd;
        HWND parent = control.parent;
        const bool notify = (control.style & MCIWNDF_NOTIFYMODE) != 0;
        ReportError(control, error, text);
        // Nothing will play: the stopped mode follows at once, but only after this command has
        // returned, so that the caller's own sequence is complete when it comes.
        if (notify && parent && IsWindow(hwnd))
            PostMessage(parent, MCIWNDM_NOTIFYMODE, reinterpret_cast<WPARAM>(hwnd), MCI_MODE_STOP);
        return error;
    }
    if (control.player && control.player->IsPlaying())
        return 0;
    if (!control.player) {
        // The player's thread only posts: the control's own thread takes the picture and the end.
        const HWND hwnd = control.hwnd;
        control.player = control.file->Play([hwnd] { PostMessage(hwnd, kPictureDueMessage, 0, 0); },
                                            [hwnd] { PostMessage(hwnd, kPlayedToEndMessage, 0, 0); });
        control.file.reset();
        if (!control.player)
            return MCIERR_DEVICE_NOT_READY;
        RECT client{};
        GetClientRect(control.hwnd, &client);
        if (!(control.style & MCIWNDF_NOAUTOSIZEMOVIE))
            control.player->SetTargetSize(client.right, client.bottom);
    }
    if (!control.player->Start()) {
        // Played to its end already: the position is the end, so play stops at once.
        if ((control.style & MCIWNDF_NOTIFYMODE) && control.parent)
            PostMessage(control.parent, MCIWNDM_NOTIFYMODE, reinterpret_cast<WPARAM>(control.hwnd), MCI_MODE_STOP);
        return 0;
    }
    NotifyModeNow(control, MCI_MODE_PLAY);
    return 0;
}

// Draws the picture due now over the client area (scaled to it unless the style keeps the picture's
// own size), black where there is no picture.
void Paint(VideoControl& control)
{
    PAINTSTRUCT ps;
    CDC* dc = BeginPaint(control.hwnd, &ps);
    toolkit::gdi::Surface* surface = dc ? dc->Target() : nullptr;
    if (surface) {
        RECT client{};
        GetClientRect(control.hwnd, &client);
        int width = client.right;
        int height = client.bottom;
        if ((control.style & MCIWNDF_NOAUTOSIZEMOVIE) && control.player) {
            width = std::min(width, control.player->Width());
            height = std::min(height, control.player->Height());
        }
        const bool havePicture = control.player && control.player->CopyCurrentPicture(width, height, control.scratch);
        const CPoint offset = dc->TargetOffset();
        const toolkit::gdi::Region clip = dc->EffectiveClip();
        for (const CRect& r : clip.Rects()) {
            for (int y = r.top; y < r.bottom; ++y) {
                std::uint32_t* row = surface->Row(y);
                const int py = y - offset.y;
                for (int x = r.left; x < r.right; ++x) {
                    const int px = x - offset.x;
                    const bool inside = havePicture && px >= 0 && py >= 0 && px < width && py < height;
                    row[x] = inside ? control.scratch[static_cast<size_t>(py) * static_cast<size_t>(width) +
                                                      static_cast<size_t>(px)]
                                    : 0;
                }
            }
            dc->MarkChanged(r);
        }
    }
    EndPaint(control.hwnd, &ps);
}

LRESULT CopyErrorText(const VideoControl& control, WPARAM size, LPARAM buffer)
{
    if (buffer && size > 0) {
        auto* text = reinterpret_cast<char*>(buffer);
        const size_t n = std::min(control.errorText.size(), static_cast<size_t>(size) - 1);
        std::memcpy(text, control.errorText.data(), n);
        text[n] = '\0';
    }
    return static_cast<LRESULT>(control.error);
}

LRESULT VideoControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    VideoControl* control = ControlOf(hwnd);
    if (!control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: return 1; // the paint covers the whole client area
    case WM_PAINT:
        if (control->player && !(control->style & MCIWNDF_NOAUTOSIZEMOVIE)) {
            RECT client{};
            GetClientRect(hwnd, &client);
            control->player->SetTargetSize(client.right, client.bottom);
        }
        Paint(*control);
        return 0;
    case kPictureDueMessage: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case kPlayedToEndMessage: {
        if (!control->player)
            return 0; // closed meanwhile
        const std::string error = control->player->PlayError();
        control->player->Stop(); // the thread has ended: this only joins it and closes the sound
        UpdateWindow(hwnd);      // the last picture is on the screen before the parent hears of the end
        if (!error.empty()) {
            ReportError(*control, MCIERR_FILE_READ, error);
            control = ControlOf(hwnd);
            if (!control)
                return 0;
        }
        NotifyModeNow(*control, MCI_MODE_STOP);
        return 0;
    }
    case MCIWNDM_NOTIFYERROR:
        // The control's own report of an error: the debug output, never a box that waits for the user.
        TRACE("Video error %u: %s\n", static_cast<unsigned>(lParam), control->errorText.c_str());
        return 0;
    case MCIWNDM_GETDEVICEID: return static_cast<LRESULT>(control->device);
    case MCIWNDM_GETMODE: return control->mode;
    case MCIWNDM_GETERROR: return CopyErrorText(*control, wParam, lParam);
    case MCIWNDM_SETPALETTE:
        // The display is true colour: the palette is kept but maps nothing.
        control->palette = reinterpret_cast<HPALETTE>(wParam);
        return 0;
    case MCI_PLAY: return static_cast<LRESULT>(Play(*control));
    case MCI_STOP:
        if (control->player && control->player->IsPlaying()) {
            control->player->Stop();
            NotifyModeNow(*control, MCI_MODE_STOP);
        }
        return 0;
    case MCI_CLOSE: CloseDevice(*control); return 0;
    case WM_DESTROY: CloseDevice(*control); return 0;
    case WM_NCDESTROY:
        CloseDevice(*control);
        Controls().erase(hwnd);
        return 0;
    default:
        // No menu and no play bar: presses and keys do nothing here.
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

bool EnsureClass()
{
    static const bool registered = RegisterWindowClass(MCIWND_WINDOW_CLASS, &VideoControlProc) != FALSE;
    return registered;
}

} // namespace

HWND MCIWndCreate(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file)
{
    if (!EnsureClass())
        return nullptr;
    auto control = std::make_unique<VideoControl>();
    control->style = style & 0xFFFF;
    if (file && *file) {
        const std::string path = toolkit::system::ToPosixPath(file);
        std::string error;
        // FFmpeg is loaded only now, with the module; without one the video can't play.
        control->module = toolkit::media::AcquireVideoModule(error);
        if (control->module)
            control->file = control->module->open(path, error);
        if (!control->module) {
            control->error = MCIERR_DEVICE_NOT_READY;
            control->errorText = error;
        } else if (control->file) {
            control->videoWidth = control->file->Width();
            control->videoHeight = control->file->Height();
        } else {
            control->error = ::access(path.c_str(), F_OK) == 0 ? MCIERR_INVALID_FILE : MCIERR_FILE_NOT_FOUND;
            control->errorText = error;
            control->module.reset();
        }
    }
    // The platform's control is a visible child of its parent unless window styles say otherwise.
    DWORD windowStyle = style & 0xFFFF0000u;
    if (windowStyle == 0)
        windowStyle = parent ? (WS_CHILD | WS_VISIBLE) : WS_VISIBLE;
    const int width = control->file ? control->videoWidth : kEmptyWidth;
    const int height = control->file ? control->videoHeight : kEmptyHeight;
    HWND hwnd = CreateWindowEx(0, MCIWND_WINDOW_CLASS, file ? file : "", windowStyle, 0, 0, width, height, parent,
                               nullptr, instance, nullptr);
    if (!hwnd)
        return nullptr;
    control->hwnd = hwnd;
    control->parent = GetParent(hwnd);
    if (control->file) {
        control->device = NextDeviceId();
        control->mode = MCI_MODE_STOP;
        Devices()[control->device] = control.get();
    }
    Controls()[hwnd] = std::move(control);
    InvalidateRect(hwnd, nullptr, FALSE);
    return hwnd;
}

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param)
{
    const auto it = Devices().find(device);
    if (it == Devices().end())
        return MCIERR_INVALID_DEVICE_ID;
    VideoControl& control = *it->second;
    switch (message) {
    case MCI_CLOSE: return CloseDevice(control);
    case MCI_STOP:
        if (control.player && control.player->IsPlaying()) {
            control.player->Stop();
            control.mode = MCI_MODE_STOP;
        }
        return 0;
    default: return MCIERR_UNSUPPORTED_FUNCTION;
    }
}
