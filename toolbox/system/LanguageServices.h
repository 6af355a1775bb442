// LanguageServices: what a process receives from the language runtime just before it waits for
// events (the pending inter-process resource messages of the current process and the runtime's
// pending notifications), and the end of a language process: when its start routine returns, or
// once its fiber is gone for a process that did not come back (killed, or the table disposed of).
// The language core installs its own at start-up.
#pragma once

#include <cstdint>

struct LanguageServices {
  void (*deliverProcessResourceMessages)();
  void (*handleLanguageNotifications)();
  void (*endLanguageProcess)(int16_t slot);  // the record's position in the taskuser list
};

void InstallLanguageServices(const LanguageServices& services);
const LanguageServices& InstalledLanguageServices();

inline void DeliverProcessResourceMessages() { InstalledLanguageServices().deliverProcessResourceMessages(); }
inline void HandleLanguageNotifications() { InstalledLanguageServices().handleLanguageNotifications(); }
inline void LanguageProcessEnds(int16_t slot) { InstalledLanguageServices().endLanguageProcess(slot); }
