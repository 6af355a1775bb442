// DesignToolbarMessages: the toolbar never acts itself: it posts, and the design process acts here
// between its events, so that what a button starts (a dialog, the explorer) runs in that process.
#include "design/structure/DesignToolbarMessages.h"

#include "design/methods/GlobalSearchWindow.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/StructureWindow.h"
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

template <>
const DesignToolbarServices ServiceHook<DesignToolbarServices>::kStandard = {.carryOut = NothingMore};

bool CarryOutDesignMessage(uint32_t message, uint16_t value) {
  switch (message) {
    case kMessageNewTable:
      if (value != kNewTableBehind) BringStructureWindowForward();
      NewTable(nullptr, nullptr);
      return true;
    case kMessageNewMethod: NewProjectMethod(true); return true;
    case kMessageNewForm: {
      // The form of the table current in the structure window, else of the first table.
      const TableBox* current = TheStructureView().current;
      const int16_t table = current && current->table > 0 ? current->table : int16_t(1);
      NewFormOfTable(table, true);
      return true;
    }
    case kMessageExplorer: OpenExplorer(int16_t(value)); return true;
    case kMessageStructure: BringStructureWindowForward(); return true;
    // The toolbar has made its field's text the search's: the dialog opens with it.
    case kMessageGlobalSearch:
    case kMessageSearch: OpenGlobalSearch(); return true;
    default: return DoDesignToolCommand(message, value) || Installed<DesignToolbarServices>().carryOut(message, value);
  }
}
