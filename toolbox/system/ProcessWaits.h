// ProcessWaits: the wait of the pseudo-resource front end (toolbox/streams/PseudoResWaitServices.h)
// as the scheduler gives it: the current process is delayed by the ticks and the others run.
#pragma once

#include "toolbox/streams/PseudoResWaitServices.h"

PseudoResWaitServices SchedulerPseudoResWaitServices();
