/*
 * Supplies the standard answers for a dialog's menu, null for a command or shortcut and false for
 * a choice, so callers need not test for missing functions.
 */
#include "toolbox/views/MenuDialogServices.h"

namespace {

VCommand* NoCommand(VObject*, int32_t) { return nullptr; }
VShortcut* NoShortcut(VObject*, int32_t) { return nullptr; }
bool NoChoice(VObject*, VMenu*, int32_t, intptr_t) { return false; }

}  // namespace

template <>
const MenuDialogServices ServiceHook<MenuDialogServices>::kStandard = {
    .findCommand = NoCommand,
    .findShortcut = NoShortcut,
    .menuChoice = NoChoice,
};
