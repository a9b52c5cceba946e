// The pictures: each loaded with tDib::Load as the menu loads it (its message boxes caught), then
// described from its headers as tDib's reader reads them, and measured against what the screen
// draws.
#include <string>
#include <string_view>

#include "app/ContentFiles.h"
#include "app/MainLayout.h"
#include "app/check/tCheckCapture.h"
#include "app/check/tContentCheck.h"
#include "image/tDib.h"
#include "toolkit/system/file.h"

namespace {

// How the screen draws a picture.
enum class Fit {
    OwnSize,   // at its own size from the area's top-left corner
    Stretched, // stretched to the target rectangle
    Strip,     // a button: three frames side by side
};

// One picture the menu loads: the name it opens, what it is used for, how the screen fits it, the
// size it is fitted to, and what stays on screen when it cannot be read. CheckPicture takes
// everything it reports from one of these.
struct PictureUse {
    const char* name;
    const char* use;
    Fit fit;
    // The target size matters for OwnSize and Stretched only. The strips leave it at 0 x 0, since
    // CheckSize's Strip case measures the picture's own width against three frames.
    int targetWidth;
    int targetHeight;
    const char* kept; // what the menu shows instead when the picture cannot be read
};

// CheckPictures checks these in this order, so the report lists the picture files in this order.
const PictureUse kPictures[] = {
    {kAnimPicture, "the background behind the intro video, loaded when the window is made and when the video starts",
     Fit::OwnSize, kAreaWidth, kAreaHeight, "keeps the grey 16 x 16 picture as the background behind the video"},
    {kIntroPicture, "the intro picture, shown after the video", Fit::OwnSize, kAreaWidth, kAreaHeight,
     "keeps the picture it showed before (anim.bmp, or the grey 16 x 16 picture) as the intro picture"},
    {kMenuPicture, "the main menu's background, behind the title, the list and the buttons", Fit::Stretched, kAreaWidth,
     kAreaHeight, "keeps the intro picture as the menu's background"},
    {kQuitStrip, "the Quit button: three frames side by side, normal, under the pointer, pressed", Fit::Strip, 0, 0,
     "keeps the grey 16 x 16 picture: a Quit button 5 x 16 pixels small"},
    {kInstallStrip, "the Install button: three frames side by side", Fit::Strip, 0, 0,
     "keeps the grey 16 x 16 picture: an Install button 5 x 16 pixels small"},
    {kRunStrip, "the Run button: three frames side by side", Fit::Strip, 0, 0,
     "keeps the grey 16 x 16 picture: a Run button 5 x 16 pixels small"},
    {kInfoPanePicture, "the info pane's backdrop, behind an entry's description", Fit::Stretched, kInfoPaneRect.Width(),
     kInfoPaneRect.Height(), "keeps the grey 16 x 16 picture, stretched over the info pane"},
};

// Takes long so that a header's width and height fit without a cast: 640 and 480 give "640 x 480".
std::string Size(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string Quoted(std::string text)
{
    // Line ends at the end of a caught box's text are dropped so the quote closes on the text
    // itself: "Cannot read\n" becomes 'Cannot read'.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return "'" + text + "'";
}

// What the menu does when the picture can't be read: the boxes it shows, then what stays.
std::string MenuReaction(const PictureUse& use, const tCaught& capture)
{
    std::string text;
    // The first box opens the sentence and each later one is joined with ", then": boxes A and B
    // give "the menu shows the message box 'A', then 'B'".
    for (const std::string& box : capture.boxes)
        text += (text.empty() ? "the menu shows the message box " : ", then ") + Quoted(box);
    // Only for the anim picture, and only when a box was caught, does the text add that the boxes
    // come twice, because that picture is loaded at two moments.
    if (std::string_view(use.name) == kAnimPicture && !text.empty())
        text += " (twice: when the window is made and when the video starts)";
    // With no box, the kept text follows "the menu ", so it reads "the menu keeps ..."; after
    // boxes it is joined with " and ".
    return text + (text.empty() ? "the menu " : " and ") + use.kept;
}

// Where ffmpeg's 8-bit copy of the picture goes: beside it, its name without the extension (nor
// the ";1" version a CD's file system may add) and "-8bit.bmp".
std::string EightBitCopyName(std::string path)
{
    const std::size_t slash = path.rfind('/');
    // The name starts after the last slash, or at 0 for a bare name. The semicolon and dot tests
    // below ignore anything before it, so a dot in a folder name is never taken for the extension.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t semicolon = path.rfind(';');
    // The suffix is cut only when a semicolon inside the name is followed by at least one
    // character and all of them are digits: "WH_Data/ANIM.BMP;1" loses ";1", while "a;b.bmp" keeps
    // its semicolon.
    if (semicolon != std::string::npos && semicolon >= nameStart && semicolon + 1 < path.size() &&
        path.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
        path.erase(semicolon);
    const std::size_t dot = path.rfind('.');
    // dot > nameStart keeps whole a name whose only dot comes first, such as ".bmp". Traced
    // through, "WH_Data/ANIM.BMP;1" gives "WH_Data/ANIM-8bit.bmp".
    if (dot != std::string::npos && dot > nameStart)
        path.erase(dot);
    return path + "-8bit.bmp";
}

// Commands that write the picture as an 8-bit uncompressed BMP with the classic 40-byte header.
std::string Bmp8Fix(const std::string& path)
{
    // Both paths pass through ShellWord so the commands can be pasted into a shell. convert
    // rewrites the picture in place, while ffmpeg writes the copy beside it.
    const std::string p = ShellWord(path);
    const std::string out = ShellWord(EightBitCopyName(path));
    return "convert " + p + " -colors 256 -type Palette -compress None BMP3:" + p +
           "  (ImageMagick; it writes 1 or 4 bits for a picture of 16 colours or fewer, where ffmpeg -i " + p +
           " -pix_fmt pal8 -c:v bmp " + out + " writes 8 bits always)";
}

// What ReadHeaders learned, step by step: opened and read tell Cause how far it got, and the
// header fields mean something only when read is true.
struct Headers {
    bool opened = false;
    bool read = false;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    // The file's length in bytes, quoted by Cause in its short-file messages.
    unsigned long long length = 0;
};

Headers ReadHeaders(const std::string& path)
{
    Headers headers;
    CFile file;
    // When the file cannot be opened, opened stays false and every other field keeps its zero
    // value.
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return headers;
    headers.opened = true;
    headers.length = file.GetLength();
    // The headers go through tDib's own header reader, so Cause examines the fields the loader
    // examined.
    headers.read = tDib::ReadBmpHeaders(&file, &headers.file, &headers.info) != FALSE;
    return headers;
}

// Why the reader refused the file, from its headers and the step at which the reader stopped.
std::string Cause(const Headers& h, tDibLoadStep step, std::string& fix, const std::string& path)
{
    const BITMAPINFOHEADER& info = h.info;
    if (!h.opened)
        return "the file cannot be opened for reading";
    // Only a short file header is told apart, by the loader's step. Any other failure of
    // ReadBmpHeaders is reported as a short info header.
    if (step == tDibLoadStep::ShortFileHeader)
        return "the file is too short for a BMP file header (" +
               Counted(static_cast<long long>(h.length), "byte", "bytes") + ")";
    if (!h.read)
        return "the file is too short for a BMP info header (" +
               Counted(static_cast<long long>(h.length), "byte", "bytes") + ")";
    // The checks run in order (header size, bit depth, compression, row order, size) and only the
    // first one that fails is reported. Each sets fix to the 8-bit conversion, except an unknown
    // header size, which clears it because the file may not be a BMP at all.
    if (info.biSize != 40) {
        fix = Bmp8Fix(path);
        if (info.biSize == 12)
            return "the picture has the old 12-byte OS/2 header; the menu reads only the 40-byte BITMAPINFOHEADER";
        if (info.biSize == 52 || info.biSize == 56 || info.biSize == 64 || info.biSize == 108 || info.biSize == 124)
            return "the picture was saved with a newer BMP header (" + std::to_string(info.biSize) +
                   " bytes); the menu reads only the 40-byte BITMAPINFOHEADER";
        fix.clear();
        return "not a BMP picture the menu can read: its info header's size field reads " +
               std::to_string(info.biSize) + ", where the menu needs 40";
    }
    if (info.biBitCount != 8) {
        fix = Bmp8Fix(path);
        return "a " + std::to_string(info.biBitCount) +
               "-bit picture; the menu reads only 8-bit pictures with a colour table";
    }
    if (info.biCompression != BI_RGB) {
        fix = Bmp8Fix(path);
        return info.biCompression == BI_RLE8
                   ? "the picture is RLE-compressed; the menu reads only uncompressed pictures"
                   : "the picture is compressed (type " + std::to_string(info.biCompression) +
                         "); the menu reads only uncompressed pictures";
    }
    if (info.biHeight < 0) {
        fix = Bmp8Fix(path);
        return "the rows are stored top-down (a negative height); the menu reads only bottom-up pictures";
    }
    // Negative heights were returned above, so only a zero height or a width below 1 gets here.
    if (info.biWidth < 1 || info.biHeight == 0)
        return "the header gives a size of " + Size(info.biWidth, info.biHeight) + ", no picture";
    if (!tDib::IsReadableHeader(info))
        return "the header claims " + std::to_string(info.biClrUsed) +
               " colours or a size beyond what a picture can have";
    // The loader's later steps are weighed only once the header itself has passed every check.
    if (step == tDibLoadStep::TooLarge)
        return "the picture has " + Size(info.biWidth, info.biHeight) + " pixels, more than the " +
               std::to_string(tDib::kLargestPicture) + " bytes of pixels a picture may hold";
    if (step == tDibLoadStep::ShortColorTable)
        return "the file ends inside its colour table";
    if (step == tDibLoadStep::ShortBits) {
        // Each row takes one byte per pixel, padded to a multiple of four: a 641 x 480 picture
        // needs 644 * 480 = 309,120 bytes from bfOffBits.
        const unsigned long long need = static_cast<unsigned long long>((info.biWidth + 3) & ~3) * info.biHeight;
        return "the file ends before its pixel rows do: " + Counted(static_cast<long long>(need), "byte", "bytes") +
               " from offset " + std::to_string(h.file.bfOffBits) + ", but the file has " +
               Counted(static_cast<long long>(h.length), "byte", "bytes");
    }
    // Reached when the header passes every check and the step matches none of the cases above.
    return "the menu's picture reader refuses it";
}

// Facts come from the header alone, so they can be given for a picture the reader refused. Width
// and height carry empty text because size already shows them.
void Describe(tCheckedFile& f, const BITMAPINFOHEADER& info)
{
    f.Fact("size", Size(info.biWidth, info.biHeight) + " pixels");
    f.Fact("width", info.biWidth, "");
    f.Fact("height", info.biHeight, "");
    f.Fact("bitsPerPixel", info.biBitCount, std::to_string(info.biBitCount) + " bits per pixel");
    // The colour count is given only when CountDibColors returns more than zero.
    const int colours = CountDibColors(&info);
    if (colours > 0)
        f.Fact("colours", colours, Counted(colours, "colour", "colours"));
    f.Fact("headerSize", info.biSize, std::to_string(info.biSize) + "-byte header");
    // Compression is named only for a compressed picture: RLE8 by name, any other type by its
    // number.
    if (info.biCompression != BI_RGB)
        f.Fact("compression", info.biCompression,
               info.biCompression == BI_RLE8 ? std::string("RLE8")
                                             : "compression " + std::to_string(info.biCompression));
}

// Whether the screen draws the picture as it is.
void CheckSize(tCheckedFile& f, const PictureUse& use, int width, int height)
{
    const std::string size = Size(width, height);
    const std::string target = Size(use.targetWidth, use.targetHeight);
    switch (use.fit) {
    case Fit::OwnSize:
        // Only OwnSize offers a resize. convert's "!" forces the exact size, ignoring the aspect
        // ratio, and the picture is then written again as 8-bit and uncompressed.
        if (width != use.targetWidth || height != use.targetHeight)
            f.Problem(tSeverity::Warning, "the picture is " + size + ", not " + target,
                      "the menu draws it at " + size +
                          " from the top-left corner of the 640 x 480 area, not stretched to it",
                      "convert " + ShellWord(f.foundAs) + " -resize '" + std::to_string(use.targetWidth) + "x" +
                          std::to_string(use.targetHeight) +
                          "!' -colors 256 -type Palette -compress None BMP3:" + ShellWord(f.foundAs));
        break;
    case Fit::Stretched:
        if (width != use.targetWidth || height != use.targetHeight)
            f.Problem(tSeverity::Warning, "the picture is " + size + ", not " + target,
                      "the menu stretches it to " + target + " by repeating or dropping rows and columns");
        break;
    case Fit::Strip:
        // Frames are width / 3 pixels wide, rounded down: a 302-pixel strip gives frames of 100
        // and 2 columns that are never shown.
        f.Fact("buttonSize", width / 3, "a button of " + Size(width / 3, height));
        if (width % 3 != 0)
            f.Problem(tSeverity::Warning,
                      "the strip is " + std::to_string(width) + " pixels wide, which does not divide by three",
                      "the menu makes each frame " + std::to_string(width / 3) + " pixels wide; the last " +
                          Counted(width % 3, "column is", "columns are") + " never shown");
        break;
    }
}

// Loads the picture as the menu does, then fills its file entry in one of three ways: described
// and measured when read, given the menu's reaction when not found, or given a cause from its
// headers when found but refused.
void CheckPicture(tCheckReport& report, tCheckCapture& capture, const PictureUse& use)
{
    tCheckedFile f = LookUpContentFile(use.name, use.use);
    tDib picture;
    // This first Take empties the capture of anything caught before, so caught holds only the
    // message boxes of this one load.
    capture.Take();
    f.read = picture.Load(use.name) != FALSE;
    const tCaught caught = capture.Take();
    if (f.read) {
        const BITMAPINFOHEADER& info = picture.GetHeader()->bmiHeader;
        Describe(f, info);
        CheckSize(f, use, info.biWidth, info.biHeight);
    } else if (!f.found) {
        // With no path found, nothing has been reported yet. With a path found but not accepted,
        // the code relies on LookUpContentFile having added the last problem, and only fills in
        // its menu text.
        if (f.foundAs.empty())
            f.Problem(tSeverity::Error, "the file is missing", MenuReaction(use, caught));
        else
            f.problems.back().menu = MenuReaction(use, caught);
    } else {
        // The headers are read from foundAs, the path found on disk, to explain the refusal.
        const Headers headers = ReadHeaders(f.foundAs);
        capture.Take(); // the headers' second read reports nothing new
        if (headers.read)
            Describe(f, headers.info);
        std::string fix;
        // The step at which the loader stopped picks among the causes, and Cause may set fix.
        const std::string cause = Cause(headers, picture.GetLastLoad().step, fix, f.foundAs);
        f.Problem(tSeverity::Error, cause, MenuReaction(use, caught), fix);
    }
    report.files.push_back(std::move(f));
}

} // namespace

void CheckPictures(tCheckReport& report, tCheckCapture& capture)
{
    // Each entry of kPictures adds exactly one file to the report.
    for (const PictureUse& use : kPictures)
        CheckPicture(report, capture, use);
}
