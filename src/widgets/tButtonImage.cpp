/*
 * Draws a button from a strip three frames wide: Load sizes the hot area to one frame, SetPosition
 * moves it, and each state's draw copies the frame at its left column to the position on the
 * surface from SetDC, drawing nothing without one.
 */
#include "widgets/tButtonImage.h"

tButtonImage::tButtonImage()
    : m_pDC(nullptr)
    , m_Position(0, 0)
{}

tButtonImage::~tButtonImage() = default;

void tButtonImage::Load(const char* fileName)
{
    m_Image.Load(fileName);
    SetRect(CRect(0, 0, m_Image.GetWidth() / 3, m_Image.GetHeight()));
}

void tButtonImage::SetPosition(const CPoint& point)
{
    SetRect(CRect(point.x, point.y, point.x + m_Rect.Width(), point.y + m_Rect.Height()));
    m_Position = point;
}

void tButtonImage::SetDC(CDC* dc) { m_pDC = dc; }

void tButtonImage::DrawFrame(int left)
{
    // For a 300-wide strip, frames start at columns 0, 100 and 200.
    const int frameWidth = m_Image.GetWidth() / 3;
    const int height = m_Image.GetHeight();
    m_Image.SetSrcRect(CRect(left, 0, left + frameWidth, height));
    m_Image.SetDstRect(CRect(m_Position.x, m_Position.y, m_Position.x + frameWidth, m_Position.y + height));
    if (m_pDC)
        m_Image.Draw(m_pDC);
}

void tButtonImage::DrawNormal() { DrawFrame(0); }

void tButtonImage::DrawDisabled() { DrawFrame(0); }

void tButtonImage::DrawHover() { DrawFrame(m_Image.GetWidth() / 3); }

void tButtonImage::DrawPressed() { DrawFrame((2 * m_Image.GetWidth()) / 3); }
