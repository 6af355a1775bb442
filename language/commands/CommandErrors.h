// CommandErrors: how a command raises a runtime error: with the running method's line, or with no
// method reference while compiled code runs. The code always ends pending in the process, also
// for a command run outside any method (the call-back's field commands), so that a failure is
// never read as success.
#pragma once

#include <cstdint>

void RaiseCommandError(int16_t code);
