// VObjectsLists: the hierarchical lists of design objects that the design windows show side by side
// (tables with their fields or forms, project methods, form methods, the explorer's groups, choice
// lists, menu bars, pictures, macros, constants, commands, plug-ins). Each list is built when its
// first user acquires it, shared by every view that shows it, kept up to date when a design object
// changes and disposed of when its last user releases it. A view never copies a list: it attaches
// to it (AttachHierListView), so a renamed table shows at once in every window. One instance for the
// client, replaced when a database opens (ObjectsLists, RenewObjectsLists).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/ServiceHook.h"
#include "toolbox/values/VObject.h"

// The slots, in their order inside the object.
enum : int16_t {
  kSlotTableFields = 0,
  kSlotTableForms,
  kSlotProjectMethods,
  kSlotFormMethods,
  kSlotExplorerGroups,
  kSlotChoiceLists,
  kSlotMenuBars,
  kSlotPictureLibrary,
  kSlotMacros,
  kSlotConstants,
  kSlotCommandThemes,
  kSlotCommands,
  kSlotPlugInCommands,
  kObjectListSlots,
};

// The kind codes that choose a slot's builder; 0: built on first use only.
enum : int32_t {
  kBuildNothing = 0,
  kBuildTableFields = 1,
  kBuildTableForms = 2,
  kBuildProjectMethods = 3,
  kBuildChoiceLists = 4,
  kBuildMenuBars = 5,
  kBuildPictureLibrary = 6,
  kBuildFormMethods = 7,
  kBuildMacros = 8,
  kBuildExplorerGroups = 9,
};

// The icons the builders give (application pictures).
enum : int32_t {
  kIconListTable = 600,
  kIconListForm = 601,
  kIconListMethodHidden = 602,
  kIconListCommand = 604,
  kIconListMacro = 607,
  kIconListTheme = 608,
  kIconListPlugInCommand = 609,
  kIconListPlugInTheme = 610,
  kIconListGroup = 620,
  kIconListFormMethods = 621,
  kIconListFormProtected = 624,
  kIconListFormMethodsProtected = 627,
  kIconListConstantTheme = 664,
  kIconListChoiceList = 924,
  kIconListMenuBar = 923,
  kIconListPicture = 925,
  kIconListFieldBase = 1150,
  kIconListSubtableForms = 157,
  kIconListPlugIn = 2131,
  kIconConstantText = 150,
  kIconConstantReal = 151,
  kIconConstantTime = 152,
  kIconConstantLong = 159,
};

constexpr int32_t kObjectListArray = 255;
constexpr int16_t kObjectListTextLimit = 255;

struct ObjectListSlot {
  int32_t useCount = 0;
  HierList list{};
  int32_t kindCode = 0;
  int32_t itemCounter = 0;
};

// What the lists ask of the structure's explorer model above this folder: whether an object is out of
// the trash ('FIQ9' n a table), and the explorer's grouped list built into a list, each group's
// sub-list handed to SetGroupList. Without the explorer every object is available and there are no
// groups; design/structure installs its GroupMgr.
struct ObjectListServices {
  bool (*isObjectAvailable)(TbTypeCode type, int32_t number);
  void (*buildObjectsHierList)(HierList* list, int32_t* itemCounter, HierList** groupLists);
  // The name of explorer group n, length-prefixed; empty when none.
  void (*groupName)(int32_t group, unsigned char* name);
  // A project method's entry changed in the method list (its name, its flags): the explorer's items
  // and the other designers follow.
  void (*methodsChanged)(int16_t methodNumber);
};
template <>
const ObjectListServices ServiceHook<ObjectListServices>::kStandard;

class VObjectsLists : public VObject {
 public:
  VObjectsLists();
  ~VObjectsLists() override;
  VObjectsLists(const VObjectsLists&) = delete;
  VObjectsLists& operator=(const VObjectsLists&) = delete;

  HierList* AcquireTableFields() { return Acquire(kSlotTableFields); }
  HierList* AcquireTableForms() { return Acquire(kSlotTableForms); }
  HierList* AcquireProjectMethods() { return Acquire(kSlotProjectMethods); }
  HierList* AcquireFormMethods() { return Acquire(kSlotFormMethods); }
  HierList* AcquireExplorerGroups() { return Acquire(kSlotExplorerGroups); }
  HierList* AcquireChoiceLists() { return Acquire(kSlotChoiceLists); }
  HierList* AcquireMenuBars() { return Acquire(kSlotMenuBars); }
  HierList* AcquirePictureLibrary() { return Acquire(kSlotPictureLibrary); }
  HierList* AcquireMacros() { return Acquire(kSlotMacros); }
  HierList* AcquireConstants() { return Acquire(kSlotConstants); }
  HierList* AcquireCommandThemes() { return Acquire(kSlotCommandThemes); }
  HierList* AcquireCommands() { return Acquire(kSlotCommands); }
  HierList* AcquirePlugInCommands() { return Acquire(kSlotPlugInCommands); }
  void ReleaseTableFields() { Release(kSlotTableFields); }
  void ReleaseTableForms() { Release(kSlotTableForms); }
  void ReleaseProjectMethods() { Release(kSlotProjectMethods); }
  void ReleaseFormMethods() { Release(kSlotFormMethods); }
  void ReleaseExplorerGroups() { Release(kSlotExplorerGroups); }
  void ReleaseChoiceLists() { Release(kSlotChoiceLists); }
  void ReleaseMenuBars() { Release(kSlotMenuBars); }
  void ReleasePictureLibrary() { Release(kSlotPictureLibrary); }
  void ReleaseMacros() { Release(kSlotMacros); }
  void ReleaseConstants() { Release(kSlotConstants); }
  void ReleaseCommandThemes() { Release(kSlotCommandThemes); }
  void ReleaseCommands() { Release(kSlotCommands); }
  void ReleasePlugInCommands() { Release(kSlotPlugInCommands); }
  HierList* Acquire(int16_t slot);
  void Release(int16_t slot);

