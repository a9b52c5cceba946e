// The files of the content folder WH_Data that the main window opens, by the names it opens them
// with (relative to the current directory; each component is found without regard to case).
#pragma once

inline constexpr const char* kContentFolder = "WH_Data";
inline constexpr const char* kAnimPicture = "WH_Data\\anim.bmp";
inline constexpr const char* kAnimVideo = "WH_Data\\anim.avi";
inline constexpr const char* kIntroPicture = "WH_Data\\intro.bmp";
inline constexpr const char* kIntroSound = "WH_Data\\intro.wav";
inline constexpr const char* kMenuPicture = "WH_Data\\main_01.bmp";
inline constexpr const char* kQuitStrip = "WH_Data\\Quit.bmp";
inline constexpr const char* kInstallStrip = "WH_Data\\Install.bmp";
inline constexpr const char* kRunStrip = "WH_Data\\Run.bmp";
inline constexpr const char* kListFile = "WH_Data\\list.txt";
inline constexpr const char* kInfoPanePicture = "WH_Data\\infobck.bmp";
inline constexpr const char* kMusic = "WH_Data\\music.wav";
