// ToolbarsDialogServices: the dialog a dock view offers to show or hide its toolbars. The dialogs are
// built over the views and install it; without them no dialog opens and nothing changes.
#pragma once

#include "toolbox/values/ServiceHook.h"

class VArrayBoolean;
class VArrayString;

struct ToolbarsDialogServices {
  // Runs the dialog modally over the toolbars' titles and shown flags, which it edits in place; true
  // when the user accepted.
  bool (*run)(VArrayBoolean* shown, VArrayString* names);
};
template <>
const ToolbarsDialogServices ServiceHook<ToolbarsDialogServices>::kStandard;
