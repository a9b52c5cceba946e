// tDib: the image block, the blank picture, copying, and the BMP reader.
#include "image/tDib.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "toolkit/system/diag.h"
#include "toolkit/system/file.h"
#include "toolkit/system/file_dialog.h"

namespace {

constexpr int kBlankSize = 16;

std::int64_t StrideFor(std::int64_t width) { return (width + 3) & ~std::int64_t{3}; }

// The pixel-area size of a width x height picture, when the picture is within the limits of the
// block: both sides at least 1 and stride x height within a signed 32-bit integer.
bool PixelAreaSize(std::int64_t width, std::int64_t height, std::size_t& size)
{
    if (width < 1 || height < 1)
        return false;
    const std::int64_t bytes = StrideFor(width) * height;
    if (bytes > INT32_MAX)
        return false;
    size = static_cast<std::size_t>(bytes);
    return true;
}

} // namespace

// A header the reader can take: an info header of a picture within the limits, with at most 256
// colours. Anything else would put the colour table or the rows where the block has no room.
BOOL tDib::IsReadableHeader(const BITMAPINFOHEADER& header)
{
    std::size_t size = 0;
    return IsInfoHeader(&header) && PixelAreaSize(header.biWidth, header.biHeight, size) &&
                   CountDibColors(&header) <= tDib::kColorSlots
               ? TRUE
               : FALSE;
}

BOOL IsInfoHeader(const BITMAPINFOHEADER* header)
{
    return header && header->biSize == sizeof(BITMAPINFOHEADER) ? TRUE : FALSE;
}

