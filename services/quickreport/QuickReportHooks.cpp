#include "services/quickreport/QuickReportHooks.h"

#include "language/callback/QuickReportSelectorServices.h"
#include "services/quickreport/QRSelectorServices.h"
#include "services/quickreport/QuickReportCommands.h"

void InstallQuickReportHooks() {
  RegisterQuickReportCommands();
  InstallHook<QuickReportSelectorServices>(QuickReportSelectorServicesOfAreas());
}
