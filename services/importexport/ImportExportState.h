// ImportExportState: the flags a run shares with what it calls: the user's cancel, a reader's
// error and a refused save; the ODBC commands' object of each process; the dialog open.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <memory>
#include <utility>

class IE_Dialog;
class VDialQ9;
class ODBCCommands;

struct ImportExportState {
  bool cancel = false;
  bool error = false;
  bool refusedSave = false;
  // The ODBC commands' object of each process by its number, with the process's record that made it.
  std::map<int16_t, std::pair<const void*, std::shared_ptr<ODBCCommands>>> odbc;
  // The import or export dialog open now, which its pane's area call-back draws.
  IE_Dialog* dialog = nullptr;
  // The data-source login dialog open now.
  VDialQ9* loginDialog = nullptr;
  // The folder each file dialog of the import and the export chose last, by its four-character key.
  std::map<uint32_t, std::string> rememberedFolders;
};

ImportExportState& CurrentImportExportState();
// The folder a file dialog of that key chose last (empty when none, when it is gone, or for the key
// 0), and the folder of the file it chose now.
std::string RememberedFolder(uint32_t key);
void RememberFolder(uint32_t key, const std::string& chosen);
void ResetImportExportState();
