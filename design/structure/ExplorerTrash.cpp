// ExplorerTrash: the moves run item by item through the model, so that each object takes its trash
// name and its group is written as it goes; the lists are refilled once at the end of a command.
#include "design/structure/ExplorerTrash.h"

#include <cstring>
#include <string>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "design/methods/MethodEditor.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/ObjectInUseAlert.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/methods/ObjectMethods.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kKindLabels = 437;
constexpr int16_t kTrashTexts = 447;
constexpr int16_t kEmptyTrashHead = 2, kEmptyTrashTail = 3;
constexpr int32_t kMethodNumberAt = 32;
constexpr int16_t kDatabaseMethodNames = 405, kDatabaseMethodSlots = 10;

std::string Indexed(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The question's dialog: the message, and four buttons that each end it with their answer.
class NameConflictDialog : public VDialQ9 {
 public:
  explicit NameConflictDialog(const std::string& message) : VDialQ9(nullptr, "DaccordTous", true), fMessage(message) {
    SetWindowType(1, false, false, true);
  }
  // Starts as cancel, so a dialog that ends without one of its four buttons moves nothing.
  int16_t answer = kConflictCancel;

 private:
  bool AfterOpen() override {
    SetVariableText("mess0", fMessage);
    return true;
  }
  void ObjectClicked(const std::string& name, int16_t) override {
    const std::pair<const char*, int16_t> kButtons[] = {
        {"bOK", kConflictOK}, {"bNoForAll", kConflictNoForAll}, {"bCancel", kConflictCancel},
        {"bYesForAll", kConflictYesForAll}};
    for (const auto& [button, value] : kButtons)
      if (name == button) {
        answer = value;
        Accept();
      }
  }
  std::string fMessage;
};

}  // namespace

// Parentheses in a stored label mark its plural ending. They are always dropped, and the text
// between them goes too for the singular: a label written Form(s) gives Form for one and Forms for
// several.
std::string GetKindLabel(int16_t kind, bool singular) {
  const std::string label = Indexed(kKindLabels, kind);
  std::string out;
  bool inParentheses = false;
  for (char c : label) {
    if (c == '(') inParentheses = true;
    else if (c == ')') inParentheses = false;
    else if (!(singular && inParentheses)) out.push_back(c);
  }
  return out;
}

std::string SubstituteCarets(const std::string& message, const std::vector<std::string>& arguments) {
  std::string out;
  size_t next = 0;
  for (char c : message) {
    // Each caret takes the next argument in order: "^ named ^" with Form and Entry becomes "Form
    // named Entry". Carets beyond the arguments stay as they are, and a caret inside an argument
    // is not replaced, because the inserted text is not scanned again.
    if (c == '^' && next < arguments.size()) out += arguments[next++];
    else out.push_back(c);
  }
  // Cut to what a Pascal string can hold, whose length is a single byte.
  if (out.size() > 255) out.resize(255);
  return out;
}

// The kind is passed before the name, so the first caret of the stored text stands for the kind
// and the second for the name.
std::string NameConflictMessage(int16_t item, int16_t kind, const unsigned char* name) {
  return SubstituteCarets(Indexed(kTrashTexts, item), {GetKindLabel(kind, true), Text(name)});
}

int16_t AskNameConflict(const std::string& message) {
  if (!AlertsAllowed()) {
    // Nobody can answer here: the object stays where it is.
    unsigned char line[256];
    ToPString(message, line);
    WriteMessageLine(line);
    return kConflictCancel;
  }
  auto* dialog = new NameConflictDialog(message);
  if (!dialog) return kConflictCancel;
  dialog->Open(0, 5);
  const int16_t answer = dialog->answer;
  delete dialog;
  return answer;
}

