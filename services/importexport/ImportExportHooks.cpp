#include "services/importexport/ImportExportHooks.h"

#include "services/importexport/ImportExportCommands.h"
#include "services/importexport/ODBCCommands.h"

void InstallImportExportHooks() {
  RegisterImportExportCommands();
  RegisterODBCCommands();
}
