#include "namelist/tListRecords.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "toolkit/system/path.h"
#include "toolkit/system/regular_file.h"
#include "toolkit/text/ansi_code_page.h"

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

void tListRecordReader::Feed(char byte)
{
    if (m_State == 0) {
        if (byte == '<') {
            m_Records.emplace_back();
            m_State = 1;
        }
        return;
    }
    if (m_State % 2 == 1) {
        const int field = (m_State + 1) / 2;
        if (byte == '>') {
            m_State = field < kFieldCount ? 2 * field : 0;
            return;
        }
        tListRecord& record = m_Records.back();
        ++record.Lengths[static_cast<std::size_t>(field - 1)];
        std::string& text = Field(record, field);
        if (text.size() < kFieldLimits[static_cast<std::size_t>(field - 1)])
            text += byte;
        return;
    }
    if (byte == '<')
        m_State += 1;
}

void tListRecordReader::Feed(const char* data, std::size_t size)
{
    // The same steps as byte by byte, a run at a time: inside a field everything up to the next ">"
    // is its text; elsewhere only "<" counts.
    std::size_t i = 0;
    while (i < size) {
        const char wanted = m_State % 2 == 1 ? '>' : '<';
        const void* found = std::memchr(data + i, wanted, size - i);
        const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
        if (m_State % 2 == 1) {
            const int field = (m_State + 1) / 2;
            tListRecord& record = m_Records.back();
            record.Lengths[static_cast<std::size_t>(field - 1)] += end - i;
            std::string& text = Field(record, field);
            const std::size_t limit = kFieldLimits[static_cast<std::size_t>(field - 1)];
            const std::size_t room = text.size() < limit ? limit - text.size() : 0;
            const std::size_t taken = std::min(room, end - i);
            // Twice the field's bytes: room for it to be decoded without growing (UTF-8 takes at
            // most one and a half times a double-byte text, a little more than a Latin one).
            if (text.empty())
                text.reserve(2 * taken);
            text.append(data + i, taken);
        }
        if (!found)
            return;
        Feed(wanted);
        i = end + 1;
    }
}

void tListRecordReader::HandOverComplete(const std::function<void(tListRecord&)>& each)
{
    const std::size_t complete = m_State == 0 ? m_Records.size() : m_Records.size() - 1;
    for (std::size_t i = 0; i < complete; ++i)
        each(m_Records[i]);
    m_Records.erase(m_Records.begin(), m_Records.begin() + static_cast<std::ptrdiff_t>(complete));
}

void DecodeListRecord(tListRecord& record, unsigned codePage)
{
    for (int field = 1; field <= tListRecordReader::kFieldCount; ++field) {
        std::string& text = tListRecordReader::Field(record, field);
        const std::size_t index = static_cast<std::size_t>(field - 1);
        std::size_t keep = text.size();
        if (record.Lengths[index] > text.size())
            keep = toolkit::text::WholeCharactersBeforeCut(codePage, text);
        record.Problems[index] = {};
        // Decoded into a buffer kept from field to field, then copied back unless it is the same
        // (ASCII, the same in every code page): no string is made and dropped for each field.
        thread_local std::string decoded;
        if (decoded.size() < keep * toolkit::text::kMaxUtf8PerByte)
            decoded.resize(keep * toolkit::text::kMaxUtf8PerByte);
        const std::size_t length = toolkit::text::DecodeTo(codePage, std::string_view(text).substr(0, keep),
                                                           decoded.data(), &record.Problems[index]);
        if (length == text.size() && std::memcmp(decoded.data(), text.data(), length) == 0)
            continue;
        text.assign(decoded.data(), length);
    }
}

std::vector<tListRecord> tListRecordReader::TakeRecords()
{
    std::vector<tListRecord> records;
    records.swap(m_Records);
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
    const unsigned codePage = toolkit::text::AnsiCodePage();
    const std::function<void(tListRecord&)> take = [&](tListRecord& record) {
        if (handed >= kListRecordLimit) {
            full = true;
            return;
        }
        ++handed;
        DecodeListRecord(record, codePage);
        each(record);
    };
    tListRecordReader reader;
    std::vector<char> chunk(65536);
    bool failed = false;
    while (!full && at < end) {
        const ssize_t got =
            ::pread(m_Fd, chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(end - at, chunk.size())),
                    static_cast<off_t>(at));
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
    if (endState)
        *endState = reader.State();
    for (tListRecord& record : reader.TakeRecords())
        take(record);
    if (full && cutShort)
        *cutShort = true;
    return !failed;
}

bool ReadListRecords(const char* fileName, const std::function<void(tListRecord&)>& each, int* endState, bool* cutShort)
{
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
