// The toolkit's value types in one include.
#pragma once

#include "toolkit/base/cstring.h"
#include "toolkit/base/ctime.h"
#include "toolkit/base/geometry.h"
#include "toolkit/base/win_types.h"
