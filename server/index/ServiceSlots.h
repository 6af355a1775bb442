// ServiceSlots: how a hook table takes what is installed: each routine given, or the default for
// one that is not.
#pragma once

template <typename Routine>
void TakeService(Routine& slot, Routine given, Routine fallback) {
  slot = given ? given : fallback;
}
