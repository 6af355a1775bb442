#include "toolbox/dialogs/VToolbarsUserDialog.h"

#include "toolbox/grids/VArrayView.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/views/VPlugIn.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr const char* kFormName = "ToolbarsUser";
constexpr const char* kAreaName = "vCheckList";

}  // namespace

VToolbarsUserDialog::VToolbarsUserDialog(VArrayBoolean* shown, VArrayString* names)
    : VDialQ9(nullptr, kFormName, true), fShown(shown), fNames(names) {}

VToolbarsUserDialog::~VToolbarsUserDialog() = default;

VPlugIn* VToolbarsUserDialog::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  if (areaName != kAreaName) return nullptr;
  auto* panel = new VPlugIn(this, data ? data->name : nullptr, data);
  auto* scroller = new VViewScroller(nullptr, true, false, false);
  panel->SetContent(scroller);
  auto* list = new VCheckList(scroller, 0, 0);
  list->SetTwoColumns(fShown, fNames);
  scroller->SetScrolledView(list, true);
  return panel;
}

bool VToolbarsUserDialog::BindAreas() {
  BindAreaCallback(kAreaName);
  return true;
}

bool RunToolbarsUserDialog(VArrayBoolean* shown, VArrayString* names) {
  VToolbarsUserDialog dialog(shown, names);
  return dialog.Open(0, 1);
}
