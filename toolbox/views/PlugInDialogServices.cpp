/*
 * Supplies the default services, which do nothing: both listing calls have no effect and a command
 * answers 0.
 */
#include "toolbox/views/PlugInDialogServices.h"

namespace {

void NoList(VObject*, VPlugIn*) {}
intptr_t NoCommand(VObject*, VFrame*, int32_t, intptr_t) { return 0; }

}  // namespace

template <>
const PlugInDialogServices ServiceHook<PlugInDialogServices>::kStandard = {
    .addPlugIn = NoList,
    .removePlugIn = NoList,
    .handleCommand = NoCommand,
};
