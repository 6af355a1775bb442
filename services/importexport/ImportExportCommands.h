// ImportExportCommands: the language's import and export of data (commands 665 and 666): a
// document, optional settings in a BLOB that the run also writes back, and the "*" that asks for
// the dialog. The outcome is the process's OK and, on success, the document's path in DOCUMENT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImportExportCommandArguments {
  std::string document;            // native path; empty: ask for a file
  std::vector<uint8_t>* settings = nullptr;  // the BLOB's bytes, or null without a BLOB
  bool showDialog = false;
};

class IE_Settings;
// The end of every run: DOCUMENT names the file when it succeeded, and OK says whether it did.
void PublishDocument(const IE_Settings& settings, bool ok);
// On the server, settings that ask for a new table in a database of compiled code: said so, the
// request dropped, and true (nothing is to be imported).
bool NewTableRefused(IE_Settings& settings);
// The whole import or export of the running process's default table; false when the settings of
// the BLOB could not be read (the BLOB is then left as it was).
bool RunImportCommand(int16_t table, ImportExportCommandArguments& arguments);
bool RunExportCommand(int16_t table, ImportExportCommandArguments& arguments);

void RegisterImportExportCommands();
