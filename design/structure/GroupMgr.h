// GroupMgr: the one holder of the explorer's item model for the open structure. It builds every item
// when the design environment starts, keeps one list per kind sorted by name, reads and writes the
// groups and the trash ('#GRP' resources, 252, entries, -1), moves items into and out of them, fills
// the explorer's hierarchical lists, and tells the other designers of the server what changed
// (design notices of kind 6) and applies theirs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/structure/ExplorerItems.h"
#include "platform/porting/TbMenus.h"

struct HierList;

// The explorer item notices (kind 6), by code.
enum : uint8_t {
  kNoticeGroupWritten = 0,
  kNoticeMethodAdded = 1,
  kNoticeFormAdded = 2,
  kNoticeSubFormAdded = 3,
  kNoticeTableAdded = 4,
  kNoticeGroupCreated = 5,
  kNoticeMethodTrash = 6,
  kNoticeFormTrash = 7,
  kNoticeTableTrash = 9,
  kNoticeGroupTrash = 10,
  kNoticeTrashEmptied = 11,
};

class GroupMgr : public VObject {
 public:
  GroupMgr() = default;
  ~GroupMgr() override;
  GroupMgr(const GroupMgr&) = delete;
  GroupMgr& operator=(const GroupMgr&) = delete;

  std::vector<ObjectQ9*>* GetKindList(int16_t kind);
  int32_t CountOfKind(int16_t kind);
  // Tables by table number (index + 1), every other kind by its object number.
  ObjectQ9* FindByKindAndId(int16_t kind, int32_t number);
  ObjectQ9* FindByName(int16_t kind, const unsigned char* name);
  ObjectQ9Trash* Trash() const { return fTrash; }
  // The group (the trash for '#GRP' 0), component or component group of that resource type and number.
  ObjectQ9Group* FindGroup(int32_t number, TbTypeCode type);

  ObjectQ9Group* CreateGroup(unsigned char* name, bool refresh, int32_t number);
  void LoadGroup(int16_t number, const unsigned char* name);
  // 0 when nothing moved (no group, refused, cancelled).
  int16_t MoveToGroup(ObjectQ9* item, ObjectQ9Group* group, bool refresh, bool force);
  bool TakeOutOfGroup(ObjectQ9* item, bool refresh);
  ObjectQ9Group* GetCurrentGroup(int16_t kind);
  void SetCurrentGroup(ObjectQ9* object, int16_t kind);

  // The groups' popup: item 4 of the trash texts (no group) first, then the groups indented by depth;
  // *selected the line of the kind's current group (1 when none).
  void FillGroupArray(std::vector<std::string>* lines, int16_t kind, int16_t* selected);
  // The group sub-menu of an item's context menu: no group (enabled when the item is in one), the groups
  // as FillGroupArray lists them, then the trash; each enabled when the moving item may go into it.
  // The number of groups.
  int16_t FillGroupMenu(TbMenuHandle menu, ObjectQ9* moving);
  // The item renamed as its kind is (a table through the structure editor, a project method through
  // the method list, a group unless another has the name, a form within its table); false when refused.
  bool RenameItem(ObjectQ9* item, const unsigned char* name, bool option);
  // The group at a position of that popup less one (0: none).
  ObjectQ9Group* GroupAtMenuPosition(int16_t position);
  void SetCurrentGroupFromMenu(int16_t position, int16_t kind);

  void AddTable(int16_t tableIndex, bool notify);
  void AddForm(int16_t tableIndex, int16_t formIndex, bool notify);
  // A form of the subtable of a table's field (fields and forms from 0).
  void AddSubForm(int16_t tableIndex, int16_t fieldIndex, int16_t formIndex, bool notify);
  // The forms of that subtable ('FIQ9' id) through every field that holds it.
  void AddSubFormsOf(int16_t subtableNumber);
  void AddMethod(int16_t listIndex, int16_t methodNumber, bool notify);
  void RemoveMethod(int16_t methodNumber);
  void RenameMethodById(int16_t methodNumber, const unsigned char* name);
  // The form's item takes the name and its sorted place in the lists.
  void RenameFormById(int16_t formNumber, const unsigned char* name);
  void RenameTableItem(int16_t tableIndex, const unsigned char* name);

  // The lines of the groups page: top-level tables, forms, methods and groups with theirs beneath.
  void FillTopLevelList(HierList* list);
  void FillTrashList(HierList* list);
  // The components page's lines after the plug-ins: each component (and component group outside a
  // component) with its groups beneath, their members beneath them.
  void FillComponentList(HierList* list);
  void RegisterList(HierList* list);
  void UnregisterList(HierList* list);
  void SetTrashList(HierList* list) { fTrashList = list; }
  void RefreshLists();
  // The lines of the lists that show the item let go of it, and so do the current groups: it is about
  // to be deleted, and the lists read their lines' items when they are filled again.
  void ForgetLines(const ObjectQ9* item);
  // After another designer emptied the trash: the items of the methods and forms that are gone, and
  // the trash's groups that went with them, dropped; the forms left take their places in their lists.
  void DropDeletedMembers();
  void SaveExpandedState(HierList* list);
  // Whether the design object ('FIQ9' a table by number, 'FOQ9' a form, 'CCQ9' a method) is out of the
  // trash; true while no model is built.
  static bool IsObjectAvailable(TbTypeCode type, int32_t number);
  // The grouped list of the design-object lists: the tables (with their fields), forms and methods
  // outside every group, then each group with its members beneath; each group's sub-list stored.
  void BuildObjectsHierList(HierList* list, int32_t* itemCounter, HierList** groupLists);
  // The change flags consumed: the explorer's own lists and its pages follow.
  void FlushRefresh();
  void HandleDesignNotice(const uint8_t* notice);
  // Items for the tables and project methods made elsewhere (the structure window, the web-services
  // wizard, another designer whose notice was missed); true when any came.
  bool SyncWithStructure();
  void SendItemNotice(uint8_t code, int16_t word, int32_t first, int32_t second);
  void MakeUniqueGroupName(unsigned char* name);

  // Set by the operations, consumed by FlushRefresh.
  bool methodsChanged = false, tablesChanged = false, formsChanged = false, tableNamesChanged = false;
  // One command's answers to the questions of names taken.
  bool stop = false, yesForAllMethods = false, yesForAllTables = false;
  bool applyingNotices = false;

 private:
  friend void BuildGroupMgr(bool skipDefaultGroups);
  void LoadAllMembers();
  void CreateDefaultGroups();
  void SetChangeFlags(int16_t kind);

  std::vector<ObjectQ9*> fTables, fForms, fMethods, fGroups;
  ObjectQ9Trash* fTrash = nullptr;
  std::vector<HierList*> fLists;
  HierList* fTrashList = nullptr;
  ObjectQ9Group* fCurrentGroup = nullptr;
  ObjectQ9Group* fCurrentTableGroup = nullptr;
  ObjectQ9Group* fCurrentMethodGroup = nullptr;
  ObjectQ9Group* fCurrentFormGroup = nullptr;
};

void BuildGroupMgr(bool skipDefaultGroups);
void ReleaseGroupMgr();
GroupMgr* TheGroupMgr();  // null while no model is built

// The hierarchical list's lines from items: skips hidden items, items of a parent when only the top
// level is wanted, and items without a name; a group's members go beneath its line.
int32_t FillHierListFromItems(std::vector<ObjectQ9*>& items, HierList* list, bool topLevelOnly);
// The item of a line, null for lines without one.
ObjectQ9* ItemOfHierLine(HierList* list, int32_t line);
