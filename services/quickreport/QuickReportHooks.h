// QuickReportHooks: what the quick report gives the programs at their start: the language's
// quick-report commands and the report objects of the call-back's quick-report selectors.
#pragma once

void InstallQuickReportHooks();
