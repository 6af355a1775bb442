// QuickReportHooks: what the quick report gives the programs at their start: the language's
// quick-report commands.
#pragma once

void InstallQuickReportHooks();
