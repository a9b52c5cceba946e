// The record layer of list.txt: records of seven fields, each field in "<" and ">". Bytes outside a
// record are ignored unless they are "<"; there is no escape, so a field can hold "<" but not ">".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "toolkit/system/profile.h"
#include "toolkit/text/code_page.h"

// One record's fields, in file order, cut to the sizes the list keeps.
struct tListRecord {
    std::string Name;      // field 1: the row text; empty adds no entry
    std::string Folder;    // field 2
    std::string Program;   // field 3: empty marks a caption
    std::string StartMode; // field 4: its first character only
    std::string Button;    // field 5: its first character only
    std::string Spare;     // field 6
    std::string Info;      // field 7
    // How many bytes each field held in the file, before it was cut to its limit.
    std::array<std::size_t, 7> Lengths{};
    // Once decoded (DecodeListRecord): what of each field did not fit the code page.
    std::array<toolkit::text::DecodeProblems, 7> Problems{};
};

// Turns a record's fields, as the reader cut them from the file's bytes, into UTF-8: a field cut to
// its limit first loses a character the cut split (in a double-byte code page, a lead byte whose
// trail was cut off), then each field is decoded from `codePage`, what did not fit noted in Problems.
void DecodeListRecord(tListRecord& record, unsigned codePage);

// Reads records from the file's bytes. Looking at single bytes for "<" and ">" is sound in every
// code page the content may use: neither is ever the second byte of a double-byte character (those
// start at 0x40), nor part of a UTF-8 sequence. States: 0 outside a record; 2k-1 inside field k
// (k = 1..7); 2k after field k and before field k+1 (k = 1..6).
//
// Made without a code page, the fields keep the file's bytes (DecodeListRecord decodes them). Made
// with one, the records it hands over (HandOverComplete, TakeRecords) are decoded into UTF-8 as
// DecodeListRecord would: a single-byte page as each field is read, in the same pass that looks
// for its ">"; other pages when the record is handed over.
class tListRecordReader {
public:
    static constexpr int kFieldCount = 7;
    // Bytes kept of each field; the rest of a longer field is read and dropped.
    static constexpr std::array<std::size_t, kFieldCount> kFieldLimits = {249, 259, 259, 1, 1, 259, 1559};
    static constexpr unsigned kKeepBytes = 0;

    explicit tListRecordReader(unsigned codePage = kKeepBytes);

    void Feed(char byte) { Feed(&byte, 1); }
    void Feed(const char* data, std::size_t size);
    // The records read so far. A record counts from its first "<"; a field the end of the input cut
    // off keeps what it has, and fields never started stay empty. With a code page these records are
    // not finished yet: fields of a page of more than one byte are still undecoded, and the text of
    // the field being read is not in its record until its ">".
    std::span<const tListRecord> Records() const { return {m_Records.data(), m_Count}; }
    // Every record read so far, the last one as far as it was read; the reader starts afresh.
    std::vector<tListRecord> TakeRecords();
    // Hands every complete record to `each`, in order, and forgets it; a record still being read
    // stays. So a long file never needs all its records at once.
    void HandOverComplete(const std::function<void(tListRecord&)>& each);
    int State() const { return m_State; }

    // Field k (1 to 7) of a record.
    static std::string& Field(tListRecord& record, int field);

private:
    // A record for the next "<": one handed over before, emptied, so its fields' buffers serve again
    // (a list of many records costs no allocation per field), else a new one.
    tListRecord& StartRecord();
    // Reads the text of the field being read from data[0..size): up to its ">" (read too, and the
    // field then ends) or the end of the data. Returns the bytes read.
    std::size_t ReadFieldText(const char* data, std::size_t size);
    // The text decoded so far of the field being read goes into the record.
    void StoreDecodedField();
    // Decodes what the reader did not decode as it read (pages of more than one byte).
    void Finish(tListRecord& record) const;

    unsigned m_CodePage;
    const toolkit::text::SingleByteDecoder* m_SingleByte; // when fields are decoded as they are read
    // The field being read, decoded so far: room for the longest field's UTF-8.
    std::unique_ptr<char[]> m_Decoded;
    std::size_t m_DecodedLength = 0;
    int m_State = 0;
    // The first m_Count are the records being read; the rest were handed over and wait to be reused.
    std::vector<tListRecord> m_Records;
    std::size_t m_Count = 0;
};

// What one list file may bring: 100,000 records (a menu of a screen's height never needs a tenth of
// that; each becomes an entry the menu holds) from its first 64 MiB (the same as the profile reader
// reads of its title settings). Past either, the rest of the file is skipped.
inline constexpr std::uint64_t kListFileLimit = kProfileReadLimit;
inline constexpr std::size_t kListRecordLimit = 100000;

// A list file opened once (a regular file only, without waiting: a FIFO or a device is refused) and
// read from its start as often as asked, each reading taking the same bytes: no more than the size
// the file had when it was opened, and the limits above. So two readings give the same records
// unless the file's bytes were rewritten in place between them.
class tListFile {
public:
    explicit tListFile(const char* fileName); // backslash paths allowed
    ~tListFile();
    tListFile(const tListFile&) = delete;
    tListFile& operator=(const tListFile&) = delete;

    bool IsOpen() const { return m_Fd >= 0; }
    // Reads the records from the file's start, each handed to `each` as soon as it is read (the
    // last one at the end), decoded from the process's ANSI code page into UTF-8. False when the file is not open or a read fails; the records handed
    // before the failure stand. endState, when given, receives the reader's state at the end of
    // what was read: 0 unless it ends inside a record. Reading ends at kListRecordLimit records, at
    // kListFileLimit bytes and at the size the file had when it was opened; cutShort, when given,
    // tells whether a limit left part of the file unread.
    bool Read(const std::function<void(tListRecord&)>& each, int* endState = nullptr, bool* cutShort = nullptr);

private:
    int m_Fd = -1;
    std::uint64_t m_Size = 0; // when it was opened
};

// Reads the records of a file once, as tListFile::Read does; records then holds what was read (up
// to a failure).
bool ReadListRecords(const char* fileName, std::vector<tListRecord>& records, int* endState = nullptr,
                     bool* cutShort = nullptr);
// The same, each record handed to `each` as soon as it is read (the last one at the end).
bool ReadListRecords(const char* fileName, const std::function<void(tListRecord&)>& each, int* endState = nullptr,
                     bool* cutShort = nullptr);
