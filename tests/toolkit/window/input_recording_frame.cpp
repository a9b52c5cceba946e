// The message table of the frame that writes down its input.
#include "tests/toolkit/window/input_recording_frame.h"

BEGIN_MESSAGE_MAP(InputRecordingFrame, CFrameWnd)
ON_WM_KEYDOWN()
ON_MESSAGE(WM_KEYUP, OnKeyUp)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
