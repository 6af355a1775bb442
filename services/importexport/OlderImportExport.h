// OlderImportExport: the older import and export commands' entries, a document of one format (0
// delimited text, 2 DIF, 3 SYLK) read into the table through its input form's values or the
// table's selection written through its output form's (a table without such a form: its fields).
// Both leave OK and DOCUMENT; a document name left empty asks for the file in the file dialog.
#pragma once

#include <cstdint>
#include <string>

// The default folder (the process's current folder, which the commands make the structure's),
// ended by its separator; empty when it cannot be had.
std::string DefaultFolderPrefix();

bool ExportByForm(const std::string& document, int16_t table, uint8_t format);
bool ImportByForm(const std::string& document, int16_t table, uint8_t format);

// The commands that call them: import and export of text, DIF and SYLK documents.
void RegisterOlderImportExportCommands();
