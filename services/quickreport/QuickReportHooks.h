// QuickReportHooks: what the quick report gives the programs at their start: the language's
// quick-report commands, the report objects of the call-back's quick-report selectors, and the
// release of a process's kept reports when it ends.
#pragma once

void InstallQuickReportHooks();
