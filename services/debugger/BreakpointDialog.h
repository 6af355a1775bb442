// BreakpointDialog: ABreakManager::EditBreakpoint, the stored form "BreakPoint" run modally in the
// calling process with variables of its own: the breakpoint's location, its condition and skip count
// typed in, the disabled box, and the pair temporary / kept with the database. OK applies them (the
// skip count held to 0..1000), Cancel leaves the breakpoint as it was.
#pragma once

#include <cstdint>

struct DialogContext;

constexpr int16_t kMostSkipCount = 1000;

// The dialog open now (for the tests that drive it), null when none.
DialogContext* OpenBreakpointDialog();
