// Integer scaling of a program's picture on a larger screen: which whole factor fits, the smaller
// screen the program is told about, where each of its windows lands on the real screen, and the
// copy of changed pixels as factor x factor squares (nearest, never smoothed) with black around.
#pragma once

#include <cstdint>

#include "toolkit/base/geometry.h"

namespace toolkit::platform {

// What the user asked for: a factor (0: the largest that fits) and a window instead of the screen.
struct ScaleRequest {
    int factor = 0;
    bool windowed = false;
    // The picture the program draws centred on its screen; empty: never scaled.
    CSize content;
};

// Where a window of the program (logical pixels) is on the real screen (physical pixels): its
// physical rectangle, and where its logical (0, 0) lands inside that rectangle.
struct ScaledWindow {
    CRect logical;
    CRect physical;
    CPoint inset;
};

class ScreenScale {
public:
    ScreenScale() = default;
    // The scale for a real screen of `screen`; an empty screen (unknown) gives 1 x.
    ScreenScale(const ScaleRequest& request, CSize screen);

    int Factor() const { return m_Factor; }
    bool Windowed() const { return m_Windowed; }
    // The screen as the program sees it. In full screen it is the real one divided by the factor,
    // kept the same parity as the picture so that centring the picture lands on whole pixels of
    // the real screen exactly where centring it enlarged would; in a window, the picture itself.
    CSize LogicalScreen() const { return m_Logical; }
    // Where a top-level window at `logical` (screen coordinates) goes. In full screen a window that
    // reaches an edge of the logical screen reaches the same edge of the real one (the black margin
    // left by the rounding is its own); in a window the enlarged window is centred on the screen.
    ScaledWindow Place(const CRect& logical) const;
    // The logical point (window coordinates) under a physical point of the window.
    CPoint ToLogical(const ScaledWindow& window, CPoint physical) const;
    // The physical point of the window that maps back to `logical`.
    CPoint ToPhysical(const ScaledWindow& window, CPoint logical) const;

private:
    int m_Factor = 1;
    bool m_Windowed = false;
    CSize m_Screen;
    CSize m_Logical;
    CPoint m_Offset; // the physical place of the logical screen's (0, 0)
};

// The largest whole factor at which `content` fits `screen` (at least 1).
int FittingFactor(CSize content, CSize screen);

// Pixels of 0x00RRGGBB, rows `pitch` pixels apart.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Copies the `changed` part of a width x height picture into `target` enlarged `factor` times, its
// (0, 0) at `inset`; where `changed` reaches an edge of the picture, the target's margin beyond
// that edge is painted black. Returns the target rectangle written (clipped to the target).
CRect ScaleRect(const std::uint32_t* pixels, int width, int height, const CRect& changed, int factor, CPoint inset,
                const PixelTarget& target);

} // namespace toolkit::platform
