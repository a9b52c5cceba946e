// Everything the system's windows use: value types, windows, the application object, drawing.
#pragma once

#include "toolkit/base/base.h"
#include "toolkit/gdi/cdc.h"
#include "toolkit/gdi/gdi_objects.h"
#include "toolkit/gdi/palette.h"
#include "toolkit/system/diag.h"
#include "toolkit/window/cwnd.h"
#include "toolkit/window/frame_wnd.h"
#include "toolkit/window/messages.h"
#include "toolkit/window/win_app.h"
#include "toolkit/window/window_api.h"
#include "toolkit/window/window_dcs.h"
