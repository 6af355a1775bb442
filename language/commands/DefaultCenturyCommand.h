// DefaultCenturyCommand: what the language's default-century command does with its parameters:
// it sets the century and, when given, the pivot of the two-digit-year window.
#pragma once

#include <cstdint>

void SetDefaultCenturyFromCommand(int32_t century, bool hasPivot, int32_t pivot);
