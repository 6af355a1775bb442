// ImportExportHooks: what the import and export subsystem gives the programs at their start: the
// language's import and export commands.
#pragma once

void InstallImportExportHooks();
