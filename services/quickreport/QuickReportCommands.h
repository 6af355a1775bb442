// QuickReportCommands: the language's quick-report commands (735 to 798): areas made off-screen,
// the report's kind and table, its columns, rows, cell texts, fonts, totals and borders, the header
// and footer, the sort, the destination and the run, the document in a BLOB. Every command names
// its area first; an unknown area or a parameter out of range reports 9850 + the parameter's
// position in ERROR and the command does nothing more.
#pragma once

#include <cstdint>

enum : int16_t {
  kQRErrorNoArea = 9850,
  kQRErrorNotOffscreen = 9851,
};

void RegisterQuickReportCommands();
// The code the last quick-report command reported (0 none), for the tests and the shell.
int16_t LastQuickReportError();
