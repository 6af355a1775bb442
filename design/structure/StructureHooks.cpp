#include "design/structure/StructureHooks.h"

#include "design/formeditor/ExplorerDragServices.h"
#include "design/formeditor/FormSearchEntries.h"
#include "design/formeditor/LayoutWindowDrops.h"
#include "design/methods/CompilerWindow.h"
#include "design/methods/GlobalSearchWindow.h"
#include "design/methods/VObjectsLists.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/ExplorerDragItems.h"
#include "design/structure/FieldProperties.h"
#include "design/structure/ObjectInUseAlert.h"
#include "design/structure/StructureDrops.h"
#include "design/structure/StructureFileOperations.h"
#include "design/structure/StructureFont.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/callback/DesignAlertServices.h"
#include "language/callback/StructureFileServices.h"
#include "language/core/DesignServices.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineStructureServices.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowKinds.h"

namespace {

// The design windows that take drops: the structure's window and the form editor's layout window.
DesignWindowDropRecord* DesignWindowRecordOf(HWND window) {
  if (DesignWindowDropRecord* record = StructureDropRecordOf(window)) return record;
  return LayoutWindowDropRecordOf(window);
}

// The server's new table (request 66) as the editor lays it out: its box from the name's width.
TbHandle NewDefinition(int16_t left, int16_t top, const unsigned char* name, int16_t table) {
  TbHandle d = NewTableDescriptor(table, 0);
  if (!d) return nullptr;
  SetDescriptorBox(d, TbRect{top, left, int16_t(top + kNewTableBoxHeight),
                             int16_t(left + StructureNameWidth(name, 0) + kNewTableNameMargin)});
  return d;
}

// A table another designer changed is drawn again as it now stands.
void RefreshTable(int32_t) {
  StructureView& view = TheStructureView();
  if (!view.window) return;
  // An open property dialog holds its table's box: the boxes are made again once it has closed.
  if (view.fieldDialog || view.tableDialog || view.relationDialog) {
    view.rebuildPending = true;
    return;
  }
  RebuildTableBoxes();
  InvalidateStructure();
}

// The explorer's grouped list for the design-object lists; without a model, none.
void BuildGroupedObjects(HierList* list, int32_t* counter, HierList** groupLists) {
  if (GroupMgr* manager = TheGroupMgr()) manager->BuildObjectsHierList(list, counter, groupLists);
}

void GroupName(int32_t group, unsigned char* name) {
  name[0] = 0;
  GroupMgr* manager = TheGroupMgr();
  if (ObjectQ9* item = manager && group > 0 ? manager->FindByKindAndId(kItemGroup, group) : nullptr) item->GetName(name);
}

// A result of the global search shown in the structure window: the table's box scrolled to and
// selected, and a field's properties opened.
bool ShowTableField(int16_t tableIndex, int16_t fieldIndex) {
  TableBox* box = TheStructureView().window ? BoxOfTable(int16_t(tableIndex + 1)) : nullptr;
  if (!box) return false;
  ScrollToTable(*box);
  if (fieldIndex < 0 || fieldIndex >= DescriptorFieldCount(box->descriptor)) {
    SelectTable(box);
    return true;
  }
  SelectField(box, int16_t(fieldIndex + 1));
  // The dialog belongs to the design process, whose loop waits while it is open.
  if (CurrentProcessNumber() == CurrentStructureState().designProcess) OpenFieldProperties(box, int16_t(fieldIndex + 1));
  return true;
}

// A form of a search result opens in the design process (started for it when needed), whose loop
// hands the layout window its events; asked from another process, it is left for that loop.
bool OpenFormInDesign(int16_t table, int16_t form, const std::string& object, int16_t page) {
  StructureState& s = CurrentStructureState();
  if (!DesignProcessRunning() && (!EnterDesign() || !DesignProcessRunning())) return false;
  if (CurrentProcessNumber() == s.designProcess) return OpenFormAtObject(table, form, object, page);
  s.pendingForm = PendingFormOpen{table, form, page, object};
  return true;
}

}  // namespace

void InstallStructureHooks() {
  InstallHook<CompilerWindowServices>(CompilerWindowServices{
      .designMenuChoice = [](int16_t menu, int16_t item) { return DoDesignMenuCommand(DesignCommand(menu, item)); },
      .installDesignMenuBar = InstallDesignMenuBar,
      .updateDesignMenus = UpdateDesignMenus,
  });
  InstallHook<ObjectListServices>(ObjectListServices{
      .isObjectAvailable = GroupMgr::IsObjectAvailable,
      .buildObjectsHierList = BuildGroupedObjects,
      .groupName = GroupName,
      .methodsChanged = MethodEntryChanged,
  });
  FormSearchServices forms = Installed<FormSearchServices>();
  forms.openFormAt = OpenFormInDesign;
  InstallHook<FormSearchServices>(forms);
  InstallHook<SearchResultServices>(SearchResultServices{.showTableField = ShowTableField});
  InstallHook<EngineStructureServices>(EngineStructureServices{.newTableDefinition = NewDefinition});
  InstallHook<DesignServices>(DesignServices{
      .refreshTableDisplay = RefreshTable,
      .designProcess = DesignProcessNumber,
      .projectMethodAdded = ProjectMethodListed,
      .renameProjectMethod = RenameProjectMethod});
  InstallHook<StructureFileServices>(StructureFileServices{
      .addTable = AddStructureTable,
      .addField = AddStructureField,
      .changeRelation = ChangeStructureRelation,
      .checkStructure = CheckStructureFile,
  });
  InstallHook<DesignAlertServices>(DesignAlertServices{
      .alertObjectAlreadyEdited = [](const unsigned char* name, uint32_t type, int16_t id) {
        AlertObjectAlreadyEdited(name, type, id, nullptr);
      }});
  InstallHook<DesignWindowDropServices>(DesignWindowDropServices{.recordOf = DesignWindowRecordOf});
  InstallHook<ExplorerDragServices>(ExplorerDragServices{.draggedItem = ExplorerDraggedItemOf});
}

int16_t StructureWindowKindHook(TbWindowPtr window, int32_t, int16_t event, const unsigned char*, intptr_t data) {
  if (window != TheStructureView().window) return 0;
  if (event == kWindowKindEventClose) {
    CloseStructureWindow();
    return 1;
  }
  const auto* record = reinterpret_cast<const TbEventRecord*>(data);
  return record && StructureWindowEvent(*record) ? 1 : 0;
}
