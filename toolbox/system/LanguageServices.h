// LanguageServices: what a process receives from the language runtime just before it waits for
// events: the pending inter-process resource messages of the current process and the runtime's
// pending notifications. The language core installs its own at start-up.
#pragma once

struct LanguageServices {
  void (*deliverProcessResourceMessages)();
  void (*handleLanguageNotifications)();
};

void InstallLanguageServices(const LanguageServices& services);
const LanguageServices& InstalledLanguageServices();

inline void DeliverProcessResourceMessages() { InstalledLanguageServices().deliverProcessResourceMessages(); }
inline void HandleLanguageNotifications() { InstalledLanguageServices().handleLanguageNotifications(); }
