// FormsPrintingHooks: what form printing installs below it: the printing totals and state that the
// commands' statistics read, the printed page's size of the form editor's page limits, the printer-port
// test of the looks and the toolbox wrappers, and the printing commands.
#pragma once

void InstallFormsPrintingHooks();
