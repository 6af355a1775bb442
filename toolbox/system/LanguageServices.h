// LanguageServices: what a process receives from the language runtime just before it waits for
// events (the pending inter-process resource messages of the current process and the runtime's
// pending notifications), and the end of a language process: when its start routine returns, or
// once its fiber is gone for a process that did not come back (killed, or the table disposed of).
// The language core installs its own at start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct LanguageServices {
  void (*deliverProcessResourceMessages)();
  void (*handleLanguageNotifications)();
  void (*endLanguageProcess)(int16_t slot);  // the record's position in the taskuser list
};
template <>
const LanguageServices ServiceHook<LanguageServices>::kStandard;

inline void DeliverProcessResourceMessages() { Installed<LanguageServices>().deliverProcessResourceMessages(); }
inline void HandleLanguageNotifications() { Installed<LanguageServices>().handleLanguageNotifications(); }
inline void LanguageProcessEnds(int16_t slot) { Installed<LanguageServices>().endLanguageProcess(slot); }
