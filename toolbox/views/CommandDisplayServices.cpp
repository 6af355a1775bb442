/*
 * Fills the standard table with functions that do nothing, so a command can report a change
 * through it before controls or menus have installed their own answers.
 */
#include "toolbox/views/CommandDisplayServices.h"

namespace {

void NoControlState(VFrame*, bool, int16_t) {}
void NoControlRefresh(VFrame*, int16_t) {}
void NoControlLink(VFrame*, VCommand*) {}
void NoMenu(VObject*, VCommand*) {}

}  // namespace

template <>
const CommandDisplayServices ServiceHook<CommandDisplayServices>::kStandard = {
    .setControlEnabled = NoControlState,
    .refreshControl = NoControlRefresh,
    .forgetControlCommand = NoControlLink,
    .menuCommandChanged = NoMenu,
    .menuBarCommandChanged = NoMenu,
    .forgetMenuCommand = NoMenu,
};
