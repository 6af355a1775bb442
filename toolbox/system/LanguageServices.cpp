#include "toolbox/system/LanguageServices.h"

namespace {

// Without the language runtime: no process has messages waiting and nothing notifies it.
void NoMessages() {}
void NoNotifications() {}

LanguageServices gServices{NoMessages, NoNotifications};

}  // namespace

void InstallLanguageServices(const LanguageServices& services) { gServices = services; }

const LanguageServices& InstalledLanguageServices() { return gServices; }
