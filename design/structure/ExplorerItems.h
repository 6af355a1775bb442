// ExplorerItems: the explorer's item model. Each line of the explorer's lists carries one item, an
// ObjectQ9 that wraps a design object (a table, a form, a project method, a group, the trash) and
// answers through one virtual interface what the explorer asks of it. An item holds only the numbers
// that find its object; names and flags are read from the structure each time they are asked for.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

enum : int16_t {
  kItemTable = 1,
  kItemMethod = 2,
  kToolkitChoiceList = 4,
  kToolkitMenuBar = 5,
  kToolkitMenu = 6,
  kToolkitTips = 10,
  kToolkitStringList = 11,
  kToolkitFilter = 12,
  kItemDatabaseMethod = 16,
  kToolkitPicture = 18,
  kToolkitStyleSheet = 19,
  kItemGroup = 23,
  kItemForm = 24,
  kItemSubForm = 31,
};

// A form of a table or of a subtable: both share the forms' lists and behave as forms.
inline bool IsFormKind(int16_t kind) { return kind == kItemForm || kind == kItemSubForm; }

// Icons of the kinds, application pictures drawn by the hierarchical lists.
enum : int16_t {
  kIconTable = 600,
  kIconForm = 601,
  kIconFormProtected = 624,
  kIconGroup = 620,
  kIconTrash = 463,
  kIconChoiceList = 605,
  kIconMenuBar = 622,
  kIconTips = 816,
  kIconFilter = 435,
  kIconPicture = 462,
  kIconStyleSheet = 621,
  kIconComponent = 606,
};

constexpr uint8_t kStateExpanded = 1;  // state A
constexpr uint8_t kStateInTrash = 2;   // state B
constexpr int32_t kLongestObjectName = 31;
constexpr TbTypeCode kGroupType = TbFourCC("#GRP");
// A component's members, a component's groups' members, and the component's own data.
constexpr TbTypeCode kModuleType = TbFourCC("#MOD");
constexpr TbTypeCode kModuleGroupType = TbFourCC("#GMO");
constexpr TbTypeCode kModuleDataType = TbFourCC("MODQ");

class ObjectQ9Group;
class GroupMgr;

// One line of an item's drawn preview: an icon (0: none) in the box left of the text's column, the
// head in its face (bold 1, italic 2, underline 4), then the tail plain, at its column when one is set.
struct PreviewLine {
  int16_t icon = 0;
  std::string head;
  uint8_t face = 0;
  std::string tail;
  int16_t tailColumn = 0;
};
constexpr uint8_t kPreviewBold = 1, kPreviewItalic = 2, kPreviewHeading = 5;  // heading: bold and underline

class ObjectQ9 : public VObject {
 public:
  explicit ObjectQ9(int32_t number) : fNumber(number) {}

  uint8_t stateA = 0;
  uint8_t stateB = 0;
  int32_t Number() const { return fNumber; }
  void SetNumber(int32_t number) { fNumber = number; }
  ObjectQ9Group* parent = nullptr;

  // The name as stored, length-prefixed; kept in the item until the next call.
  virtual const unsigned char* GetNamePtr();
  virtual void GetName(unsigned char* out, bool withoutParentheses = false) = 0;
  // The object takes the name (cut to 31 characters) and the item its sorted place again.
  virtual void Rename(const unsigned char* name, bool notify = false);
  virtual void RefreshName() {}
  virtual int16_t GetKind() const = 0;
  virtual int16_t GetIcon() = 0;
  virtual void MarkInTrash() { stateB |= kStateInTrash; }
  virtual bool CanMoveInto(ObjectQ9Group* group);
  virtual bool CanMoveToTrash() { return false; }
  virtual bool IsViewable() { return false; }
  virtual bool IsRenamable() { return false; }
  // Whether the item lies directly in a component or in a component's group: its parent tells.
  virtual bool IsInComponent() const;
  virtual bool IsHiddenFromLists() const { return false; }
  // The kind's label (singular or plural) that previews and lists show.
  virtual std::string KindLabel(bool singular) const;
  // Into or out of the trash under its trash name or its old one: true when done.
  virtual bool SetInTrash(bool intoTrash, bool interactive);
  // The text the preview pane shows: the kind's label, " : " and the name, unless the kind draws more.
  virtual std::string DrawPreview();
  // The same as drawn: the preview's lines with their faces and icons; by default the text's lines, the
  // first a heading.
  virtual std::vector<PreviewLine> PreviewLines();
  // The lines drawn in the frame's size as a picture (with the design font), null when none could be
  // recorded.
  virtual TbHandle MakePreview(const TbRect& frame);
  // The picture the preview pane shows instead of a text (a copy the caller disposes of), or null.
  virtual TbHandle MakePreviewPicture() { return nullptr; }
  bool InTrash() const { return (stateB & kStateInTrash) != 0; }