namespace {

constexpr TbTypeCode kFormType = TbFourCC("FOQ9");

// Copied as bytes, so the offset needs no alignment. The handle must already reach to at + 2.
void PutWord(TbHandle h, int32_t at, int16_t word) { std::memcpy(*h + at, &word, 2); }

int16_t WordAt(TbHandle h, int32_t at) {
  int16_t word = 0;
  std::memcpy(&word, *h + at, 2);
  return word;
}

// A form deleted for good: its entry out of its table's form list (the later forms move up one place,
// and the input and output positions with them), its layout and its method gone, its item dropped and
// the later forms' items told their new places. The table's input and output forms, and a form or
// form method open in an editor (which would write it back), are refused.
bool DeleteForm(ObjectQ9Form* form) {
  GroupMgr* mgr = TheGroupMgr();
  TbHandle descriptor = form->GetTableDescriptor();
  TbHandle list = form->FormList();
  // FormIndex counts from 0 and positions in the form list from 1. With no list the count is 0,
  // and the range test below refuses.
  const int16_t position = int16_t(form->FormIndex() + 1), count = list ? TableFormCount(list) : int16_t(0);
  if (!mgr || position < 1 || position > count) return false;
  const TableFormListEntry entry = TableFormAt(list, position);
  // The entry at that place must carry the item's own number; otherwise the item and the list
  // disagree, and going on would delete another form.
  if (entry.number != form->Number()) return false;
  const int16_t input = WordAt(list, kFormListInputPosition), output = WordAt(list, kFormListOutputPosition);
  // The refusals from here on come before the first write, so a refused form leaves the list, its
  // layout and its method as they were.
  if (position == input || position == output) return false;
  if (LayoutWindowOfForm(int16_t(entry.number))) return false;
  if (entry.method > 0 && FindMethodEditor(entry.method)) return false;
  const int32_t at = kFormListHeadSize + (position - 1) * kFormListEntrySize;
  const int32_t size = kFormListHeadSize + count * kFormListEntrySize;
  // Closes the gap by moving the later entries up. With 5 forms and position 2, three entries
  // move; for the last form the length is 0.
  std::memmove(*list + at, *list + at + kFormListEntrySize, size_t(size - at - kFormListEntrySize));
  PutWord(list, 0, int16_t(count - 1));
  // A position past the deleted form drops by one, so it still names the same form: deleting 2
  // turns an input form at 4 into 3, while one at 1 stays. Equality was refused above.
  if (input > position) PutWord(list, kFormListInputPosition, int16_t(input - 1));
  if (output > position) PutWord(list, kFormListOutputPosition, int16_t(output - 1));
  // Shrunk only after the move, as the end being cut off held the last entry until then.
  TbSetHandleSize(list, size - kFormListEntrySize);
  ChangedPseudoResource(list);
  RemovePseudoResourceById(kFormType, entry.number, true);
  if (entry.method > 0) RemovePseudoResourceById(kMethodCodeType, entry.method, true);
  std::vector<ObjectQ9*>& forms = *mgr->GetKindList(kItemForm);
  // The item leaves its parent, the kind list and the displayed lines before it is deleted, so
  // that none of them keeps a pointer to freed memory.
  if (form->parent) form->parent->RemoveMember(form);
  RemoveFromList(forms, form);
  mgr->ForgetLines(form);
  delete form;
  for (ObjectQ9* other : forms) {
    auto* f = static_cast<ObjectQ9Form*>(other);
    // An index from 0 is compared with a position from 1, so this picks the forms after the
    // deleted one. With position 2 deleted, index 2 becomes 1 and index 0 stays. The descriptor
    // was fetched at the start because the form itself is gone by now.
    if (f->GetTableDescriptor() == descriptor && f->FormIndex() >= position) {
      f->SetFormIndex(int16_t(f->FormIndex() - 1));
      f->RefreshName();
    }
  }
  mgr->formsChanged = true;
  return true;
}

}  // namespace

bool MethodHeldElsewhere(int16_t number, const unsigned char* name) {
  // A number of 0 or less means there is no code, so nobody can hold it. The alert is shown here,
  // and callers have only to give up when this returns true.
  if (number <= 0 || GetPseudoResourceLockOwner(kMethodCodeType, number) == 0) return false;
  AlertObjectAlreadyEdited(name, kMethodCodeType, number, nullptr);
  return true;
}

