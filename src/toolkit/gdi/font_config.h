// Which fontconfig configuration the font engine uses: a program that carries its own fonts (a
// portable folder) has fonts/fonts.conf beside it, which names that folder's fonts and then the
// machine's configuration; every other program uses the machine's configuration as it is.
#pragma once

#include <string>

namespace toolkit::gdi {

// The folder's own configuration: <the executable's folder>/fonts/fonts.conf when that file exists
// (the executable found through /proc/self/exe, so a symlink to it or a moved folder still leads
// there); empty otherwise.
std::string OwnFontConfiguration();

// Makes `file` fontconfig's current configuration, its fonts scanned. False, with the machine's
// configuration left current, when the file cannot be read or holds no usable configuration.
bool UseFontConfiguration(const std::string& file);

} // namespace toolkit::gdi