 protected:
  // Stores the name into the design object; Rename keeps the lists sorted around it.
  virtual void StoreName(const unsigned char*) {}
  // The name out of the trash: parentheses stripped; false when the name has none.
  static bool StrippedTrashName(const unsigned char* name, unsigned char* out);

  int32_t fNumber;
  unsigned char fName[256] = {0};
};

class ObjectQ9Table : public ObjectQ9 {
 public:
  ObjectQ9Table(int16_t tableIndex, int16_t descriptorNumber) : ObjectQ9(descriptorNumber), fTable(tableIndex) {}
  int16_t TableIndex() const { return fTable; }
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  int16_t GetKind() const override { return kItemTable; }
  int16_t GetIcon() override { return kIconTable; }
  bool CanMoveToTrash() override;
  bool IsViewable() override;
  bool IsRenamable() override { return !InTrash() && !IsInComponent(); }
  bool SetInTrash(bool intoTrash, bool interactive) override;
  // Its box as the structure window draws it, when it may be viewed.
  TbHandle MakePreview(const TbRect& frame) override;

 protected:
  void StoreName(const unsigned char* name) override;

 private:
  int16_t fTable;
};

class ObjectQ9Method : public ObjectQ9 {
 public:
  ObjectQ9Method(int16_t listIndex, int16_t methodNumber) : ObjectQ9(methodNumber), fIndex(listIndex) {}
  // The entry of the method in the project method list (from 0), looked up again when it moved; -1.
  int32_t FindListIndex();
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  int16_t GetKind() const override { return kItemMethod; }
  int16_t GetIcon() override;
  bool CanMoveToTrash() override;
  bool IsViewable() override;
  bool IsRenamable() override { return !InTrash() && !IsInComponent(); }
  bool SetInTrash(bool intoTrash, bool interactive) override;

 protected:
  void StoreName(const unsigned char* name) override;

 private:
  int32_t fIndex;
};

// What every kind of form answers: the descriptor that lists it and its table as method code names it.
class ObjectQ9GenForm : public ObjectQ9 {
 public:
  using ObjectQ9::ObjectQ9;
  // The descriptor whose form list holds the form: its table's, or a subform's subtable's.
  virtual TbHandle GetTableDescriptor() const = 0;
  // Its table as method code names it: "[" table "]" (a subform's "[" table "]" field), length-prefixed.
  virtual void GetTableReference(unsigned char* out) const = 0;
};

class ObjectQ9Form : public ObjectQ9GenForm {
 public:
  ObjectQ9Form(int16_t tableIndex, int16_t formIndex);
  // The table that holds the form (a subform's: the table of its subtable field).
  int16_t TableIndex() const { return fTable; }
  TbHandle GetTableDescriptor() const override;
  TbHandle FormList() const;
  int16_t FormIndex() const { return fForm; }
  // Bit 0 of the form entry's flag byte, which the form's users read as "in the trash".
  void SetFormTrashFlag(bool inTrash);
  void SetFormIndex(int16_t index) { fForm = index; }
  const unsigned char* GetNamePtr() override { return fDisplayName; }
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  void RefreshName() override;
  int16_t GetKind() const override { return kItemForm; }
  int16_t GetIcon() override { return IsViewable() ? kIconForm : kIconFormProtected; }
  bool CanMoveToTrash() override;
  bool IsViewable() override;
  bool IsRenamable() override { return !InTrash() && !IsInComponent(); }
  bool SetInTrash(bool intoTrash, bool interactive) override;
  // The form's own name in its table's form list (length-prefixed).
  void FormName(unsigned char* out) const;
  void GetTableReference(unsigned char* out) const override;
  // Its objects outlined under its name, when it may be viewed.
  TbHandle MakePreview(const TbRect& frame) override;