  // Sub-lists by number; each acquires its list once more, which the caller releases.
  HierList* GetTableFieldList(int16_t table);
  HierList* GetGroupList(int32_t group);
  static void SetGroupList(HierList** array, HierList* list, int32_t group);
  void GetPlugInName(int16_t position, unsigned char* name) const;
  int16_t FindPlugInPosition(const unsigned char* name) const;
  HierList* AcquirePlugInThemes(int16_t position);

  bool IsTableFieldsInUse() const { return InUse(kSlotTableFields); }
  bool IsTableFormsInUse() const { return InUse(kSlotTableForms); }
  bool IsProjectMethodsInUse() const { return InUse(kSlotProjectMethods); }
  bool IsFormMethodsInUse() const { return InUse(kSlotFormMethods); }
  bool IsChoiceListsInUse() const { return InUse(kSlotChoiceLists); }
  bool IsExplorerGroupsInUse() const { return InUse(kSlotExplorerGroups); }
  bool InUse(int16_t slot) const { return slot >= 0 && slot < kObjectListSlots && fSlots[size_t(slot)].useCount > 0; }
  int32_t UseCount(int16_t slot) const { return InUse(slot) ? fSlots[size_t(slot)].useCount : 0; }
  HierList* List(int16_t slot) { return &fSlots[size_t(slot)].list; }

  // Rebuilds keeping the views attached (their expanded tables and groups and selection with keepViewState).
  void RebuildList(int16_t slot, bool keepViewState, bool useCurrentItem);
  // A table (field position 0) or one of its fields created, renamed or changed.
  void TableChanged(int16_t table, int16_t fieldPosition, bool keepViewState);
  // A form renamed (its position in the table's form list, from 1), or the table's forms as a whole (-1).
  void FormsChanged(int16_t table, int16_t formPosition, bool keepViewState, bool useCurrentItem);
  // A project method renamed (its position in the method list, from 1), or methods added or removed (-1).
  void MethodChanged(int16_t methodPosition, bool keepViewState, bool useCurrentItem);
  void ChoiceListsChanged() { RebuildList(kSlotChoiceLists, true, true); }
  void MenuBarsChanged() { RebuildList(kSlotMenuBars, false, false); }
  void PicturesChanged() { RebuildList(kSlotPictureLibrary, false, false); }
  void MacrosChanged() { RebuildList(kSlotMacros, false, false); }
  void RefreshExplorerGroups();

  // The builders' use: the slot's next item number.
  int32_t NextItemNumber(int16_t slot) { return ++fSlots[size_t(slot)].itemCounter; }
  int32_t* ItemCounter(int16_t slot) { return &fSlots[size_t(slot)].itemCounter; }

  std::array<HierList*, kObjectListArray> TableFieldLists{};
  std::array<HierList*, kObjectListArray> GroupLists{};
  std::array<HierList*, kObjectListArray> PlugInThemeLists{};
  std::array<std::string, kObjectListArray> PlugInNames{};  // Macintosh bytes

 private:
  void Build(int16_t slot);
  void ClearArrays(int16_t slot);
  void Reattach(int16_t slot, const struct ViewStates* kept);

  std::array<ObjectListSlot, kObjectListSlots> fSlots;
  bool fListening[2] = {false, false};  // menu bars, pictures
};

// The client's instance (gObjectsLists), made on first use; a database that opens makes a fresh one.
VObjectsLists& ObjectsLists();
void RenewObjectsLists();
// Every open method editor's panels shown again (their lists were rebuilt).
void RefreshMethodEditorPanels();

// The builders (each empties the list, sets its text limit, resets the item counter and fills it).
void BuildObjectList(VObjectsLists& lists, int16_t slot);
// The field sub-list of a table descriptor (a subtable's fields beneath its field).
HierList* NewFieldSubList(VObjectsLists& lists, TbHandle descriptor);
// The form sub-list of a table (the forms out of the trash, then each subtable's forms).
HierList* NewFormSubList(VObjectsLists& lists, int16_t slot, TbHandle descriptor);
// The macros that are not hidden, in their order.
void BuildMacroList(HierList* list, int32_t* itemCounter);

// An item with the builders' attributes.
HierItem AppendObjectItem(HierList* list, const unsigned char* text, int32_t reference, void* data, int32_t icon,
                          int32_t itemNumber, bool editable);
// The text a list item stands for in a method: a field as [Table]Field, a table as [Table], a form in
// quotes, a macro as "Macro:" and its number; otherwise its name. Empty for an item that inserts nothing.
std::u16string ObjectItemInsertion(HierItem item);

// The plug-in table's place (from 1) of the plug-in at that position (from 1) of the plug-ins' list,
// which leaves the repeated entries out; 0 for none.
int16_t PlugInTableNumberAt(int16_t position);
