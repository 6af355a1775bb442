#include "language/core/LanguageCoreHooks.h"

#include "language/core/LanguageProcessEnd.h"
#include "language/core/ProcessNotifications.h"
#include "toolbox/system/LanguageServices.h"

void InstallLanguageCoreHooks() {
  InstallLanguageServices({DeliverMessagesOfCurrentProcess, HandleNotificationsOfCurrentProcess, EndLanguageProcess});
}
