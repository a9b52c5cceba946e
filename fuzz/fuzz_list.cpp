// The list.txt record reader and the name list's Load on a file of the fuzzer's bytes, decoded in the
// code page the first byte picks (or the file's own: its byte-order mark or CodePage= key), by a reader that
// keeps the bytes and one that decodes as it reads, which must agree. Every entry's fields are then copied out through the getters into
// buffers of the sizes the main window uses, and must be well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "namelist/tContentCodePage.h"
#include "namelist/tListRecords.h"
#include "namelist/tNameList.h"
#include "toolkit/text/utf8.h"

namespace {
fuzzing::InputFile* g_Input = nullptr;

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::QuietDiagnostics();
    g_Input = new fuzzing::InputFile("list.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    unsigned page = fuzzing::PickCodePage(data[0]);
    ++data;
    --size;
    const char* file = g_Input->Write(data, size).c_str();
    if (page == 0)
        page = ChooseContentCodePage(file).page;
    // The reader fed from memory: fields stay within their limits, the state within 0..13.
    tListRecordReader reader;
    reader.Feed(reinterpret_cast<const char*>(data), size);
    Check(reader.State() >= 0 && reader.State() <= 13);
    // A reader that decodes as it reads, fed in two runs, gives what decoding each record gives.
    tListRecordReader decoding(page);
    const std::size_t half = size / 2;
    decoding.Feed(reinterpret_cast<const char*>(data), half);
    std::vector<tListRecord> decodedRecords;
    decoding.HandOverComplete([&](tListRecord& record) { decodedRecords.push_back(record); });
    decoding.Feed(reinterpret_cast<const char*>(data) + half, size - half);
    Check(decoding.State() == reader.State());
    for (tListRecord& record : decoding.TakeRecords())
        decodedRecords.push_back(std::move(record));
    Check(decodedRecords.size() == reader.Records().size());
    std::size_t next = 0;
    for (const tListRecord& record : reader.Records()) {
        Check(record.Name.size() <= 249 && record.Folder.size() <= 259 && record.Program.size() <= 259);
        Check(record.StartMode.size() <= 1 && record.Button.size() <= 1);
        Check(record.Spare.size() <= 259 && record.Info.size() <= 1559);
        // Decoded: whole characters, well-formed UTF-8, within the buffers the list keeps.
        tListRecord decoded = record;
        DecodeListRecord(decoded, page);
        const tListRecord& asRead = decodedRecords[next++];
        Check(asRead.Name == decoded.Name && asRead.Folder == decoded.Folder && asRead.Program == decoded.Program &&
              asRead.StartMode == decoded.StartMode && asRead.Button == decoded.Button &&
              asRead.Spare == decoded.Spare && asRead.Info == decoded.Info && asRead.Lengths == decoded.Lengths);
        Check(toolkit::text::IsValidUtf8(decoded.Name) && toolkit::text::IsValidUtf8(decoded.Folder) &&
              toolkit::text::IsValidUtf8(decoded.Program) && toolkit::text::IsValidUtf8(decoded.Info));
        Check(decoded.Name.size() < tNameList::kNameSize && decoded.Folder.size() < tNameList::kPathSize &&
              decoded.Info.size() < tNameList::kInfoSize);
    }

    tNameList list;
    list.Load(file);
    const int count = list.GetCount();
    Check(count <= static_cast<int>(reader.Records().size()));
    char path[tNameList::kPathSize];
    char info[tNameList::kInfoSize];
    char two[2];
    for (int i = -1; i <= count; ++i) {
        list.GetProgram(path, sizeof path, i);
        Check(std::memchr(path, 0, sizeof path) != nullptr && toolkit::text::IsValidUtf8(path));
        list.GetInfo(info, sizeof info, i);
        Check(std::memchr(info, 0, sizeof info) != nullptr && toolkit::text::IsValidUtf8(info));
        list.GetButton(two, i);
        list.GetInitial(two, i);
        list.IsStartAfterClose(i);
        list.IsCaption(i);
        if (i >= 0 && i < count)
            Check(list.GetEntry(i) != nullptr);
    }
    list.GetFolder(path, sizeof path);
    return 0;
}
