#include "namelist/tListRecords.h"

#include <cstdio>

#include "toolkit/system/path.h"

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
    for (std::size_t i = 0; i < size; ++i)
        Feed(data[i]);
}

std::vector<tListRecord> tListRecordReader::TakeRecords()
{
    std::vector<tListRecord> records;
    records.swap(m_Records);
    m_State = 0;
    return records;
}

bool ReadListRecords(const char* fileName, std::vector<tListRecord>& records, int* endState)
{
    records.clear();
    if (!fileName)
        return false;
    const std::string path = toolkit::system::ToPosixPath(fileName);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    tListRecordReader reader;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        reader.Feed(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (endState)
        *endState = reader.State();
    records = reader.TakeRecords();
    return !failed;
}