bool DeleteDatabaseMethodCode(int16_t kind) {
  if (kind < 1 || kind > kDatabaseMethodSlots) return false;
  LoadDatabaseMethodTable(true);
  const int16_t number = DatabaseMethodNumber(kind);
  // Both 0 and -1 stand for a slot without a method; -1 is what is written below after a deletion.
  if (number == 0 || number == -1) return false;
  // This designer's own editor goes unsaved: it would write the code back.
  if (MethodEditor* editor = FindMethodEditor(number)) editor->Close(false);
  unsigned char name[256];
  // The names in this list stand one item later than the kinds: kind 1 has item 2.
  GetIndexedString(name, kDatabaseMethodNames, int16_t(kind + 1));
  if (MethodHeldElsewhere(number, name)) return false;
  TbHandle table = Get1PseudoResource(kDatabaseMethodType, 0);
  // The code is deleted last in this condition, once the table is known to reach the slot, so it
  // does not go while its number cannot be cleared.
  if (!table || TbGetHandleSize(table) < 2 * kind || !DeleteObjectMethod(number)) return false;
  const int16_t none = -1;
  // The slots are words counted from 1: kind 3 lies at byte 4.
  std::memcpy(*table + 2 * (kind - 1), &none, 2);
  ChangedPseudoResource(table);
  ReleasePseudoResourceLock(kDatabaseMethodType, 0);
  return true;
}

namespace {

// The code of a table's method (at that place of that handle) deleted for good, its number cleared.
bool DeleteTableMethodCode(int16_t table, TbHandle holder, int32_t at, bool descriptorHolds) {
  TbHandle descriptor = TableDescriptor(table);
  if (!descriptor || !holder || TbGetHandleSize(holder) < at + 2) return false;
  const int16_t number = WordAt(holder, at);
  if (number <= 0) return false;
  unsigned char name[256];
  TableNameOf(table, name);
  // The lock is tried last, so no refusal leaves the descriptor locked; past this line there is
  // one way out, through the unlock below.
  if (MethodHeldElsewhere(number, name) || !LockTableDescriptor(descriptor)) return false;
  if (MethodEditor* editor = FindMethodEditor(number)) editor->Close(false);
  const bool deleted = DeleteObjectMethod(number);
  // The number is cleared only when the code has really gone; after a failure the table still
  // refers to its method.
  if (deleted) {
    PutWord(holder, at, 0);
    if (descriptorHolds) MarkDescriptorChanged(descriptor);
    else ChangedPseudoResource(holder);
  }
  UnlockTableDescriptor(descriptor);
  return deleted;
}

}  // namespace

bool DeleteTriggerCode(int16_t table) {
  return DeleteTableMethodCode(table, TableDescriptor(table), kDescriptorTriggerMethod, true);
}

// The number is looked up to find the form's place, and the offset of its method word follows from
// it: position 3 lies two entries past the head. A place below 1 means the table has no such form.
bool DeleteFormMethodCode(int16_t table, int16_t formNumber) {
  TbHandle forms = TableFormList(TableDescriptor(table));
  const int16_t position = FindTableForm(forms, formNumber);
  if (position < 1) return false;
  return DeleteTableMethodCode(table, forms, kFormListHeadSize + (position - 1) * kFormListEntrySize + kFormEntryMethod,
                               false);
}

