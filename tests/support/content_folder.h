// A complete content folder made by code: every file the menu opens, each in the form its reader
// takes (8-bit pictures of the sizes the screens use, PCM sounds, a tiny palettized AVI, a list.txt
// with entries of every kind), and ways to damage one of them the way a badly copied folder would.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/list_writer.h"

namespace fixtures {

// The files of the content folder, as the program names them (inside "WH_Data").
const std::vector<std::string>& ContentFileNames();

struct ContentOptions {
    // The entries of list.txt; empty: a few of every kind (a caption, Run and Install entries).
    std::vector<ListRecord> records;
    // The intro video's length in pictures (10 a second).
    int videoFrames = 3;
};

// Writes "<root>/WH_Data/..." whole; false when a file could not be written.
bool WriteContentFolder(const std::string& root, const ContentOptions& options = {});
// The POSIX path of one content file below root.
std::string ContentFilePath(const std::string& root, const std::string& name);

// Ways a content file can be damaged.
enum class Damage {
    Missing,   // the file is not there
    Empty,     // zero bytes
    Truncated, // only its first half is left
    Random,    // the same length of random bytes (a fixed seed: every run sees the same bytes)
    Depth24,   // (pictures) a well-formed 24-bit picture in its place
    Rle8,      // (pictures) an 8-bit picture marked RLE-compressed, long enough to be read
};
const char* DamageName(Damage damage);
// Damages a file of a content folder written by WriteContentFolder; false when that failed.
bool DamageContentFile(const std::string& root, const std::string& name, Damage damage);

} // namespace fixtures
