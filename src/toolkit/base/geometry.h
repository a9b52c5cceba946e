// POINT, SIZE, RECT and their value classes CPoint, CSize, CRect.
// A rectangle is left, top, right, bottom; right and bottom are exclusive.
#pragma once

#include "toolkit/base/win_types.h"

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

class CSize : public SIZE {
public:
    CSize()
        : SIZE{0, 0}
    {}
    CSize(int cx_, int cy_)
        : SIZE{cx_, cy_}
    {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
};

class CPoint : public POINT {
public:
    CPoint()
        : POINT{0, 0}
    {}
    CPoint(int x_, int y_)
        : POINT{x_, y_}
    {}
    CPoint(const POINT& p)
        : POINT(p)
    {}
    // A point packed as x in the low 16 bits and y in the high 16 bits, both signed.
    explicit CPoint(LPARAM packed)
        : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)}
    {}

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    CPoint operator-() const { return {-x, -y}; }
    CPoint& operator+=(const CPoint& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    CPoint& operator-=(const CPoint& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
};

class CRect : public RECT {
public:
    CRect()
        : RECT{0, 0, 0, 0}
    {}
    CRect(int l, int t, int r, int b)
        : RECT{l, t, r, b}
    {}
    CRect(const RECT& r)
        : RECT(r)
    {}
    CRect(const RECT* r)
        : RECT(*r)
    {}
    CRect(CPoint topLeft, CSize size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Empty when it has no area (width or height zero or negative).
    BOOL IsRectEmpty() const { return (right <= left || bottom <= top) ? TRUE : FALSE; }
    BOOL IsRectNull() const { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
    // left <= x < right and top <= y < bottom.
    BOOL PtInRect(POINT p) const { return (p.x >= left && p.x < right && p.y >= top && p.y < bottom) ? TRUE : FALSE; }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // Intersection; an empty result is (0, 0, 0, 0) and returns FALSE.
    BOOL IntersectRect(const RECT& a, const RECT& b);
    // Smallest rectangle holding both; empty inputs are ignored.
    BOOL UnionRect(const RECT& a, const RECT& b);
    void NormalizeRect();

    bool operator==(const RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT& o) const { return !(*this == o); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