// Forms go to DeleteForm, methods are handled here, and other kinds are refused. False means that
// nothing was deleted.
bool DeleteDesignObject(ObjectQ9* item) {
  GroupMgr* mgr = TheGroupMgr();
  if (mgr && item && IsFormKind(item->GetKind())) return DeleteForm(static_cast<ObjectQ9Form*>(item));
  if (!mgr || !item || item->GetKind() != kItemMethod) return false;
  const int16_t number = int16_t(item->Number());
  // An open editor would write the method back.
  if (FindMethodEditor(number)) return false;
  unsigned char name[256];
  item->GetName(name);
  if (MethodHeldElsewhere(number, name)) return false;
  TbHandle list = Get1PseudoResource(kMethodListType, 0);
  // The place is counted from 0, and a negative one means the method is not in the list.
  const int32_t index = static_cast<ObjectQ9Method*>(item)->FindListIndex();
  if (!list || index < 0) return false;
  const int32_t size = TbGetHandleSize(list);
  const int32_t at = index * kMethodEntrySize;
  // With 4 methods and index 1, the two entries after it move up one place before the handle is
  // shortened.
  std::memmove(*list + at, *list + at + kMethodEntrySize, size_t(size - at - kMethodEntrySize));
  TbSetHandleSize(list, size - kMethodEntrySize);
  ChangedPseudoResource(list);
  // Number 0 has no code stored under it, so only the list entry goes.
  if (number != 0) RemovePseudoResourceById(kMethodCodeType, number, true);
  mgr->RemoveMethod(number);
  // Runs once the list is shortened, since the later methods now stand one place earlier.
  RebuildMethodIndexes(false);
  LoadMethodNameList();
  return true;
}

std::vector<ObjectQ9*> SelectedItems(HierList* list) {
  std::vector<ObjectQ9*> items;
  if (!IsValidHierList(list)) return items;
  // The lines are brought up to date first, so that the count and the selection match what the
  // list holds now; the result is in line order.
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (IsHierListLineSelected(line, list))
      if (ObjectQ9* item = ItemOfHierLine(list, line)) items.push_back(item);
  return items;
}

void MoveItemsToTrash(const std::vector<ObjectQ9*>& items) {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr || !mgr->Trash()) return;
  // A stop or an answer given for all objects holds for one command; cleared here, it cannot
  // decide the next one.
  mgr->stop = mgr->yesForAllMethods = mgr->yesForAllTables = false;
  for (ObjectQ9* item : items) {
    if (mgr->stop) break;
    // An object already in the trash is passed over, so it is not moved there a second time.
    if (!item->InTrash()) mgr->MoveToGroup(item, mgr->Trash(), false, false);
  }
  mgr->FlushRefresh();
  mgr->RefreshLists();
}

void RestoreItems(const std::vector<ObjectQ9*>& items) {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  mgr->stop = mgr->yesForAllMethods = mgr->yesForAllTables = false;
  for (ObjectQ9* item : items) {
    // Once the model has been told to stop, the remaining items stay where they are; those already
    // taken out remain out, and the lists are still refreshed.
    if (mgr->stop) break;
    // Only the trash's direct members come out; a group's come with it.
    if (item->parent == mgr->Trash()) mgr->TakeOutOfGroup(item, false);
  }
  mgr->FlushRefresh();
  mgr->RefreshLists();
}

// Brings each form's trash bit into line with its name, which decides: a name starting with an
// opening parenthesis sets the bit, another name clears it.
void SyncFormTrashBits() {
  for (int16_t table = 1; table <= DescriptorTableCount(); ++table) {
    TbHandle list = TableFormList(TableDescriptor(table));
    if (!list || !*list) continue;
    bool changed = false;
    for (int16_t f = 1; f <= TableFormCount(list); ++f) {
      char* entry = *list + kFormListHeadSize + (f - 1) * kFormListEntrySize;
      const uint8_t was = uint8_t(entry[kFormEntryFlags]);
      // An entry begins with its name as a Pascal string, so byte 0 is the length and byte 1 the
      // first character. The length is tested first because byte 1 means nothing in an empty name.
      const bool trashName = uint8_t(entry[0]) > 0 && entry[1] == '(';
      const uint8_t now = trashName ? uint8_t(was | kFormEntryInTrash) : uint8_t(was & ~kFormEntryInTrash);
      if (now != was) {
        entry[kFormEntryFlags] = char(now);
        changed = true;
      }
    }
    // A list whose bits were all right already is not marked, so it is not written for nothing.
    if (changed) ChangedPseudoResource(list);
  }
}

