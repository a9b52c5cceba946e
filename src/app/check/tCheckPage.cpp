// The pictures' page: one HTML file with its style inside, no scripts and nothing from the network,
// readable offline in any browser. Each picture stands beside the findings about the file or the
// entry it shows; the findings about everything else follow.
#include "app/check/tCheckPage.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "app/check/tContentCheck.h"
#include "toolkit/base/replaced_file.h"
#include "toolkit/gdi/png_file.h"

namespace {

// Builds one offline HTML page that shows the menu's drawn moments beside the check's findings,
// and writes it with its pictures into a folder. WriteCheckPictures has DrawMenuMoments hand each
// picture to a sink that saves it as PNG. It then builds the page with CheckPage and writes it in
// place of any old index.html. CheckPage puts the intro video strip first, then each screen with
// its entry, title or file findings, then the message boxes and the remaining findings. A set of
// shown file names keeps each file's findings in one place.
std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // These four characters are escaped for element text and double-quoted attributes; every
    // attribute on this page is double-quoted.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The style is embedded so the page needs no file besides the PNGs next to it; problem blocks take
// their border colour from the severity name used as a class.
constexpr const char* kStyle = R"(body { font-family: sans-serif; margin: 1em 2em; color: #222; background: #fff; }
h1 { font-size: 1.4em; } h2 { font-size: 1.15em; margin-top: 2em; border-bottom: 1px solid #ccc; }
.moment { display: flex; flex-wrap: wrap; gap: 1.5em; margin: 1em 0 2em; }
.moment img { image-rendering: pixelated; border: 1px solid #888; max-width: 100%; height: auto; }
.moment .text { flex: 1; min-width: 18em; }
.problem { margin: 0.4em 0; padding: 0.3em 0.6em; border-left: 4px solid #999; }
.error { border-color: #c00; } .warning { border-color: #d90; } .note { border-color: #36c; }
.fix { font-family: monospace; font-size: 0.9em; color: #444; }
.box { white-space: pre-wrap; font-family: monospace; background: #f4f4f4; padding: 0.3em 0.6em; }
.ok { color: #070; } .fails { color: #c00; }
.strip { display: flex; flex-wrap: wrap; gap: 0.8em; }
.strip figure { margin: 0; } .strip img { border: 1px solid #888; }
.strip figcaption { text-align: center; font-size: 0.9em; }
)";

void Problems(std::string& page, const std::vector<tCheckProblem>& problems)
{
    for (const tCheckProblem& p : problems) {
        const std::string severity = SeverityName(p.severity);
        // SeverityName serves as the CSS class too, so it has to be one of error, warning and note
        // for the border colours in kStyle to apply.
        page += "<div class=\"problem " + severity + "\"><b>" + severity + ":</b> " + Escape(p.problem);
        // menu and fix are optional lines, and an empty one adds nothing.
        if (!p.menu.empty())
            page += "<br>" + Escape(p.menu);
        if (!p.fix.empty())
            page += "<br><span class=\"fix\">To mend: " + Escape(p.fix) + "</span>";
        page += "</div>\n";
    }
}

void FileFindings(std::string& page, const tCheckedFile& f)
{
    const std::string state = FileState(f);
    const std::string facts = FileFacts(f);
    // Matches the text report's file line: name, use, the state from FileState and, when there are
    // any, the joined facts.
    page += "<p><b>" + Escape(f.name) + "</b> (" + Escape(f.use) + "): " + Escape(state) +
            (facts.empty() ? "" : ": " + Escape(facts)) + "</p>\n";
    Problems(page, f.problems);
}

void TitleFindings(std::string& page, const tCheckedTitle& t)
{
    page += "<p><b>Title</b> (list.txt): '" + Escape(t.title) + "', " + std::to_string(t.fontSize) +
            " points, colour red " + std::to_string(t.shownRed) + ", green " + std::to_string(t.shownGreen) +
            ", blue " + std::to_string(t.shownBlue) + "</p>\n";
    Problems(page, t.problems);
}

void EntryFindings(std::string& page, const tCheckedEntry& e)
{
    page += "<p><b>Record " + std::to_string(e.record) + "</b>: " + Escape(e.name);
    if (e.caption)
        page += " (caption: shown, never selected; the Install button shows)";
    else {
        page += std::string(" (") + (e.startAfterClose ? "starts after the menu has closed" : "starts at once") + ", " +
                (e.runButton ? "Run button" : "Install button") + ")<br>command line: " + Escape(e.commandLine);
        if (e.programFound)
            page += "<br>program: " + Escape(e.programPath) + " (" + Escape(e.programKind) + ")";
    }
    page += "</p>\n";
    Problems(page, e.problems);
}

void Picture(std::string& page, const tMenuMoment& m, int factor)
{
    // The size attributes are the pixel size divided by factor, using integer division: a 1280 by
    // 960 picture at factor 2 is given as 640 by 480.
    page += "<img src=\"" + Escape(m.name) + ".png\" width=\"" + std::to_string(m.width / factor) + "\" height=\"" +
            std::to_string(m.height / factor) + "\" alt=\"" + Escape(m.caption) + "\">\n";
}

void Boxes(std::string& page, const tMenuMoments& moments, const std::vector<int>& boxes)
{
    for (const int i : boxes) {
        // Box indexes are 0-based in moments.boxes and shown 1-based; each box listed for the
        // moment comes before the findings.
        page += "<p>Before this, the menu shows message box " + std::to_string(i + 1) + ":</p><div class=\"box\">" +
                Escape(moments.boxes[static_cast<std::size_t>(i)]) + "</div>\n";
    }
}

} // namespace

std::string CheckPage(const tCheckReport& report, const tMenuMoments& moments, int factor)
{
    // Files are found by exact name, so a moment's file has to match a tCheckedFile name as
    // written, backslash included, as in 'WH_Data\\infobck.bmp'.
    std::map<std::string, const tCheckedFile*> files;
    for (const tCheckedFile& f : report.files)
        files[f.name] = &f;
    std::set<std::string> shown; // files whose findings stand beside a picture

    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>What the menu shows: " +
                       Escape(report.folder) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
    page += "<h1>What the menu shows</h1>\n<p>Content folder: " + Escape(report.folder) + "/WH_Data</p>\n";
    const int errors = report.Count(tSeverity::Error);
    const int warnings = report.Count(tSeverity::Warning);
    // The headline counts come from the same report.Count as the JSON totals, and any error turns
    // it red.
    page += std::string("<p class=\"") + (errors ? "fails" : "ok") + "\">" +
            (errors ? "Something would fail: " : "The menu would run without an error: ") + std::to_string(errors) +
            " error(s), " + std::to_string(warnings) + " warning(s). Pictures at " + std::to_string(factor) +
            " x, as the screen shows them.</p>\n";
    if (!moments.problem.empty())
        page += "<p class=\"fails\">The pictures are incomplete: " + Escape(moments.problem) + "</p>\n";

    // The intro video's pictures side by side, at half size, with the video's findings below them.
    std::vector<const tMenuMoment*> strip;
    // Moments whose names begin with 'video-' form the intro strip and are skipped among the
    // screens below.
    for (const tMenuMoment& m : moments.moments)
        if (m.name.rfind("video-", 0) == 0)
            strip.push_back(&m);
    if (!strip.empty()) {
        page += "<h2>The intro video (played on the first start of each day)</h2>\n<div class=\"strip\">\n";
        // Strip pictures show at half the screen size, and the caption is the name after its
        // 6-character 'video-' prefix.
        for (const tMenuMoment* m : strip)
            page += "<figure id=\"" + Escape(m->name) + "\"><img src=\"" + Escape(m->name) + ".png\" width=\"" +
                    std::to_string(m->width / factor / 2) + "\" height=\"" + std::to_string(m->height / factor / 2) +
                    "\" alt=\"" + Escape(m->caption) + "\"><figcaption>" + Escape(m->name.substr(6)) +
                    "</figcaption></figure>\n";
        page += "</div>\n";
        // Only the first strip picture's file is looked up; its findings appear once and are
        // marked so that no later section repeats them.
        if (files.count(strip.front()->file)) {
            FileFindings(page, *files[strip.front()->file]);
            shown.insert(strip.front()->file);
        }
    }

    page += "<h2>Screens</h2>\n";
    for (const tMenuMoment& m : moments.moments) {
        if (m.name.rfind("video-", 0) == 0)
            continue;
        page += "<div class=\"moment\" id=\"" + Escape(m.name) + "\">\n";
        Picture(page, m, factor);
        page += "<div class=\"text\">\n<h3>" + Escape(m.caption) + "</h3>\n";
        Boxes(page, moments, m.boxes);
        // The menu moment shows the title findings in place of an entry's, even when it carries an
        // entry index.
        if (m.entry >= 0 && m.entry < static_cast<int>(report.entries.size()) && m.name != "menu")
            EntryFindings(page, report.entries[static_cast<std::size_t>(m.entry)]);
        if (m.name == "menu")
            TitleFindings(page, report.title);
        // A file's findings go beside the first moment showing it whose entry index is below 1;
        // later moments with the same file skip it through shown.
        if (!m.file.empty() && files.count(m.file) && !shown.count(m.file) && m.entry < 1) {
            FileFindings(page, *files[m.file]);
            shown.insert(m.file);
        }
        // The menu screen also takes the findings about infobck.bmp, unless an earlier moment has
        // shown them.
        if (m.name == "menu" && files.count("WH_Data\\infobck.bmp") && !shown.count("WH_Data\\infobck.bmp")) {
            FileFindings(page, *files["WH_Data\\infobck.bmp"]);
            shown.insert("WH_Data\\infobck.bmp");
        }
        page += "</div>\n</div>\n";
    }
    // entriesLeftOut counts the selectable entries that DrawMenuMoments left unpictured because of
    // the entry limit.
    if (moments.entriesLeftOut > 0)
        page += "<p>" + std::to_string(moments.entriesLeftOut) +
                " more entries the user can select are not pictured (--entries sets how many are).</p>\n";

    if (!moments.boxes.empty()) {
        page += "<h2>Message boxes</h2>\n";
        for (std::size_t i = 0; i < moments.boxes.size(); ++i) {
            page += "<div class=\"moment\" id=\"box-" + std::to_string(i + 1) + "\">\n";
            // A box with no picture name gets only its text.
            if (!moments.boxPictures[i].empty()) {
                tMenuMoment box;
                box.name = moments.boxPictures[i];
                box.caption = "message box " + std::to_string(i + 1);
                // The box's picture is listed by name only; its size is the file's own.
                page += "<img src=\"" + Escape(box.name) + ".png\" alt=\"" + Escape(box.caption) + "\">\n";
            }
            page += "<div class=\"text\"><h3>Message box " + std::to_string(i + 1) + "</h3><div class=\"box\">" +
                    Escape(moments.boxes[i]) + "</div></div>\n</div>\n";
        }
    }

    page += "<h2>Other findings</h2>\n";
    for (const tCheckedFile& f : report.files)
        if (!shown.count(f.name))
            FileFindings(page, f);
    // Entries not pictured that have something to say: their findings without a picture, as many as
    // the entries pictured; the text report has them all.
    std::set<int> pictured;
    for (const tMenuMoment& m : moments.moments)
        pictured.insert(m.entry);
    // The cap is the number of distinct entry indexes the moments carry, but at least 10; the -1
    // of moments without an entry is counted in that size too.
    const std::size_t most = std::max<std::size_t>(pictured.size(), 10);
    std::size_t listed = 0, more = 0;
    for (std::size_t i = 0; i < report.entries.size(); ++i) {
        // Entries already pictured, and entries with no problems, are skipped; the rest are listed
        // up to most and counted beyond it.
        if (pictured.count(static_cast<int>(i)) || report.entries[i].problems.empty())
            continue;
        if (listed < most) {
            EntryFindings(page, report.entries[i]);
            ++listed;
        } else
            ++more;
    }
    if (more > 0)
        page += "<p>" + std::to_string(more) +
                " more entries not pictured have findings; the text report (vestibule --check) lists them all.</p>\n";
    if (!report.skippedRecords.empty())
        page += "<p>" + std::to_string(report.skippedRecords.size()) +
                " record(s) of list.txt have no Name: the menu shows no entry for them.</p>\n";
    page += "</body>\n</html>\n";
    return page;
}

tPicturesResult WriteCheckPictures(const tCheckReport& report, const std::string& folder, int factor, int entryLimit,
                                   std::string& problem)
{
    // Each file is new, renamed over its name: a link already in the folder is replaced, never
    // written through. The first picture that cannot be written stops the run.
    std::string writeError;
    // writeError keeps the first failure's file and message, and the page is built only while it
    // stays empty.
    const tMomentSink sink = [&](const tMenuMoment& m, const std::uint32_t* pixels) {
        std::string error;
        // The pixels are the screen's already: enlarged by the display when the factor is above 1.
        if (!toolkit::gdi::WritePng(folder + "/" + m.name + ".png", pixels, m.width, m.height, 1, error)) {
            // The problem starts with the picture's file name, so it says which picture failed.
            writeError = m.name + ".png: " + error;
            return false;
        }
        return true;
    };
    const tMenuMoments moments = DrawMenuMoments(report, factor, entryLimit, sink);
    const std::string pagePath = folder + "/index.html";
    if (writeError.empty()) {
        const std::string page = CheckPage(report, moments, factor);
        std::string error;
        // WriteReplacedFile writes through the callback and then replaces pagePath; a short fwrite
        // makes the callback, and with it the whole write, fail.
        const bool written = toolkit::base::WriteReplacedFile(
            pagePath,
            [&](std::FILE* file, std::string&) {
                return std::fwrite(page.data(), 1, page.size(), file) == page.size();
            },
            error);
        if (!written)
            writeError = "index.html: " + error;
    }
    if (!writeError.empty()) {
        // No page may show pictures that are not there: a page of an earlier run goes too.
        std::remove(pagePath.c_str());
        // problem carries the write error, and NotWritten tells the caller that no page is left in
        // the folder.
        problem = writeError;
        return tPicturesResult::NotWritten;
    }
    // When everything was written, problem takes the drawing's own complaint: empty means Written,
    // anything else NotAllDrawn, and the page then reports the pictures as incomplete.
    problem = moments.problem;
    return problem.empty() ? tPicturesResult::Written : tPicturesResult::NotAllDrawn;
}