int CountDibColors(const BITMAPINFOHEADER* header)
{
    if (!header)
        return 0;
    if (IsInfoHeader(header) && header->biClrUsed != 0)
        return header->biClrUsed > INT32_MAX ? INT32_MAX : static_cast<int>(header->biClrUsed);
    WORD bitCount;
    if (IsInfoHeader(header)) {
        bitCount = header->biBitCount;
    } else {
        // The 12-byte core header keeps its bit count at offset 10.
        std::memcpy(&bitCount, reinterpret_cast<const BYTE*>(header) + 10, sizeof bitCount);
    }
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

tDib::tDib()
{
    CreateBlank(kBlankSize, kBlankSize);
    m_rcSrc = CRect(0, 0, kBlankSize, kBlankSize);
    m_rcDst = CRect(0, 0, kBlankSize, kBlankSize);
}

void tDib::CopyImageFrom(const tDib& other)
{
    const std::size_t size = other.GetImageSize();
    if (size) {
        m_pImage = new (std::nothrow) BYTE[size];
        if (m_pImage)
            std::memcpy(m_pImage, other.m_pImage, size);
        else
            TRACE("Out of memory");
    }
}

tDib::tDib(const tDib& other)
    : CObject(other)
{
    CopyImageFrom(other);
    m_rcSrc = CRect(0, 0, GetWidth(), GetHeight());
    m_rcDst = m_rcSrc;
}

tDib& tDib::operator=(const tDib& other)
{
    if (this == &other)
        return *this;
    FreeImage();
    CopyImageFrom(other);
    return *this;
}

tDib::~tDib() { FreeImage(); }

void tDib::FreeImage()
{
    delete[] m_pImage;
    m_pImage = nullptr;
}

int tDib::GetWidth() const { return m_pImage ? Info()->biWidth : 0; }

int tDib::GetHeight() const { return m_pImage ? Info()->biHeight : 0; }

RGBQUAD* tDib::GetColorTable() const { return m_pImage ? reinterpret_cast<RGBQUAD*>(m_pImage + kHeaderSize) : nullptr; }

int tDib::GetColorCount() const { return CountDibColors(Info()); }

BYTE* tDib::GetBits() const { return m_pImage ? m_pImage + kBitsOffset : nullptr; }

int tDib::GetRowStride() const { return static_cast<int>(StrideFor(GetWidth())); }

std::size_t tDib::GetImageSize() const
{
    std::size_t pixels = 0;
    if (!m_pImage || !PixelAreaSize(GetWidth(), GetHeight(), pixels))
        return 0;
    return kBitsOffset + pixels;
}

BOOL tDib::CreateBlank(int width, int height)
{
    FreeImage();
    // A size outside the block's limits can't be allocated, like a size there is no memory for.
    std::size_t pixelSize = 0;
    // Zeroed, so that the padding bytes the ramp leaves alone hold no leftovers of the heap.
    if (PixelAreaSize(width, height, pixelSize))
        m_pImage = new (std::nothrow) BYTE[kBitsOffset + pixelSize]();
    if (!m_pImage) {
        TRACE("Out of memory");
        return FALSE;
    }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    std::memcpy(m_pImage, &header, sizeof header);

    RGBQUAD* table = GetColorTable();
    for (int i = 0; i < kColorSlots; ++i)
        table[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};

    // A ramp from black at the top towards white at the bottom; padding bytes are left alone.
    const int stride = GetRowStride();
    for (int y = 0; y < height; ++y) {
        BYTE* row = GetBits() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memset(row, (y * 256) / height, static_cast<std::size_t>(width));
    }
    return TRUE;
}

BOOL tDib::ReadBmpHeaders(CFile* file, BITMAPFILEHEADER* fileHeader, BITMAPINFOHEADER* header, tDibLoadStep* failed)
{
    if (!file || !fileHeader || !header)
        return FALSE;
    if (file->Read(fileHeader, sizeof *fileHeader) != sizeof *fileHeader) {
        TRACE("Failed to read file header");
        if (failed)
            *failed = tDibLoadStep::ShortFileHeader;
        return FALSE;
    }
    if (file->Read(header, sizeof *header) != sizeof *header) {
        TRACE("Failed to read BITMAPINFOHEADER");
        if (failed)
            *failed = tDibLoadStep::ShortInfoHeader;
        return FALSE;
    }
    return TRUE;
}

BOOL tDib::ReadBmp(CFile* file)
{
    m_LastLoad = {};
    if (!file)
        return FALSE;
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER header;
    if (!ReadBmpHeaders(file, &fileHeader, &header, &m_LastLoad.step))
        return FALSE;
    if (!IsReadableHeader(header)) {
        TRACE("Failed to read BITMAPINFOHEADER");
        m_LastLoad.step = tDibLoadStep::UnreadableHeader;
        return FALSE;
    }

    const int colorCount = CountDibColors(&header);
    std::size_t pixelSize = 0;
    PixelAreaSize(header.biWidth, header.biHeight, pixelSize);
    const UINT tableBytes = static_cast<UINT>(colorCount) * sizeof(RGBQUAD);

    // A file too short for what its header claims fails as its reads below would, before a block
    // of the claimed size (up to 2 GB) is allocated for nothing.
    const auto length = static_cast<unsigned long long>(file->GetLength());
    if (static_cast<unsigned long long>(file->GetPosition()) + tableBytes > length) {
        TRACE("Failed to read color table");
        m_LastLoad.step = tDibLoadStep::ShortColorTable;
        return FALSE;
    }
    if (static_cast<unsigned long long>(fileHeader.bfOffBits) + pixelSize > length) {
        TRACE("Failed to read bits");
        m_LastLoad.step = tDibLoadStep::ShortBits;
        return FALSE;
    }

    BYTE* image = new (std::nothrow) BYTE[kBitsOffset + pixelSize];
    if (!image) {
        TRACE("Out of memory for DIB");
        m_LastLoad.step = tDibLoadStep::OutOfMemory;
        return FALSE;
    }
    // The pixel area is read whole below; only header and colour table need clearing.
    std::memset(image, 0, kBitsOffset);
    std::memcpy(image, &header, sizeof header);

    if (tableBytes && file->Read(image + kHeaderSize, tableBytes) != tableBytes) {
        TRACE("Failed to read color table");
        m_LastLoad.step = tDibLoadStep::ShortColorTable;
        delete[] image;
        return FALSE;
    }
    if (file->Seek(fileHeader.bfOffBits, CFile::begin) < 0 ||
        file->Read(image + kBitsOffset, static_cast<UINT>(pixelSize)) != pixelSize) {
        TRACE("Failed to read bits");
        m_LastLoad.step = tDibLoadStep::ShortBits;
        delete[] image;
        return FALSE;
    }
    if (header.biBitCount != 8) {
        AfxMessageBox("Only 8 bit DIBs are supported");
        m_LastLoad.step = tDibLoadStep::NotEightBit;
        delete[] image;
        return FALSE;
    }
    if (header.biCompression != BI_RGB) {
        AfxMessageBox("Compressed (RLE) DIBs are not supported");
        m_LastLoad.step = tDibLoadStep::Compressed;
        delete[] image;
        return FALSE;
    }

    FreeImage();
    m_pImage = image;
    m_rcSrc = CRect(0, 0, GetWidth(), GetHeight());
    m_rcDst = m_rcSrc;
    m_LastLoad.step = tDibLoadStep::Loaded;
    return TRUE;
}

BOOL tDib::Load(const char* name)
{
    m_LastLoad = {};
    CString path = name;
    if (path.IsEmpty()) {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                           "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||", nullptr);
        if (dialog.DoModal() != IDOK) {
            m_LastLoad.step = tDibLoadStep::NoFileChosen;
            return FALSE;
        }
        path = dialog.GetPathName();
    }

    CString message;
    message.Format("Failed to open file %s\n", static_cast<const char*>(path));
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        m_LastLoad.step = tDibLoadStep::CannotOpen;
        AfxMessageBox(message);
        return FALSE;
    }
    const BOOL read = ReadBmp(&file);
    file.Close();
    if (!read)
        AfxMessageBox(message);
    return read;
}
