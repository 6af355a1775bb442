#include "services/quickreport/QuickReportHooks.h"

#include "services/quickreport/QuickReportCommands.h"

void InstallQuickReportHooks() { RegisterQuickReportCommands(); }
