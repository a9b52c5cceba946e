// What tests may ask of program starts beyond WinExec: how many it has started, counted the moment
// each start succeeds, so a test can tell at once that an action started nothing instead of
// waiting for a program that does not come.
#pragma once

namespace toolkit::system {

// The programs WinExec has started in this process so far.
unsigned StartedProgramCount();

} // namespace toolkit::system
