#include "SchedulerState.h"

bool EventFetchInProgress = false;
