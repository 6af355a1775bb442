// PseudoResWaitServices: how the pseudo-resource front end waits while another process holds the
// edit lock of a resource: the current process is delayed and the scheduler runs the others. The
// system installs it; without a scheduler there are no other processes, and the program's one
// thread waits the ticks out before it tries again.
#pragma once

#include <cstdint>

struct PseudoResWaitServices {
  void (*delayAndYield)(uint32_t ticks);
};

void InstallPseudoResWaitServices(const PseudoResWaitServices& services);
const PseudoResWaitServices& GetPseudoResWaitServices();
