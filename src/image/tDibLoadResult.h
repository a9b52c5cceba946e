// Where tDib::Load stopped: the picture itself only answers TRUE or FALSE, the content checker
// tells the author which step refused the file.
#pragma once

enum class tDibLoadStep {
    NotTried,         // no Load yet
    Loaded,           // the picture is loaded
    NoFileChosen,     // Load without a name, and the file dialog was cancelled
    CannotOpen,       // the file is missing or cannot be read
    ShortFileHeader,  // the file ends inside the 14-byte file header
    ShortInfoHeader,  // the file ends inside the 40-byte info header
    UnreadableHeader, // not a 40-byte info header, a side under 1, over 256 colours or over 2 GB of pixels
    ShortColorTable,  // the file ends inside the colour table
    ShortBits,        // the file ends before the pixel rows do
    OutOfMemory,      // no block for the picture
    NotEightBit,      // read, but not 8 bits per pixel (the message box says so)
    Compressed,       // read, but compressed (the message box says so)
};

struct tDibLoadResult {
    tDibLoadStep step = tDibLoadStep::NotTried;
};
