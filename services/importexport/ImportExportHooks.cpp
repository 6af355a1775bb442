/*
 * Installs the commands of the import and export subsystem by calling four registration functions
 * in turn, and keeps no state itself.
 */
#include "services/importexport/ImportExportHooks.h"

#include "services/importexport/ImportExportCommands.h"
#include "services/importexport/OlderImportExport.h"
#include "services/importexport/ODBCCommands.h"
#include "services/importexport/ODBCImportExportCommands.h"

void InstallImportExportHooks() {
  RegisterImportExportCommands();
  RegisterOlderImportExportCommands();
  RegisterODBCCommands();
  RegisterODBCImportExportCommands();
}
