// CFile: a binary file opened by a platform path (backslashes, case-insensitive components, see
// ToPosixPath), read and positioned with POSIX calls. Failures are results, never exceptions.
#pragma once

#include <cstdint>

#include "toolkit/base/cobject.h"
#include "toolkit/base/cstring.h"
#include "toolkit/base/win_types.h"

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

class CFile : public CObject {
public:
    // Access and sharing flags of Open. POSIX has no mandatory sharing: the share flags are
    // accepted and otherwise have no effect.
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override; // closes the file

    // Opens the named file; FALSE when it can't be opened (missing, a folder, no permission) or
    // this object already has a file open. modeCreate creates (and, without modeNoTruncate,
    // empties) the file. Opened for reading only, it must be a regular file (a FIFO, a socket or a
    // device is refused without waiting: toolkit::system::LastOpenKind tells which), and reads end
    // at the size it had when it was opened.
    virtual BOOL Open(LPCSTR fileName, UINT openFlags);
    // Reads up to count bytes at the current position; the number read (fewer at the end of the
    // file, 0 on a read error or with no file open).
    virtual UINT Read(void* buffer, UINT count);
    // Writes count bytes at the current position; the number written.
    virtual UINT Write(const void* buffer, UINT count);
    // Moves the position by offset from begin, current or end; the new position, or -1 when the
    // move is refused (no file, a position before the start, an unknown origin).
    virtual LONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return static_cast<ULONGLONG>(Seek(0, begin)); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void Close();

    BOOL IsOpen() const { return m_hFile != hFileNull ? TRUE : FALSE; }
    // The name as given to Open, and the POSIX path it was found under.
    CString GetFilePath() const { return m_Name; }
    CString GetPosixPath() const { return m_PosixPath; }

    int m_hFile = hFileNull;

private:
    static constexpr ULONGLONG kNoReadLimit = ~ULONGLONG{0};
    ULONGLONG m_ReadLimit = kNoReadLimit;
    CString m_Name;
    CString m_PosixPath;
};
