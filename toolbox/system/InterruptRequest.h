// InterruptRequest: the application's interrupt flag. The stop button of a progress window raises
// it; the long operation that tests it stops and lowers it.
#pragma once

#include <cstdint>

extern uint8_t& InterruptRequested;
