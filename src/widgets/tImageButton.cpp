// The image button's calls that carry their drawing surface for the length of the call.
#include "widgets/tImageButton.h"

namespace {

// Hands a button a surface for the life of one call.
class tSurfaceLoan {
public:
    tSurfaceLoan(tButtonImage& button, CDC* dc)
        : m_Button(button)
    {
        m_Button.SetDC(dc);
    }
    ~tSurfaceLoan() { m_Button.SetDC(nullptr); }
    tSurfaceLoan(const tSurfaceLoan&) = delete;
    tSurfaceLoan& operator=(const tSurfaceLoan&) = delete;

private:
    tButtonImage& m_Button;
};

} // namespace

void tImageButton::OnLButtonDown(CDC* dc, CPoint point)
{
    const tSurfaceLoan loan(*this, dc);
    tPushButton::OnLButtonDown(point);
}

BOOL tImageButton::OnLButtonUp(CDC* dc, CPoint point)
{
    const tSurfaceLoan loan(*this, dc);
    return tPushButton::OnLButtonUp(point);
}

void tImageButton::OnMouseMove(CDC* dc, CPoint point)
{
    const tSurfaceLoan loan(*this, dc);
    tPushButton::OnMouseMove(point);
}

void tImageButton::DrawState(CDC* dc)
{
    const tSurfaceLoan loan(*this, dc);
    tHotArea::DrawState();
}
