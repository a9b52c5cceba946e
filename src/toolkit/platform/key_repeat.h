// The pace of a held key's repeat, as a desktop sets it.
#pragma once

namespace toolkit::platform {

// The first repeat after `delayMs`, then one each `intervalMs`; by default the common desktops'
// pace (500 ms, then 30 ms).
struct KeyRepeatPace {
    int delayMs = 500;
    int intervalMs = 30;
};

} // namespace toolkit::platform
