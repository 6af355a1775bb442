#include "language/core/LanguageCoreHooks.h"

#include "language/core/DisplayFormats.h"
#include "language/core/FileAccessChecks.h"
#include "language/core/LanguageProcessEnd.h"
#include "language/core/ProcessNotifications.h"
#include "language/core/RealTexts.h"
#include "toolbox/streams/FileAccessServices.h"
#include "toolbox/system/LanguageServices.h"
#include "toolbox/values/LanguageTextServices.h"

void InstallLanguageCoreHooks() {
  InstallLanguageServices({DeliverMessagesOfCurrentProcess, HandleNotificationsOfCurrentProcess, EndLanguageProcess});
  InstallLanguageTextServices({RealToText, ApplyAlphaFormat, ApplyNumberFormat});
  InstallFileAccessServices({IsFileReadOnly});
}
