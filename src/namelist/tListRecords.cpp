/*
 * Splits list.txt's bytes into seven-field records and turns them into UTF-8. tListFile::Read
 * pulls 64 KiB chunks with pread into a tListRecordReader. Feed keeps its state across chunk
 * boundaries, ReadFieldText copies or decodes each field up to its limit, and HandOverComplete
 * passes finished records on after every chunk, keeping their storage for reuse. TakeRecords
 * flushes the last record at the end of the input.
 */
#include "namelist/tListRecords.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

#include "toolkit/system/path.h"
#include "toolkit/system/regular_file.h"
#include "toolkit/text/ansi_code_page.h"

// Any field number other than 1 to 6 gives Info, not only 7.
std::string& tListRecordReader::Field(tListRecord& record, int field)
{
    switch (field) {
    case 1: return record.Name;
    case 2: return record.Folder;
    case 3: return record.Program;
    case 4: return record.StartMode;
    case 5: return record.Button;
    case 6: return record.Spare;
    default: return record.Info;
    }
}

tListRecordReader::tListRecordReader(unsigned codePage)
    : m_CodePage(codePage)
    , m_SingleByte(toolkit::text::SingleByteDecoder::For(codePage))
{
    // Only a single-byte page decodes while reading, so only that case needs the scratch buffer:
    // the longest limit, 1559, times kMaxUtf8PerByte.
    if (m_SingleByte) {
        const std::size_t longest = *std::max_element(kFieldLimits.begin(), kFieldLimits.end());
        m_Decoded = std::make_unique<char[]>(longest * toolkit::text::kMaxUtf8PerByte);
    }
}

tListRecord& tListRecordReader::StartRecord()
{
    // Records past m_Count were handed over earlier. Clearing one in place keeps its strings'
    // capacity.
    if (m_Count == m_Records.size()) {
        m_Records.emplace_back();
    } else {
        tListRecord& record = m_Records[m_Count];
        for (int field = 1; field <= kFieldCount; ++field)
            Field(record, field).clear();
        record.Lengths = {};
        record.Problems = {};
    }
    return m_Records[m_Count++];
}

void tListRecordReader::StoreDecodedField()
{
    // State 2k-1 is inside field k, so (m_State + 1) / 2 gives k. For example, state 5 gives field
    // 3, Program.
    Field(m_Records[m_Count - 1], (m_State + 1) / 2).assign(m_Decoded.get(), m_DecodedLength);
    m_DecodedLength = 0;
}

std::size_t tListRecordReader::ReadFieldText(const char* data, std::size_t size)
{
    const int field = (m_State + 1) / 2;
    const std::size_t index = static_cast<std::size_t>(field - 1);
    tListRecord& record = m_Records[m_Count - 1];
    const std::size_t limit = kFieldLimits[index];
    // Lengths counts the field's bytes from earlier chunks too. For example, Info with 1500 bytes
    // already read and a 200-byte chunk gives room = min(1559 - 1500, 200) = 59.
    const std::size_t kept = std::min(record.Lengths[index], limit);
    const std::size_t room = std::min(limit - kept, size);
    // The text runs to the ">" or the end of the data; of it, up to `room` bytes are kept.
    std::size_t end = size;
    if (m_SingleByte) {
        toolkit::text::DecodeProblems problems;
        const auto run =
            m_SingleByte->DecodeUntil(std::string_view(data, room), '>', m_Decoded.get() + m_DecodedLength, &problems);
        m_DecodedLength += run.written;
        if (problems.Any()) {
            toolkit::text::DecodeProblems& found = record.Problems[index];
            if (!found.Any())
                found.firstOffset = kept + problems.firstOffset;
            found.undefined += problems.undefined;
        }
        if (run.read < room)
            end = run.read;
    } else {
        std::string& text = Field(record, field);
        const void* stop = std::memchr(data, '>', room);
        const std::size_t taken = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - data) : room;
        if (stop)
            end = taken;
        // Twice the field's bytes: room for it to be decoded without growing (UTF-8 takes at most
        // one and a half times a double-byte text, a little more than a Latin one).
        if (text.empty())
            text.reserve(2 * taken);
        text.append(data, taken);
    }
    // No ">" was found among the kept bytes, and bytes past the limit remain. Those are scanned
    // for ">" but not stored.
    if (end == size && room < size) {
        // Past the field's limit: only its length counts.
        const void* stop = std::memchr(data + room, '>', size - room);
        if (stop)
            end = static_cast<std::size_t>(static_cast<const char*>(stop) - data);
    }
    // A field cut to its limit still records its full length, which DecodeListRecord compares with
    // the kept size.
    record.Lengths[index] += end;
    // With no ">" yet, the whole chunk is consumed and the state stays inside the field for the
    // next Feed.
    if (end == size)
        return size;
    if (m_SingleByte)
        StoreDecodedField();
    // After field 7 the record ends (state 0). Otherwise state 2k waits for the next "<". The
    // return value counts the ">" as read.
    m_State = field < kFieldCount ? 2 * field : 0;
    return end + 1;
}

void tListRecordReader::Feed(const char* data, std::size_t size)
{
    std::size_t i = 0;
    while (i < size) {
        if (m_State % 2 == 1) {
            i += ReadFieldText(data + i, size - i);
            continue;
        }
        // Between fields only "<" counts; it mostly follows the ">" at once.
        if (data[i] != '<') {
            const void* found = std::memchr(data + i, '<', size - i);
            if (!found)
                return;
            i = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        }
        ++i;
        // A "<" in state 0 starts a record. In the even states 2 to 12 it opens the next field of
        // the current record.
        if (m_State == 0)
            StartRecord();
        m_State += 1;
    }
}

