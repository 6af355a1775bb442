#include "services/importexport/ImportExportState.h"

#include "platform/state/ProgramState.h"

namespace {

ImportExportState gState;
const bool kRegistered = RegisterStateReset("services/importexport", ResetImportExportState);

}  // namespace

ImportExportState& CurrentImportExportState() { return gState; }

void ResetImportExportState() { gState = ImportExportState(); }
