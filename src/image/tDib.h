// tDib: one 8-bit palette-indexed picture held in a single packed-DIB block (40-byte header, a
// colour table of 256 slots, bottom-up rows of one byte per pixel padded to 4 bytes), drawn
// without conversion, with the source and destination rectangles that Draw uses.
#pragma once

#include <cstddef>

#include "image/tDibLoadResult.h"
#include "toolkit/base/base.h"
#include "toolkit/base/cobject.h"
#include "toolkit/gdi/dib.h"

class CDC;
class CFile;
class CPalette;

// TRUE when the header is a BITMAPINFOHEADER (biSize 40).
BOOL IsInfoHeader(const BITMAPINFOHEADER* header);
// How many colour-table entries the header's picture has: biClrUsed of an info header when not 0,
// else 2, 16 or 256 for a bit count of 1, 4 or 8 (the bit count of a 12-byte core header sits at
// offset 10), 0 for any other bit count or a null header.
int CountDibColors(const BITMAPINFOHEADER* header);

class tDib : public CObject {
public:
    // Offsets and sizes of the image block.
    static constexpr int kHeaderSize = 40;
    static constexpr int kColorSlots = 256;
    static constexpr int kBitsOffset = kHeaderSize + kColorSlots * 4; // 1064
    // The key value of CopyRectTo that copies every pixel.
    static constexpr COLORREF kNoKey = 0xFFFFFFFF;

    tDib();
    // A deep copy of the block. The copy's rectangles are its picture's bounds.
    tDib(const tDib& other);
    // A deep copy of the block; this image keeps its own rectangles.
    tDib& operator=(const tDib& other);
    ~tDib() override;

    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual COLORREF GetPixelColor(int x, int y);
    virtual void GetImageRect(CRect* out) const;
    virtual BOOL CreateBlank(int width, int height);
    virtual BOOL ReadBmp(CFile* file);
    // The reader's first two steps: the 14-byte file header and the 40-byte info header from the
    // file's current position, taken as they stand. FALSE (with the reader's trace line) when the
    // file is too short for them (`failed`, when given, says which). The content checker describes
    // a picture with the same read.
    static BOOL ReadBmpHeaders(CFile* file, BITMAPFILEHEADER* fileHeader, BITMAPINFOHEADER* header,
                               tDibLoadStep* failed = nullptr);
    // Whether the reader can take a picture with this info header at all (biSize 40, both sides at
    // least 1, at most 256 colours, a pixel area within 2 GB).
    static BOOL IsReadableHeader(const BITMAPINFOHEADER& header);
    virtual BOOL Load(const char* name);
    // How the last Load or ReadBmp ended.
    const tDibLoadResult& GetLastLoad() const { return m_LastLoad; }
    virtual BOOL RemapToPalette(CPalette* palette);
    virtual void CopyRectTo(tDib* target, int xTarget, int yTarget, int width, int height, int xSource, int ySource,
                            COLORREF key);
    virtual void Draw(CDC* target, CRect destination);
    virtual void Draw(CDC* target, CPoint at);
    virtual void Draw(CDC* target, int x, int y);

    // The block as the drawing call takes it, its parts, and its row stride.
    BITMAPINFO* GetHeader() const { return reinterpret_cast<BITMAPINFO*>(m_pImage); }
    RGBQUAD* GetColorTable() const;
    int GetColorCount() const;
    BYTE* GetBits() const;
    int GetRowStride() const;
    // Bytes of the whole block (0 without one).
    std::size_t GetImageSize() const;

    // The stored rectangles.
    void SetSrcRect(CRect rect) { m_rcSrc = rect; }
    void SetDstRect(CRect rect) { m_rcDst = rect; }
    CRect GetSrcRect() const { return m_rcSrc; }
    CRect GetDstRect() const { return m_rcDst; }

    // Drawing with the stored rectangles, a part into a rectangle, and fitted into a frame.
    void Draw(CDC* target);
    void DrawPart(CDC* target, CRect source, CRect destination);
    void SetFittedRects(CRect source, CRect frame);
    void DrawFitted(CDC* target, CRect source, CRect frame);

    // Pixels, with x from the left and y from the top.
    BYTE* GetPixelPtr(int x, int y);
    BYTE GetPixelIndex(int x, int y);

protected:
    BYTE* m_pImage = nullptr;
    CRect m_rcSrc;
    CRect m_rcDst;
    tDibLoadResult m_LastLoad;

private:
    BITMAPINFOHEADER* Info() const { return reinterpret_cast<BITMAPINFOHEADER*>(m_pImage); }
    // A block of its own holding the same bytes as the other image's (none when it has none).
    void CopyImageFrom(const tDib& other);
    void FreeImage();
};
