/*
 * Registers the quick-report commands, then puts its selector services and its report cleanup into
 * the program's installed hooks.
 */
#include "services/quickreport/QuickReportHooks.h"

#include "language/callback/QuickReportSelectorServices.h"
#include "language/core/ProcessEndServices.h"
#include "services/quickreport/QRSelectorServices.h"
#include "services/quickreport/QuickReportCommands.h"
#include "services/quickreport/QuickReportState.h"

void InstallQuickReportHooks() {
  RegisterQuickReportCommands();
  InstallHook<QuickReportSelectorServices>(QuickReportSelectorServicesOfAreas());
  // The reports a process kept for its tables go with it.
  ProcessEndServices ends = Installed<ProcessEndServices>();
  // Only this entry of the installed set is replaced, so its other callbacks are put back as
  // found.
  ends.releaseReportState = DisposeTableReportState;
  InstallHook<ProcessEndServices>(ends);
}
