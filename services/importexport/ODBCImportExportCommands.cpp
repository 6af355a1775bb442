#include "services/importexport/ODBCImportExportCommands.h"

#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbFileNames.h"
#include "toolbox/system/ProgramKind.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ODBCCommands.h"
#include "services/importexport/ODBC_IE.h"

namespace {

enum : int16_t {
  kCmdImportOdbc = 880,
  kCmdExportOdbc = 881,
};

// The connection the process's ODBC commands hold; without one the login dialog would be asked for,
// which has no counterpart here.
CODBCDatabase* OpenConnection() {
  ODBCCommands* odbc = ExistingODBCCommands();
  if (odbc && odbc->connection && odbc->connection->connected) return odbc->connection.get();
  ShowImportExportText("Could not access the remote server.");
  return nullptr;
}

void CmdImportExportOdbc(CommandCall& call) {
  unsigned char text[256] = {0};
  GetParamText(call, 1, text);
  const std::string name = TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
  const int16_t table = DefaultTableOf(call);
  // A call that asks for the dialog (no second parameter, or a last "*") opens it on the table named;
  // the server has no desktop to show it and ends such a call as one cancelled.
  const bool dialogAsked = call.paramCount == 1 || IsStarParameter(call, call.paramCount);
  if (table != 0 && dialogAsked && !ProgramIsServer() && DatabaseReachable(call)) {
    SetOK(call.command == kCmdImportOdbc ? RunODBCImportDialog(table, name) : RunODBCExportDialog(table, name));
    return;
  }
  if (table == 0 || dialogAsked || !DatabaseReachable(call) || name.empty()) {
    SetOK(false);
    return;
  }
  if (call.command == kCmdImportOdbc) RunODBCImportCommand(table, name);
  else RunODBCExportCommand(table, name);
}

}  // namespace

bool RunODBCImportCommand(int16_t table, const std::string& source) {
  SetOK(false);
  CODBCDatabase* connection = OpenConnection();
  if (!connection) return true;
  IE_Settings settings(table, false);
  settings.format = kFormatOdbc;
  settings.engine = std::make_unique<CODBC_IE>(settings, *connection, true, source);
  if (settings.engine->AnalyseFile() != 0) {
    ShowImportExportText(settings.engine->ReaderFault() + ".");
    return true;
  }
  settings.MapImportToFields();
  SetOK(settings.engine->RunImport());
  return true;
}

bool RunODBCExportCommand(int16_t table, const std::string& destination) {
  SetOK(false);
  CODBCDatabase* connection = OpenConnection();
  if (!connection) return true;
  IE_Settings settings(table, false);
  settings.format = kFormatOdbc;
  settings.engine = std::make_unique<CODBC_IE>(settings, *connection, false, destination);
  settings.ExportAllFields();
  settings.engine->Rewind();
  if (settings.engine->recordCount == 0) {
    ShowImportExportText("There are no records to export.");
    return true;
  }
  SetOK(settings.engine->RunExport());
  return true;
}

void RegisterODBCImportExportCommands() {
  RegisterCommandRoutine(kCmdImportOdbc, CmdImportExportOdbc);
  RegisterCommandRoutine(kCmdExportOdbc, CmdImportExportOdbc);
}
