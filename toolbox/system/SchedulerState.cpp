#include "toolbox/system/SchedulerState.h"

namespace {

// Constant-initialised, so that code run by other files' static initialisers finds it ready.
constinit SchedulerState gState{};

}  // namespace

SchedulerState& CurrentSchedulerState() { return gState; }