void EmptyTrash() {
  GroupMgr* mgr = TheGroupMgr();
  ObjectQ9Trash* trash = mgr ? mgr->Trash() : nullptr;
  if (!trash) return;
  // Methods and forms go; a table's input and output forms are refused and stay with their table.
  for (int16_t kind : {kItemMethod, kItemForm}) {
    // A copy is walked because a deletion takes the member out of the trash's own list, which
    // would upset a loop over it.
    const std::vector<ObjectQ9*> members = *trash->GetKindList(kind);
    for (ObjectQ9* member : members) DeleteDesignObject(member);
  }
  // Copied for the same reason: emptied groups leave the trash inside the loop.
  const std::vector<ObjectQ9*> groups = *trash->GetKindList(kItemGroup);
  for (ObjectQ9* group : groups) {
    auto* g = static_cast<ObjectQ9Group*>(group);
    for (int16_t kind : {kItemMethod, kItemForm}) {
      const std::vector<ObjectQ9*> inner = *g->GetKindList(kind);
      for (ObjectQ9* member : inner) DeleteDesignObject(member);
    }
    // A group goes only when nothing is left in it; a refused member, such as an input form or a
    // method open in an editor, keeps its group in the trash.
    if (g->CountMembers() == 0) {
      // As with a form, the references to the group are removed first and the object is deleted
      // last; its number is still needed to remove its stored record.
      trash->RemoveMember(g);
      RemovePseudoResourceById(kGroupType, int16_t(g->Number()), true);
      RemoveFromList(*mgr->GetKindList(kItemGroup), g);
      mgr->ForgetLines(g);
      delete g;
    }
  }
  // Written once, after the deletions, so that the stored trash holds just what was refused.
  trash->Save();
  mgr->SendItemNotice(kNoticeTrashEmptied, 0, 0, 0);
  mgr->methodsChanged = true;
  mgr->formsChanged = true;
  mgr->FlushRefresh();
  mgr->RefreshLists();
}

bool ConfirmEmptyTrash(void* ownerWindow) {
  GroupMgr* mgr = TheGroupMgr();
  ObjectQ9Trash* trash = mgr ? mgr->Trash() : nullptr;
  if (!trash) return false;
  int32_t methods = int32_t(trash->GetKindList(kItemMethod)->size());
  int32_t forms = int32_t(trash->GetKindList(kItemForm)->size());
  int32_t groups = 0;
  // Counts the direct members and those one level down in the groups, the same depth that
  // EmptyTrash works through.
  for (ObjectQ9* group : *trash->GetKindList(kItemGroup)) {
    ++groups;
    methods += int32_t(static_cast<ObjectQ9Group*>(group)->GetKindList(kItemMethod)->size());
    forms += int32_t(static_cast<ObjectQ9Group*>(group)->GetKindList(kItemForm)->size());
  }
  // An empty trash asks nothing and answers false.
  if (methods == 0 && forms == 0 && groups == 0) return false;
  std::string message = Indexed(kTrashTexts, kEmptyTrashHead) + "\r";
  // Kinds with nothing to delete get no line, and a count of 1 takes the singular label: 3
  // methods, 1 form and no groups make two lines, the second in the singular.
  for (auto [count, kind] : {std::pair{methods, kItemMethod}, {forms, kItemForm}, {groups, kItemGroup}})
    if (count > 0) message += "     " + std::to_string(count) + " " + GetKindLabel(kind, count == 1) + "\r";
  message += Indexed(kTrashTexts, kEmptyTrashTail);
  unsigned char text[256];
  ToPString(message, text);
  // Refusing leaves the trash as it was. True means that the question was confirmed, not that
  // everything went, since refused objects stay.
  if (!ShowConfirmDialog(static_cast<TbWindowPtr>(ownerWindow), text)) return false;
  EmptyTrash();
  return true;
}
