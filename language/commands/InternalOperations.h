// InternalOperations: the operations 2049 to 2065 that compiled code asks of the dispatcher.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"

// Numbers without an operation (2048, 2063, 2066 and up) do nothing.
void RunInternalOperation(CommandCall& call, int16_t number);
