#include "language/core/LanguageCoreHooks.h"

#include "language/core/ProcessNotifications.h"
#include "toolbox/system/LanguageServices.h"

void InstallLanguageCoreHooks() { InstallLanguageServices(ProcessNotificationServices()); }
