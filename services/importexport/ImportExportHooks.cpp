#include "services/importexport/ImportExportHooks.h"

#include "services/importexport/ImportExportCommands.h"

void InstallImportExportHooks() { RegisterImportExportCommands(); }
