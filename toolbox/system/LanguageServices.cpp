#include "toolbox/system/LanguageServices.h"

namespace {

// Without the language runtime: no process has messages waiting, nothing notifies it, and a record
// holds no language state to release.
void NoMessages() {}
void NoNotifications() {}
void NothingToRelease(int16_t) {}

LanguageServices gServices{NoMessages, NoNotifications, NothingToRelease};

}  // namespace

void InstallLanguageServices(const LanguageServices& services) { gServices = services; }

const LanguageServices& InstalledLanguageServices() { return gServices; }
