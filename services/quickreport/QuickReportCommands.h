// QuickReportCommands: the language's quick-report commands (735 to 798, and the quick report of a
// stored document, 197, with its check, 216): areas made off-screen,
// the report's kind and table, its columns, rows, cell texts, fonts, totals and borders, the header
// and footer, the sort, the destination and the run, the document in a BLOB. Every command names
// its area first; an unknown area or a parameter out of range reports 9850 + the parameter's
// position in ERROR and the command does nothing more.
#pragma once

#include <cstdint>
#include <string>

enum : int16_t {
  kQRErrorNoArea = 9850,
  kQRErrorNotOffscreen = 9851,
};

void RegisterQuickReportCommands();
// The report document of that name (".q9qr" added when the name alone is none), in the default folder
// when the name has none: its path; false when there is no such document.
bool LoadQuickReportDocument(const std::string& name, int16_t table, std::string* path);
// The document opened into a report for the table and run into its own output; false when it ran not.
bool RunQuickReportDocument(int16_t table, const std::string& path, bool noDialog);
// The alert of a report document refused: it names the document and the chunk the reading stopped at.
void ShowDamagedDocument(const std::string& document, const std::string& chunk);
// The code the last quick-report command reported (0 none), for the tests and the shell.
int16_t LastQuickReportError();
