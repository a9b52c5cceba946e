// The platform's sets of message box buttons: which, in what order, and what Escape answers.
#include "toolkit/system/message_box_buttons.h"

#include "toolkit/system/diag.h"

namespace toolkit::system {

std::optional<MessageBoxButtons> ButtonsFor(UINT type)
{
    const MessageBoxButton ok{IDOK, "OK"};
    const MessageBoxButton cancel{IDCANCEL, "Cancel"};
    MessageBoxButtons set;
    switch (type & MB_TYPEMASK) {
    case MB_OK: set = {{ok}, 0, IDOK, IDOK}; break;
    case MB_OKCANCEL: set = {{ok, cancel}, 0, IDCANCEL, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE:
        set = {{{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}, 0, 0, IDABORT};
        break;
    case MB_YESNOCANCEL: set = {{{IDYES, "&Yes"}, {IDNO, "&No"}, cancel}, 0, IDCANCEL, IDCANCEL}; break;
    case MB_YESNO: set = {{{IDYES, "&Yes"}, {IDNO, "&No"}}, 0, 0, IDNO}; break;
    case MB_RETRYCANCEL: set = {{{IDRETRY, "&Retry"}, cancel}, 0, IDCANCEL, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE:
        set = {{cancel, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}}, 0, IDCANCEL, IDCANCEL};
        break;
    default: return std::nullopt;
    }
    // A default button beyond the set falls back to the first, as on the platform.
    const int asked = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (asked < static_cast<int>(set.buttons.size()))
        set.defaultIndex = asked;
    return set;
}

} // namespace toolkit::system
