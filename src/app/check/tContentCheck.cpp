// The content check as a whole: every part in the order the menu meets the files, the report written
// as it goes.
#include "app/check/tContentCheck.h"

#include <sys/stat.h>

#include <vector>

#include "app/ContentFiles.h"
#include "app/check/tCheckCapture.h"
#include "toolkit/system/path.h"
#include "toolkit/system/path_lookup_cache.h"

// Each problem counts at its severity's index, so the tally needs a slot for every tSeverity
// value.
void TallyProblems(tProblemTally& tally, const std::vector<tCheckProblem>& problems)
{
    for (const tCheckProblem& p : problems)
        ++tally[static_cast<std::size_t>(p.severity)];
}

int tCheckReport::Count(tSeverity severity) const
{
    // Only files and the title are walked. Entries may already be dropped, so their problems come
    // from the entryProblems count instead.
    tProblemTally tally{};
    for (const tCheckedFile& f : files)
        TallyProblems(tally, f.problems);
    TallyProblems(tally, title.problems);
    const auto i = static_cast<std::size_t>(severity);
    return tally[i] + entryProblems[i] + unlistedFindings[i];
}

const char* SeverityName(tSeverity severity)
{
    switch (severity) {
    case tSeverity::Note: return "note";
    case tSeverity::Warning: return "warning";
    case tSeverity::Error: return "error";
    }
    // Reached only for a value outside the enum.
    return "?";
}

tCheckReport CheckContent(tReportWriter& writer, bool keepEntries)
{
    const toolkit::system::PathLookupCache lookups; // the check changes nothing on disk: each folder is read once
    tCheckReport report;
    // Called with no buffer, GetCurrentDirectory returns the length needed including the
    // terminator; the second call fills the buffer.
    std::vector<char> directory(GetCurrentDirectory(0, nullptr) + 1, '\0');
    GetCurrentDirectory(static_cast<DWORD>(directory.size()), directory.data());
    report.folder = directory.data();

    tCheckCapture capture;
    const std::string folder = toolkit::system::ToPosixPath(kContentFolder);
    struct stat st;
    // A missing WH_Data, or one that is not a folder, is recorded, but every part still runs.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        tCheckedFile f;
        f.name = kContentFolder;
        f.use = "the content folder: every picture, sound, video and list.txt of the menu";
        f.Problem(tSeverity::Error, "there is no folder WH_Data in " + report.folder,
                  "the menu shows grey 16 x 16 pictures, message boxes for each of them, and an empty list",
                  "give the folder that holds WH_Data: vestibule --check DIR");
        report.files.push_back(std::move(f));
    }
    // The pictures first, then the video, the sounds and list.txt with its entries.
    CheckPictures(report, capture);
    CheckVideo(report, capture);
    CheckSounds(report, capture);
    // CheckList comes last because it calls writer.Start once the title is checked, and Start
    // needs the pictures, video and sounds already in the report.
    CheckList(report, capture, writer, keepEntries);
    writer.Finish(report);
    return report;
}

int RunContentCheck(bool json, const tReportSink& out)
{
    const std::unique_ptr<tReportWriter> writer = json ? MakeJsonReport(out) : MakeTextReport(out);
    // keepEntries stays false, so entries are dropped once written.
    return CheckContent(*writer).ExitStatus();
}

int RunContentCheck(bool json, std::string& output)
{
    output.clear();
    return RunContentCheck(json, [&output](std::string_view text) { output += text; });
}
