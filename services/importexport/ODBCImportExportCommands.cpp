#include "services/importexport/ODBCImportExportCommands.h"

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "toolbox/system/ProgramKind.h"
#include "services/importexport/DimmedMenus.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportCommands.h"
#include "services/importexport/ODBCCommands.h"
#include "services/importexport/ODBC_IE.h"

namespace {

enum : int16_t {
  kCmdImportOdbc = 880,
  kCmdExportOdbc = 881,
};

void CmdImportExportOdbc(CommandCall& call) {
  ImportExportParameters read = ReadImportExportCommandParameters(call);
  const std::string name =
      TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(read.document + 1), read.document[0]));
  const int16_t table = DefaultTableOf(call);
  // A call that asks for the dialog (no second parameter, or a last "*") opens it on the table named;
  // the server has no desktop to show it and refuses such a call.
  const bool dialogAsked = read.showDialog;
  if (table != 0 && dialogAsked && ProgramIsServer()) {
    SetOK(false);
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  const bool withBlob = read.withBlob;
  std::vector<uint8_t>& blob = read.blob;
  if (table != 0 && dialogAsked && DatabaseReachable(call)) {
    DimmedMenus menus;
    menus.Dim();
    std::vector<uint8_t>* settings = withBlob ? &blob : nullptr;
    bool answered = true;
    SetOK(call.command == kCmdImportOdbc ? RunODBCImportDialog(table, name, settings, &answered)
                                         : RunODBCExportDialog(table, name, settings, &answered));
    if (answered && withBlob) StoreBlobResult(call, 2, blob);
    return;
  }
  if (table == 0 || dialogAsked || !DatabaseReachable(call) || (name.empty() && blob.empty())) {
    SetOK(false);
    return;
  }
  const bool done = call.command == kCmdImportOdbc ? RunODBCImportCommand(table, name, withBlob ? &blob : nullptr)
                                                   : RunODBCExportCommand(table, name, withBlob ? &blob : nullptr);
  if (done && withBlob) StoreBlobResult(call, 2, blob);
}

}  // namespace

namespace {

// The run's connection: the ODBC commands' one, else on a client the one made in the login
// dialog, the menus dimmed while it is open; the server has no one to ask. False when there is
// none; `cancelled` says whether the user cancelled the login (nothing is then said).
bool Connect(ODBC_IE_Settings& settings, bool importing, DimmedMenus& menus, bool* cancelled) {
  *cancelled = false;
  if (!settings.UseCommandsConnection()) {
    if (ProgramIsServer()) {
      ShowImportExportText("Could not access the remote server.");
      return false;
    }
    menus.Dim();
  }
  const int16_t r = importing ? settings.ConnectForImport(true) : settings.ConnectForExport(true);
  *cancelled = r == 2;
  return r == 0;
}

}  // namespace

bool RunODBCImportCommand(int16_t table, const std::string& given, std::vector<uint8_t>* blob) {
  SetOK(false);
  DimmedMenus menus;
  ODBC_IE_Settings settings(table);
  bool cancelled = false;
  if (!Connect(settings, true, menus, &cancelled)) return cancelled;
  const bool withSettings = blob && !blob->empty();
  if (withSettings && !settings.Read(*blob)) return false;
  if (withSettings && NewTableRefused(settings)) return true;
  // The table named by the call wins over the one the settings keep.
  const std::string source = given.empty() ? settings.sourceTable : given;
  if (source.empty() || !settings.UseImportTable(source)) return false;
  if (withSettings) settings.BindImportColumns();
  else settings.MapImportToFields();
  SetOK(settings.engine->RunImport());
  if (blob) settings.Write(blob);
  return true;
}

bool RunODBCExportCommand(int16_t table, const std::string& given, std::vector<uint8_t>* blob) {
  SetOK(false);
  DimmedMenus menus;
  ODBC_IE_Settings settings(table);
  bool cancelled = false;
  if (!Connect(settings, false, menus, &cancelled)) return cancelled;
  const bool withSettings = blob && !blob->empty();
  if (withSettings && !settings.Read(*blob)) return false;
  const std::string destination = given.empty() ? settings.sourceTable : given;
  if (destination.empty()) return false;
  settings.SetExportTable(destination);
  settings.sourceTable = destination;
  if (withSettings) settings.AddExportFields();
  else settings.ExportAllFields();
  settings.engine->Rewind();
  if (settings.engine->recordCount == 0) {
    ShowImportExportText("There are no records to export.");
  } else {
    SetOK(settings.engine->RunExport());
  }
  if (blob) settings.Write(blob);
  return true;
}

void RegisterODBCImportExportCommands() {
  RegisterCommandRoutine(kCmdImportOdbc, CmdImportExportOdbc);
  RegisterCommandRoutine(kCmdExportOdbc, CmdImportExportOdbc);
}
