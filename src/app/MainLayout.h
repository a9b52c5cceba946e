// Where the main window puts things: the 640 x 480 area that holds everything it shows, the info
// pane's place in it, and the main menu's glide timer. The content checker reads the same numbers.
#pragma once

#include "toolkit/window/afxwin.h"

inline constexpr int kAreaWidth = 640;
inline constexpr int kAreaHeight = 480;
// The info pane, in area coordinates: its picture is drawn stretched to this rectangle.
inline const CRect kInfoPaneRect(40, 372, 539, 452);
// The main menu's timer: one glide step of the list per tick.
inline constexpr UINT_PTR kScrollTimerId = 101;
inline constexpr UINT kScrollTimerPeriod = 20;