 protected:
  // A form whose number its subclass has read; the subclass computes the display name.
  ObjectQ9Form(int16_t tableIndex, int16_t formIndex, int32_t number)
      : ObjectQ9GenForm(number), fTable(tableIndex), fForm(formIndex) {}
  void StoreName(const unsigned char* name) override;

 private:
  int16_t fTable;
  int16_t fForm;  // from 0 in the table's form list
  unsigned char fDisplayName[256] = {0};
};

// A form of a subtable, reached through the subtable field of a table.
class ObjectQ9SubForm : public ObjectQ9Form {
 public:
  ObjectQ9SubForm(int16_t tableIndex, int16_t fieldIndex, int16_t formIndex);
  int16_t FieldIndex() const { return fField; }  // from 0 in the table's fields
  int16_t SubtableNumber() const { return fSubtable; }  // the subtable's 'FIQ9' id
  // "[" table "]" field "'" form.
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  int16_t GetKind() const override { return kItemSubForm; }
  TbHandle GetTableDescriptor() const override;
  void GetTableReference(unsigned char* out) const override;
  std::string KindLabel(bool singular) const override;  // a form's

 private:
  int16_t fField;
  int16_t fSubtable;
};

class ObjectQ9Group : public ObjectQ9 {
 public:
  ObjectQ9Group(GroupMgr* owner, const unsigned char* name, int32_t number);
  ~ObjectQ9Group() override;
  ObjectQ9Group(const ObjectQ9Group&) = delete;
  ObjectQ9Group& operator=(const ObjectQ9Group&) = delete;
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  void RefreshName() override;
  int16_t GetKind() const override { return kItemGroup; }
  int16_t GetIcon() override { return kIconGroup; }
  // Its heading with its members' count, then a line per kind it holds with that kind's count.
  std::string DrawPreview() override;
  std::vector<PreviewLine> PreviewLines() override;
  void MarkInTrash() override;
  bool CanMoveInto(ObjectQ9Group* group) override;
  bool CanMoveToTrash() override;
  bool IsRenamable() override { return !InTrash(); }
  bool IsHiddenFromLists() const override { return hidden; }
  bool IsInComponent() const override { return false; }
  bool SetInTrash(bool intoTrash, bool interactive) override;
  // The resource type that holds the members: '#GRP', a component's '#MOD', a component group's '#GMO'.
  virtual TbTypeCode GetResourceType() const { return kGroupType; }
  // A component (or a component's group) whose 'MODQ' resource the structure lacks.
  virtual bool LacksModuleResource() const { return false; }

  // The members of a kind (tables, forms, project methods, groups, the toolkit's kinds), sorted by name;
  // null for others.
  std::vector<ObjectQ9*>* GetKindList(int16_t kind);
  void AddMember(ObjectQ9* item);
  // Leaves the item in its list (by identity) and saves the group.
  void RemoveMember(ObjectQ9* item);
  int32_t CountMembers() const;
  bool ContainsGroup(const ObjectQ9Group* group) const;
  // The members' '#GRP' resource written again (a new one drawn when it has none); notice 0 sent.
  void Save();
  void LoadMembers(bool inTrash);
  void DetachMembers();

  bool hidden = false;
  int16_t version = 0;

 protected:
  void StoreName(const unsigned char* name) override;
  GroupMgr* fOwner;
  std::vector<ObjectQ9*> fTables, fForms, fMethods, fGroups;
  // Items of the toolkit's kinds exist only in the group that lists them, which owns them.
  std::vector<ObjectQ9*> fChoiceLists, fMenuBars, fMenus, fTips, fStringLists, fFilters, fPictures, fStyleSheets;
  void DeleteToolkitMembers();
};

