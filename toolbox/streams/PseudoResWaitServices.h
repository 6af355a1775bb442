// PseudoResWaitServices: how the pseudo-resource front end waits while another process holds the
// edit lock of a resource: the current process is delayed and the scheduler runs the others. The
// system installs it at start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct PseudoResWaitServices {
  void (*delayAndYield)(uint32_t ticks);
};

// Without a scheduler there are no other processes: the program's one thread waits the ticks out.
template <>
const PseudoResWaitServices ServiceHook<PseudoResWaitServices>::kStandard;
