#include "toolbox/system/SchedulerState.h"

bool EventFetchInProgress = false;
