/*
 * Sends icon requests to the installed table; the standard one answers null for every number.
 */
#include "toolbox/graphics/DialogIconServices.h"

namespace {

TbHandle NoIcon(int16_t) { return nullptr; }

}  // namespace

template <>
const DialogIconServices ServiceHook<DialogIconServices>::kStandard = {.loadIcon = NoIcon};

TbHandle LoadDialogIcon(int16_t number) { return Installed<DialogIconServices>().loadIcon(number); }
