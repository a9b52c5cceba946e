// How many times this test program has allocated with operator new, so that a test can tell whether
// a stretch of the program's life allocated anything.
#pragma once

namespace fixtures {

long AllocationCount();

} // namespace fixtures
