// DesignToolbarMessages: the toolbar never acts itself: it posts, and the design process acts here
// between its events, so that what a button starts (a dialog, the explorer) runs in that process.
#include "design/structure/DesignToolbarMessages.h"

#include "design/methods/GlobalSearchWindow.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerItems.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbWindows.h"

namespace {

bool NothingMore(uint32_t, uint16_t) { return false; }

void BringStructureWindowForward() {
  if (TbWindowPtr w = TheStructureView().window) {
    TbShowWindow(w);
    TbSelectWindow(w);
  }
}

}  // namespace

int16_t NewFormTable() {
  // The table current in the structure window, else the one chosen on the explorer's tables or forms
  // page, else the first.
  const TableBox* current = TheStructureView().current;
  int16_t table = current && current->table > 0 ? current->table : int16_t(0);
  if (ExplorerWindow* explorer = TheExplorer();
      table == 0 && explorer && explorer->IsOpen() && (explorer->Page() == kPageTables || explorer->Page() == kPageForms))
    table = explorer->NewFormTable();
  const int16_t count = DescriptorTableCount();
  if (table < 1 || table > count) table = 1;
  // A table its component keeps from view gives the form to the first one that can be viewed.
  if (!ComponentLetsView(kStructureDescriptorType, table))
    for (int16_t other = 1; other <= count; ++other)
      if (ComponentLetsView(kStructureDescriptorType, other)) return other;
  return table;
}

template <>
const DesignToolbarServices ServiceHook<DesignToolbarServices>::kStandard = {.carryOut = NothingMore};

bool CarryOutDesignMessage(uint32_t message, uint16_t value) {
  switch (message) {
    case kMessageNewTable:
      if (value != kNewTableBehind) BringStructureWindowForward();
      NewTable(nullptr, nullptr);
      return true;
    case kMessageNewMethod: NewProjectMethod(true); return true;
    case kMessageNewForm: NewFormOfTable(NewFormTable(), true); return true;
    case kMessageExplorer: OpenExplorer(int16_t(value)); return true;
    case kMessageStructure: BringStructureWindowForward(); return true;
    // The toolbar has made its field's text the search's: the dialog opens with it.
    case kMessageGlobalSearch:
    case kMessageSearch: OpenGlobalSearch(); return true;
    default: return DoDesignToolCommand(message, value) || Installed<DesignToolbarServices>().carryOut(message, value);
  }
}
