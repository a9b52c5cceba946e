// The table of the platform's error-code names that the error log uses.
#pragma once

#include <cstddef>

#include "toolkit/base/win_types.h"

struct tErrorName {
    const char* Name; // null in the row that ends the table
    DWORD Code;
};

// Rows of names; the table holds one more row, whose name is null and whose code is 0.
constexpr std::size_t kErrorNameCount = 985;

extern const tErrorName g_ErrorNames[kErrorNameCount + 1];
