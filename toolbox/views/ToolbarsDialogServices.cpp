/*
 * Supplies the default service, which runs no dialog and answers false.
 */
#include "toolbox/views/ToolbarsDialogServices.h"

namespace {

bool NoDialog(VArrayBoolean*, VArrayString*) { return false; }

}  // namespace

template <>
const ToolbarsDialogServices ServiceHook<ToolbarsDialogServices>::kStandard = {.run = NoDialog};
