/*
 * Supplies the standard service set, whose two dialogs answer false and leave the request as it
 * was.
 */
#include "toolbox/graphics/PrintDialogServices.h"

namespace {

bool Cancelled(PrintDialogRequest*) { return false; }

}  // namespace

template <>
const PrintDialogServices ServiceHook<PrintDialogServices>::kStandard = {.pageSetup = Cancelled, .print = Cancelled};