void tListRecordReader::Finish(tListRecord& record) const
{
    // Single-byte pages were already decoded in ReadFieldText, and kKeepBytes keeps raw bytes.
    if (m_CodePage != kKeepBytes && !m_SingleByte)
        DecodeListRecord(record, m_CodePage);
}

void tListRecordReader::HandOverComplete(const std::function<void(tListRecord&)>& each)
{
    const std::size_t complete = m_State == 0 ? m_Count : m_Count - 1;
    for (std::size_t i = 0; i < complete; ++i) {
        Finish(m_Records[i]);
        each(m_Records[i]);
    }
    // The record still being read moves to the front; the handed ones stay behind it for reuse.
    if (complete != 0 && complete < m_Count)
        std::swap(m_Records[0], m_Records[complete]);
    m_Count -= complete;
}

void DecodeListRecord(tListRecord& record, unsigned codePage)
{
    // Decoded into a buffer kept from field to field, then copied back into the field's own buffer:
    // no string is made and dropped for each field.
    thread_local std::string decoded;
    for (int field = 1; field <= tListRecordReader::kFieldCount; ++field) {
        std::string& text = tListRecordReader::Field(record, field);
        const std::size_t index = static_cast<std::size_t>(field - 1);
        std::size_t keep = text.size();
        if (record.Lengths[index] > text.size())
            keep = toolkit::text::WholeCharactersBeforeCut(codePage, text);
        record.Problems[index] = {};
        const std::string_view kept = std::string_view(text).substr(0, keep);
        if (toolkit::text::IsAscii(kept)) {
            text.resize(keep); // ASCII reads the same in every code page
            continue;
        }
        if (decoded.size() < keep * toolkit::text::kMaxUtf8PerByte)
            decoded.resize(keep * toolkit::text::kMaxUtf8PerByte);
        const std::size_t length = toolkit::text::DecodeTo(codePage, kept, decoded.data(), &record.Problems[index]);
        text.assign(decoded.data(), length);
    }
}

std::vector<tListRecord> tListRecordReader::TakeRecords()
{
    // Without this, the cut field's decoded text would stay in m_Decoded and never reach its
    // record.
    if (m_SingleByte && m_State % 2 == 1)
        StoreDecodedField(); // the field the end of the input cut off keeps what it has
    std::vector<tListRecord> records(std::make_move_iterator(m_Records.begin()),
                                     std::make_move_iterator(m_Records.begin() + static_cast<std::ptrdiff_t>(m_Count)));
    for (tListRecord& record : records)
        Finish(record);
    m_Records.clear();
    m_Count = 0;
    m_State = 0;
    return records;
}

tListFile::tListFile(const char* fileName)
{
    if (!fileName)
        return;
    const toolkit::system::RegularFile file = toolkit::system::OpenRegularFile(toolkit::system::ToPosixPath(fileName));
    m_Fd = file.fd;
    m_Size = file.size;
}

tListFile::~tListFile()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool tListFile::Read(const std::function<void(tListRecord&)>& each, int* endState, bool* cutShort)
{
    if (cutShort)
        *cutShort = false;
    if (m_Fd < 0)
        return false;
    if (m_Size > kListFileLimit && cutShort)
        *cutShort = true;
    // Read at offsets from the start, past any buffer: each reading sees the file's bytes as they
    // are then.
    const std::uint64_t end = std::min<std::uint64_t>(m_Size, kListFileLimit);
    std::uint64_t at = 0;
    std::size_t handed = 0;
    bool full = false;
    // Once kListRecordLimit records have been handed over, further records are dropped and full
    // ends the loop after the current chunk.
    const std::function<void(tListRecord&)> take = [&](tListRecord& record) {
        if (handed >= kListRecordLimit) {
            full = true;
            return;
        }
        ++handed;
        each(record);
    };
    tListRecordReader reader(toolkit::text::AnsiCodePage());
    std::vector<char> chunk(65536);
    bool failed = false;
    while (!full && at < end) {
        const ssize_t got =
            ::pread(m_Fd, chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(end - at, chunk.size())),
                    static_cast<off_t>(at));
        // An interrupted pread retries at the same offset. A zero read ends quietly, while a
        // negative one marks the read as failed.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        at += static_cast<std::uint64_t>(got);
        reader.Feed(chunk.data(), static_cast<std::size_t>(got));
        reader.HandOverComplete(take);
    }
    // The state is taken before TakeRecords, which resets it to 0.
    if (endState)
        *endState = reader.State();
    // The final record goes through take, so the record limit applies to it too.
    for (tListRecord& record : reader.TakeRecords())
        take(record);
    if (full && cutShort)
        *cutShort = true;
    return !failed;
}

bool ReadListRecords(const char* fileName, const std::function<void(tListRecord&)>& each, int* endState, bool* cutShort)
{
    // Cleared here as well, because Read is never reached when the file fails to open.
    if (cutShort)
        *cutShort = false;
    tListFile file(fileName);
    return file.IsOpen() && file.Read(each, endState, cutShort);
}

bool ReadListRecords(const char* fileName, std::vector<tListRecord>& records, int* endState, bool* cutShort)
{
    records.clear();
    return ReadListRecords(
        fileName, [&records](tListRecord& record) { records.push_back(std::move(record)); }, endState, cutShort);
}
