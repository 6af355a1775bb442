/*
 * Carries six import and export commands from the command call to a finished run. One routine
 * serves them all: it clears OK, takes the table and document name, and picks direction and format
 * from the command number. Each direction builds its own IE_Settings, maps values through a form
 * or else the table's fields, settles the path and runs the engine. Export maps its items before
 * it asks for a file, while import must open the file first. Both publish the document and the
 * outcome on success and on failure alike.
 */
#include "services/importexport/OlderImportExport.h"

#include <cstring>

#include "design/formeditor/TableForms.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/DocumentPaths.h"
#include "language/core/CommandDispatch.h"
#include "platform/host/HostFolderItems.h"
#include "platform/host/HostPaths.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportCommands.h"
#include "services/importexport/ImportExportTexts.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

enum : int16_t {
  kCmdImportDif = 84,
  kCmdImportSylk = 85,
  kCmdExportDif = 86,
  kCmdExportSylk = 87,
  kCmdImportText = 167,
  kCmdExportText = 168,
};

// The process's chosen form of the table, else the one its form list names, else its first.
std::string FormOfTable(int16_t table, bool input) {
  // A form counts as chosen only with both a number and a name; otherwise the form list decides.
  const FormReference& chosen = input ? CommandState().Table(table).inputForm : CommandState().Table(table).outputForm;
  if (chosen.formNumber != 0 && !chosen.name.empty()) return chosen.name;
  int32_t inputAt = -1, outputAt = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, &inputAt, &outputAt);
  const int32_t at = input ? inputAt : outputAt;
  // The index starts at -1, so a table whose list names no form for this direction fails the range
  // test and gets its first form outside the trash.
  if (at >= 0 && size_t(at) < forms.size()) return forms[size_t(at)].name;
  for (const TableFormEntry& form : forms)
    if (!form.InTrash()) return form.name;
  return {};
}

// A document named without a folder is the default folder's: its full path is the one the run
// opens and DOCUMENT gives back.
std::string InDefaultFolder(const std::string& document) {
  // A name holding a separator anywhere passes unchanged, even a relative one. With the prefix
  // "/data/", "out.txt" becomes "/data/out.txt".
  if (document.empty() || document.find(kHostPathSeparator) != std::string::npos) return document;
  return DefaultFolderPrefix() + document;
}

}  // namespace

std::string DefaultFolderPrefix() {
  std::string folder;
  // Without a current folder the prefix is empty, so the document keeps its bare name.
  if (HostGetCurrentFolder(&folder) != 0) return {};
  if (folder.empty() || folder.back() != kHostPathSeparator) folder += kHostPathSeparator;
  return folder;
}

bool ExportByForm(const std::string& document, int16_t table, uint8_t format) {
  IE_Settings settings(table, true);
  SetOK(false);
  settings.format = format;
  settings.allRecords = 0;
  settings.CreateEngine();
  settings.ExportFieldsFromForm(FormOfTable(table, false));
  // A table without a form, or whose form holds no value, gives its fields.
  if (settings.items.empty()) settings.ExportAllFields();
  const std::string path = document.empty() ? settings.ChooseExportFile() : InDefaultFolder(document);
  if (path.empty() || !settings.SetDataFile(path)) {
    PublishDocument(settings, false);
    return false;
  }
  // The rewind comes before the count is read; a selection of no records ends in an alert and a
  // failed run.
  settings.engine->Rewind();
  bool ok = false;
  if (settings.engine->recordCount == 0) {
    // The alert takes a length-prefixed text, so the length goes into byte 0 and the characters
    // follow it without a terminator.
    unsigned char message[256];
    message[0] = uint8_t(std::strlen(kNoRecordsMessage));
    std::memcpy(message + 1, kNoRecordsMessage, message[0]);
    ShowAttentionAlert(message);
  } else if (settings.CreateExportEngine()) {
    ok = settings.engine->RunExport();
  }
  PublishDocument(settings, ok);
  settings.CloseDataFile();
  return ok;
}

bool ImportByForm(const std::string& document, int16_t table, uint8_t format) {
  IE_Settings settings(table, true);
  SetOK(false);
  const std::string path = document.empty() ? settings.ChooseImportFile() : InDefaultFolder(document);
  // The file has to be open before the mapping below, because opening it is what gives the
  // settings an engine and columns to map.
  if (path.empty() || !settings.OpenDataFileAs(path, format, nullptr)) {
    PublishDocument(settings, false);
    return false;
  }
  // A table without a form, or whose form holds no value, gives its fields.
  if (!settings.MapImportFromForm(FormOfTable(table, true))) settings.MapImportToFields();
  const bool ok = settings.engine && settings.engine->RunImport();
  PublishDocument(settings, ok);
  settings.CloseDataFile();
  return ok;
}

namespace {

// An optional table (runtime error 5 without one), then the document's name.
void CmdOlderImportExport(CommandCall& call) {
  SetOK(false);
  int16_t n = 1;
  unsigned char name[256];
  // A table of 0 ends the command here, with OK still false from the first line.
  const int16_t table = TakeTableAndFormName(call, n, name);
  if (table == 0 || !DatabaseReachable(call)) return;
  const std::string document = NativePathOfText(name);
  switch (call.command) {
    case kCmdImportText: ImportByForm(document, table, kFormatDelimited); break;
    case kCmdImportDif: ImportByForm(document, table, kFormatDif); break;
    case kCmdImportSylk: ImportByForm(document, table, kFormatSylk); break;
    case kCmdExportText: ExportByForm(document, table, kFormatDelimited); break;
    case kCmdExportDif: ExportByForm(document, table, kFormatDif); break;
    case kCmdExportSylk: ExportByForm(document, table, kFormatSylk); break;
    default: break;
  }
}

}  // namespace

void RegisterOlderImportExportCommands() {
  // This list and the switch above must agree: a command registered here without a case there
  // would only clear OK.
  for (int16_t command : {kCmdImportDif, kCmdImportSylk, kCmdExportDif, kCmdExportSylk, kCmdImportText, kCmdExportText})
    RegisterCommandRoutine(command, CmdOlderImportExport);
}