class ObjectQ9Trash : public ObjectQ9Group {
 public:
  ObjectQ9Trash(GroupMgr* owner, const unsigned char* name) : ObjectQ9Group(owner, name, 0) {}
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  int16_t GetIcon() override { return kIconTrash; }
  bool CanMoveToTrash() override { return false; }
  bool IsRenamable() override { return false; }
  void Rename(const unsigned char*, bool) override {}
};

// A form's place as a trash notice carries it: its position in its form list (from 0), with a subform's
// field (from 1) in the upper half, so that the other designers find the subform and not a form.
int32_t FormNoticePlace(const ObjectQ9Form* form);

// A component: a group read from its '#MOD' resource, whose members a component owns. It is neither
// renamed nor moved nor put into the trash, and its members with it.
class ObjectQ9Module : public ObjectQ9Group {
 public:
  ObjectQ9Module(GroupMgr* owner, const unsigned char* name, int32_t number, bool hasModuleResource)
      : ObjectQ9Group(owner, name, number), fHasModuleResource(hasModuleResource) {}
  void Rename(const unsigned char*, bool) override {}
  void RefreshName() override {}
  int16_t GetIcon() override { return kIconComponent; }
  std::string KindLabel(bool singular) const override;
  bool CanMoveInto(ObjectQ9Group*) override { return false; }
  bool CanMoveToTrash() override { return false; }
  bool IsRenamable() override { return false; }
  bool IsInComponent() const override { return true; }
  bool LacksModuleResource() const override { return !fHasModuleResource; }
  TbTypeCode GetResourceType() const override { return kModuleType; }

 private:
  bool fHasModuleResource;
};

// A group inside a component ('#GMO'): listed under its component, never on the groups page or in the
// groups' menus.
class ObjectQ9ModuleGroup : public ObjectQ9Module {
 public:
  ObjectQ9ModuleGroup(GroupMgr* owner, const unsigned char* name, int32_t number, bool hasModuleResource)
      : ObjectQ9Module(owner, name, number, hasModuleResource) {
    hidden = true;
  }
  int16_t GetIcon() override { return kIconGroup; }
  std::string KindLabel(bool singular) const override;
  bool IsHiddenFromLists() const override { return true; }
  TbTypeCode GetResourceType() const override { return kModuleGroupType; }
};

// The answers to the question of a name taken on the way out of the trash ("DaccordTous").
enum : int16_t { kConflictOK = 1, kConflictNoForAll = 2, kConflictCancel = 3, kConflictYesForAll = 4 };
enum : int16_t { kAskMethodOrFormTaken = 6, kAskTableOrGroupTaken = 7 };
int16_t AskNameConflict(const std::string& message);
// What a component lets be done with one of its objects; everything outside components is open. Tables
// are asked by their table number, as everywhere else the component manager is asked about them.
bool ComponentLetsView(TbTypeCode type, int16_t number);
bool ComponentLetsEdit(TbTypeCode type, int16_t number);
// The message of the list's item with each "^" replaced by the next argument, cut to 255 characters.
std::string SubstituteCarets(const std::string& message, const std::vector<std::string>& arguments);
std::string NameConflictMessage(int16_t item, int16_t kind, const unsigned char* name);
// The kind's label of the labels list, singular or plural ("Table(s)" gives "Table" and "Tables").
std::string GetKindLabel(int16_t kind, bool singular);
// A line of a group's preview: the kind's icon, its label (singular for one) and " : " in bold, the
// count at column 229.
PreviewLine DrawKindCountLine(int16_t kind, size_t count);
// The lines' texts, one a line.
std::string PreviewLinesText(const std::vector<PreviewLine>& lines);
// The design object deleted for good (a project method: its entry and its code; a form: its entry, its
// layout and its method); false when refused.
bool DeleteDesignObject(ObjectQ9* item);

// Sorted insertion and look-up of items by name, the language's order of names.
int16_t CompareItems(ObjectQ9* a, ObjectQ9* b);
void AddSorted(std::vector<ObjectQ9*>& list, ObjectQ9* item);
bool RemoveFromList(std::vector<ObjectQ9*>& list, ObjectQ9* item);

// "(" name ")" or "(" name "_" n ")", cut so that it holds at most 31 characters.
void MakeTrashName(const unsigned char* name, unsigned char* out, int32_t counter);
