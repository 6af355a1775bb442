// VToolbarsUserDialog: the dialog "ToolbarsUser" in which the user ticks the toolbars of a dock view to
// show: its area "vCheckList" holds a check list of the toolbars' titles over their shown flags, which
// it edits in place. The arrays stay the caller's.
#pragma once

#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class VArrayBoolean;
class VArrayString;

class VToolbarsUserDialog : public VDialQ9 {
 public:
  VToolbarsUserDialog(VArrayBoolean* shown, VArrayString* names);
  ~VToolbarsUserDialog() override;

  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;
  bool BindAreas() override;

 private:
  VArrayBoolean* fShown;
  VArrayString* fNames;
};

// Runs the dialog modally; true when it was accepted.
bool RunToolbarsUserDialog(VArrayBoolean* shown, VArrayString* names);
