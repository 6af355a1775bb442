// ExplorerItems: a rename takes the item out of its sorted lists and puts it back, since the lists
// are never re-sorted; the trash keeps an object under its name in parentheses, so that the
// structure itself tells what is in the trash when the model is built again.
#include "design/structure/ExplorerItems.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "design/formeditor/FormEditingContext.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/ExplorerPreviews.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/TableNaming.h"
#include "design/structure/ToolkitItems.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbNumbers.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"

namespace {

// A method's entry starts with a 32-byte name (a length byte and up to 31 characters), followed by
// its number at 32 and its attributes at 34.
constexpr int32_t kMethodNumberAt = 32;
constexpr int32_t kMethodAttributesAt = 34;
// Set together when a method enters the trash and cleared together when it leaves.
constexpr uint8_t kMethodInTrashBits = 0x11;
// A table's form list is a 6-byte head and then 270 bytes for each form: the entry of index 2
// starts at 6 + 2 * 270 = 546. The head's words at 2 and 4 hold the positions, from 1, of the
// input and output forms.
constexpr int32_t kFormListHead = 6;
constexpr int32_t kFormEntryBytes = 270;
constexpr int32_t kFormInputAt = 2, kFormOutputAt = 4;
constexpr int16_t kMembersLabel = 31;  // in the kinds' labels: the members of a group
constexpr int16_t kCountColumn = 229;  // where a group's counts stand
constexpr int16_t kComponentTexts = 445, kComponentLabel = 1;
constexpr char kSubfieldSeparator = '\'';  // the language's separator of a subtable field and its field

// Cuts the name to the given length; out needs one byte more than that, for the length.
void CopyName(const unsigned char* in, unsigned char* out, int32_t most = kLongestObjectName) {
  const uint8_t n = uint8_t(std::min<int32_t>(in[0], most));
  out[0] = n;
  std::memcpy(out + 1, in + 1, n);
}

// Two names are the same when CompareNames says so, which is the comparison that also sorts the
// lists.
bool SameName(const unsigned char* a, const unsigned char* b) { return CompareNames(a, b) == 0; }

// The first trash name that test finds free.
template <typename Taken>
void FreeTrashName(const unsigned char* name, unsigned char* out, Taken taken) {
  // The first try is the name in plain parentheses, then "_1", "_2" and so on are added until the
  // test finds one free. The result takes up to 32 bytes, the length included.
  for (int32_t n = 0;; ++n) {
    MakeTrashName(name, out, n);
    if (!taken(out)) return;
  }
}

TbHandle MethodList() { return Get1PseudoResource(kMethodListType, 0); }

int32_t MethodCountOf(TbHandle list) { return list && *list ? TbGetHandleSize(list) / kMethodEntrySize : 0; }

int16_t MethodNumberAt(TbHandle list, int32_t index) {
  int16_t number = 0;
  std::memcpy(&number, *list + index * kMethodEntrySize + kMethodNumberAt, 2);
  return number;
}

// The entry at except is the method being renamed, which must not clash with itself.
bool MethodNameTaken(const unsigned char* name, int32_t except) {
  TbHandle list = MethodList();
  for (int32_t i = 0; i < MethodCountOf(list); ++i) {
    unsigned char other[32];
    CopyName(reinterpret_cast<const unsigned char*>(*list + i * kMethodEntrySize), other);
    if (i != except && SameName(other, name)) return true;
  }
  return false;
}

TbHandle FormListOfTable(int16_t tableIndex) { return TableFormList(TableDescriptor(int16_t(tableIndex + 1))); }

// A missing or short list reads as 0, which is no form's position since positions count from 1.
int16_t FormListWord(TbHandle list, int32_t at) {
  int16_t word = 0;
  if (list && TbGetHandleSize(list) >= at + 2) std::memcpy(&word, *list + at, 2);
  return word;
}

// The table's names with the parentheses of the trash taken out.
void WithoutParentheses(unsigned char* name) {
  // Every parenthesis goes, not just the outer pair: "(Old (2))" becomes "Old 2".
  // StrippedTrashName, which undoes a trash name, takes off the outer pair alone. The text can
  // only get shorter, so it is written back in place.
  std::string kept;
  for (int i = 1; i <= name[0]; ++i)
    if (name[i] != '(' && name[i] != ')') kept.push_back(char(name[i]));
  name[0] = uint8_t(kept.size());
  std::memcpy(name + 1, kept.data(), kept.size());
}

}  // namespace

// CompareNames answers 1 when a sorts after b and 2 when it sorts before; the 2 is turned into -1
// because AddSorted goes by the sign. The names are fetched anew for each comparison, so an item
// must not change its name while it sits in a sorted list.
int16_t CompareItems(ObjectQ9* a, ObjectQ9* b) {
  switch (CompareNames(a->GetNamePtr(), b->GetNamePtr())) {
    case 1: return 1;
    case 2: return -1;
    default: return 0;
  }
}

// A binary search that needs the list already in order. For D into A, C, E: the middle C is lower,
// so low becomes 2; E is higher, so high becomes 2, and D goes in at 2. An item of an equal name
// is placed before the one met.
void AddSorted(std::vector<ObjectQ9*>& list, ObjectQ9* item) {
  size_t low = 0, high = list.size();
  while (low < high) {
    const size_t middle = (low + high) / 2;
    const int16_t order = CompareItems(list[middle], item);
    if (order == 0) {
      low = middle;
      break;
    }
    if (order < 0) low = middle + 1;
    else high = middle;
  }
  list.insert(list.begin() + long(low), item);
}

// Searches by pointer, so it works whatever the item's name is by now. The item itself is not
// deleted.
bool RemoveFromList(std::vector<ObjectQ9*>& list, ObjectQ9* item) {
  auto at = std::find(list.begin(), list.end(), item);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

// Counter 0 gives "(Name)" and counter 2 "(Name_2)".
void MakeTrashName(const unsigned char* name, unsigned char* out, int32_t counter) {
  std::string head(reinterpret_cast<const char*>(name + 1), name[0]);
  std::string suffix;
  if (counter > 0) {
    unsigned char digits[16];
    TbNumToString(counter, digits);
    suffix = "_" + std::string(reinterpret_cast<const char*>(digits + 1), digits[0]);
  }
  std::string made = "(" + head + suffix + ")";
  // Only the name is shortened, so the counter survives and each try differs. Every round drops
  // the last character and turns the new last one into "_": a 31-character name with counter 0
  // ends as its first 28 characters and "_" in parentheses, 31 in all.
  while (made.size() >= 32 && !head.empty()) {
    head.pop_back();
    if (!head.empty()) head.back() = '_';
    made = "(" + head + suffix + ")";
  }
  out[0] = uint8_t(std::min<size_t>(made.size(), kLongestObjectName));
  std::memcpy(out + 1, made.data(), out[0]);
}

// ObjectQ9

const unsigned char* ObjectQ9::GetNamePtr() {
  // The buffer belongs to the item and is filled again at each call, so the pointer shows the
  // current name only until the next one.
  GetName(fName);
  return fName;
}

void ObjectQ9::Rename(const unsigned char* name, bool) {
  GroupMgr* mgr = TheGroupMgr();
  std::vector<ObjectQ9*>* all = mgr ? mgr->GetKindList(GetKind()) : nullptr;
  std::vector<ObjectQ9*>* inGroup = parent ? parent->GetKindList(GetKind()) : nullptr;
  // Both lists are left before the name changes, and only a list that held the item gets it back:
  // renaming an unlisted item does not add it anywhere.
  const bool wasListed = all && RemoveFromList(*all, this);
  const bool wasMember = inGroup && RemoveFromList(*inGroup, this);
  // The name is cut to the longest allowed before StoreName, whose versions for methods and forms
  // copy it whole into a 32-byte field.
  unsigned char cut[32];
  CopyName(name, cut);
  StoreName(cut);
  if (wasListed) AddSorted(*all, this);
  if (wasMember) AddSorted(*inGroup, this);
}

// Refuses no group, the item itself and the group it is already in, and any move into or out of a
// component.
bool ObjectQ9::CanMoveInto(ObjectQ9Group* group) {
  if (!group || group == this || group == parent) return false;
  return !group->IsInComponent() && !IsInComponent();
}

bool ObjectQ9::SetInTrash(bool, bool) { return true; }

// An item asks its group, and an item without a group is in no component.
bool ObjectQ9::IsInComponent() const { return parent && parent->IsInComponent(); }

std::string ObjectQ9::KindLabel(bool singular) const { return GetKindLabel(GetKind(), singular); }

std::string ObjectQ9::DrawPreview() {
  unsigned char name[256] = {0};
  GetName(name);
  return KindLabel(true) + " : " + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::vector<PreviewLine> ObjectQ9::PreviewLines() {
  std::vector<PreviewLine> lines;
  const std::string text = DrawPreview();
  size_t from = 0;
  // The test is <= so that an empty text still gives one line. "a\rb" gives "a" as the heading and
  // then "b", after which from is 4, past the size of 3.
  while (from <= text.size()) {
    const size_t end = std::min(text.find('\r', from), text.size());
    PreviewLine line;
    line.head = text.substr(from, end - from);
    line.face = lines.empty() ? kPreviewHeading : uint8_t(0);
    lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

// The plain text preview, to which tables and forms fall back when their drawing is not available.
// It is null when the recorder could not be set up.
TbHandle ObjectQ9::MakePreview(const TbRect& frame) {
  PreviewRecorder recorder(frame);
  if (!recorder.Ready()) return nullptr;
  for (const PreviewLine& line : PreviewLines()) recorder.DrawPreviewLine(line);
  return recorder.Picture();
}

std::string PreviewLinesText(const std::vector<PreviewLine>& lines) {
  std::string text;
  // Each line's head and tail are joined and a return stands between lines but not after the last,
  // the form PreviewLines splits again.
  for (size_t n = 0; n < lines.size(); ++n) text += (n ? "\r" : "") + lines[n].head + lines[n].tail;
  return text;
}

PreviewLine DrawKindCountLine(int16_t kind, size_t count) {
  static constexpr std::pair<int16_t, int16_t> kIcons[] = {
      {kItemTable, kIconTable}, {kItemForm, kIconForm}, {kItemMethod, 602}, {kItemGroup, kIconGroup}};
  PreviewLine line;
  // A kind missing from the table keeps the line's default icon.
  for (const auto& [k, icon] : kIcons)
    if (k == kind) line.icon = icon;
  line.head = GetKindLabel(kind, count == 1) + " : ";
  line.face = kPreviewBold;
  line.tail = std::to_string(count);
  line.tailColumn = kCountColumn;
  return line;
}

// "(Name_1)" gives "Name_1": the counter stays. False means the name is not in parentheses, and
// out is then not written.
bool ObjectQ9::StrippedTrashName(const unsigned char* name, unsigned char* out) {
  if (name[0] < 2 || name[1] != '(' || name[name[0]] != ')') return false;
  out[0] = uint8_t(name[0] - 2);
  std::memcpy(out + 1, name + 2, out[0]);
  return true;
}

// Asks the question of a name taken on the way out of the trash (item 6 of the list for methods and
// forms, 7 for tables and groups, with the kind and the name put in): true goes on.
static bool NameConflictAnswered(bool* yesForAll, int16_t item, int16_t kind, const unsigned char* name) {
  // Every answer but two lets the item go on. No for all also raises stop, which ends the batch
  // after this item, while Cancel refuses this item alone. Yes for all is kept in the caller's
  // flag, so later items are not asked about until a new batch clears it. Without a manager nobody
  // is asked and the item goes on.
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr || *yesForAll) return true;
  switch (AskNameConflict(NameConflictMessage(item, kind, name))) {
    case kConflictNoForAll: mgr->stop = true; return false;
    case kConflictCancel: return false;
    case kConflictYesForAll: *yesForAll = true; return true;
    default: return true;
  }
}

// Without a module manager there is no component to forbid anything, so the answer is yes; editing
// below follows the same rule.
bool ComponentLetsView(TbTypeCode type, int16_t number) {
  ModuleMgr* modules = TheModuleMgr();
  return !modules || modules->IsObjectViewable(type, number);
}
bool ComponentLetsEdit(TbTypeCode type, int16_t number) {
  ModuleMgr* modules = TheModuleMgr();
  return !modules || modules->IsObjectEditable(type, number);
}

// ObjectQ9Table

bool ObjectQ9Table::IsViewable() { return !InTrash() && ComponentLetsView(kStructureDescriptorType, int16_t(fTable + 1)); }

void ObjectQ9Table::GetName(unsigned char* out, bool withoutParentheses) {
  TableNameOf(int16_t(fTable + 1), out);
  if (withoutParentheses) WithoutParentheses(out);
}

void ObjectQ9Table::StoreName(const unsigned char* name) { StoreTableName(int16_t(fTable + 1), name); }

TbHandle ObjectQ9Table::MakePreview(const TbRect& frame) {
  // A table in the trash or hidden by its component, or one whose drawing fails, gets the text
  // preview.
  TbHandle box = IsViewable() ? DrawTablePreview(int16_t(fTable + 1), frame) : nullptr;
  return box ? box : ObjectQ9::MakePreview(frame);
}

bool ObjectQ9Table::CanMoveToTrash() {
  if (InTrash()) return false;
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return false;
  // The last table outside the trash must stay there. The count includes this table, so it has to
  // be above 1: with two outside, one may go, and the other is then refused.
  int32_t outside = 0;
  for (ObjectQ9* table : *mgr->GetKindList(kItemTable))
    if (!table->InTrash()) ++outside;
  return outside > 1;
}

bool ObjectQ9Table::SetInTrash(bool intoTrash, bool) {
  GroupMgr* mgr = TheGroupMgr();
  unsigned char name[256], made[32];
  GetName(name);
  // All tables of the structure are compared, by number from 1, and this one is left out so that
  // it does not clash with itself.
  auto taken = [&](const unsigned char* candidate) {
    for (int16_t t = 1; t <= StructureTableTotal(); ++t) {
      unsigned char other[32];
      TableNameOf(t, other);
      if (t != fTable + 1 && SameName(other, candidate)) return true;
    }
    return false;
  };
  if (intoTrash) {
    if (mgr) {
      // The table takes its forms into the trash with it. They go through the manager one by one,
      // so that each gets its own trash name, flag and notice.
      TbHandle forms = FormListOfTable(fTable);
      for (int16_t f = 1; f <= TableFormCount(forms); ++f) {
        const int16_t number = TableFormAt(forms, f).number;
        if (ObjectQ9* form = mgr->FindByKindAndId(kItemForm, number)) mgr->MoveToGroup(form, mgr->Trash(), false, true);
      }
    }
    FreeTrashName(name, made, taken);
    Rename(made);
    stateB |= kStateInTrash;
  } else {
    unsigned char stripped[256];
    // A name that is not in parentheses is left alone and counts as a success.
    if (!StrippedTrashName(name, stripped)) return true;
    CopyName(stripped, made);
    if (taken(made)) {
      // The counter is always added to the name first wanted: "Clients" is tried as "Clients_1"
      // and then "Clients_2", not "Clients_1_2".
      unsigned char base[32];
      CopyName(made, base);
      for (int32_t n = 1; taken(made); ++n) {
        unsigned char digits[16];
        TbNumToString(n, digits);
        const std::string next = std::string(reinterpret_cast<const char*>(base + 1), base[0]) + "_" +
                                 std::string(reinterpret_cast<const char*>(digits + 1), digits[0]);
        made[0] = uint8_t(std::min<size_t>(next.size(), kLongestObjectName));
        std::memcpy(made + 1, next.data(), made[0]);
      }
      // The question comes after the search because it shows the name the table would get. Nothing
      // has been changed yet, so a refusal leaves the table in the trash as it was.
      if (mgr && !NameConflictAnswered(&mgr->yesForAllTables, kAskTableOrGroupTaken, kItemTable, made)) return false;
    }
    Rename(made);
    stateB = 0;
  }
  if (mgr) {
    // Both directions change the table's name, so both flags are raised and the notice is sent
    // with 1 for going in and 0 for coming out.
    mgr->tableNamesChanged = mgr->tablesChanged = true;
    mgr->SendItemNotice(kNoticeTableTrash, intoTrash ? 1 : 0, fTable, 0);
  }
  return true;
}

// ObjectQ9Method

int32_t ObjectQ9Method::FindListIndex() {
  TbHandle list = MethodList();
  const int32_t count = MethodCountOf(list);
  // The remembered index is trusted only while the entry there still has this method's number,
  // since entries move when others are deleted. Otherwise the list is searched and the new index
  // kept, or -1 when the method is gone.
  if (fIndex >= 0 && fIndex < count && MethodNumberAt(list, fIndex) == fNumber) return fIndex;
  fIndex = -1;
  for (int32_t i = 0; i < count && fNumber != 0; ++i)
    if (MethodNumberAt(list, i) == fNumber) return fIndex = i;
  return fIndex;
}

void ObjectQ9Method::GetName(unsigned char* out, bool) {
  // A method no longer in the list gets an empty name.
  out[0] = 0;
  const int32_t index = FindListIndex();
  if (index < 0) return;
  CopyName(reinterpret_cast<const unsigned char*>(*MethodList() + index * kMethodEntrySize), out);
}

bool ObjectQ9Method::IsViewable() { return !InTrash() && ComponentLetsView(kTypeMethodCode, Number()); }

bool ObjectQ9Method::CanMoveToTrash() { return !InTrash() && ComponentLetsEdit(kTypeMethodCode, Number()); }

int16_t ObjectQ9Method::GetIcon() {
  const int32_t index = FindListIndex();
  uint16_t attributes = 0;
  if (index >= 0) std::memcpy(&attributes, *MethodList() + index * kMethodEntrySize + kMethodAttributesAt, 2);
  const bool viewable = IsViewable();
  // The order of the tests matters, as the first match wins. A method with attributes 8 shows icon
  // 602; in the trash it has 8 with 0x11, which is 0x19, and is not viewable, so the test of bit 1
  // gives 619. A method not found counts as attributes 0 and falls to the third test.
  if ((attributes & 2) && (attributes & 4)) return viewable ? 613 : 616;
  if (attributes & 2) return viewable ? 611 : 614;
  if (!(attributes & 8)) return viewable ? 612 : 615;
  if (attributes & 1) return viewable ? 618 : 619;
  return viewable ? 602 : 625;
}

void ObjectQ9Method::StoreName(const unsigned char* name) {
  const int32_t index = FindListIndex();
  TbHandle list = MethodList();
  if (index < 0 || !list) return;
  // The whole field is cleared first, so that nothing of a longer old name is left behind the new
  // one.
  std::memset(*list + index * kMethodEntrySize, 0, 32);
  std::memcpy(*list + index * kMethodEntrySize, name, size_t(name[0]) + 1);
  // The list is marked as changed, and then the indexes and the name list made from it are built
  // again, as both would still know the old name.
  ChangedPseudoResource(list);
  RebuildMethodIndexes(false);
  LoadMethodNameList();
}

bool ObjectQ9Method::SetInTrash(bool intoTrash, bool) {
  GroupMgr* mgr = TheGroupMgr();
  if (mgr) mgr->methodsChanged = true;
  const int32_t index = FindListIndex();
  TbHandle list = MethodList();
  // A method that is not in the list has nothing to mark or rename, which counts as done.
  if (index < 0 || !list) return true;
  unsigned char name[256], made[32];
  GetName(name);
  // This points into the list's memory and holds only until that memory moves, so the bits are set
  // through it before any other call is made.
  uint8_t* attributes = reinterpret_cast<uint8_t*>(*list + index * kMethodEntrySize + kMethodAttributesAt);
  if (intoTrash) {
    *attributes |= kMethodInTrashBits;
    CloseObjectEditors(int16_t(Number()));
    FreeTrashName(name, made, [&](const unsigned char* candidate) { return MethodNameTaken(candidate, index); });
    Rename(made);
    stateB |= kStateInTrash;
  } else {
    unsigned char stripped[256];
    if (!StrippedTrashName(name, stripped)) return true;
    CopyName(stripped, made);
    // Another method holding the name must be deleted first. When the user refuses, or that method
    // is not found or cannot be deleted, this one stays in the trash unchanged.
    if (MethodNameTaken(made, index)) {
      // The other method of that name gives way, once the user agrees.
      if (!mgr || !NameConflictAnswered(&mgr->yesForAllMethods, kAskMethodOrFormTaken, kItemMethod, made)) return false;
      ObjectQ9* other = mgr->FindByName(kItemMethod, made);
      if (!other || other == this || !DeleteDesignObject(other)) return false;
    }
    // Deleting the other method can move the entries, so the list and this method's index are
    // fetched again before the bits are cleared.
    list = MethodList();
    const int32_t now = FindListIndex();
    if (!list || now < 0) return false;
    *reinterpret_cast<uint8_t*>(*list + now * kMethodEntrySize + kMethodAttributesAt) &= uint8_t(~kMethodInTrashBits);
    Rename(made);
    stateB = 0;
  }
  ChangedPseudoResource(MethodList());
  if (mgr) mgr->SendItemNotice(kNoticeMethodTrash, intoTrash ? 1 : 0, FindListIndex(), fNumber);
  return true;
}

// ObjectQ9Form

ObjectQ9Form::ObjectQ9Form(int16_t tableIndex, int16_t formIndex)
    : ObjectQ9GenForm(TableFormAt(FormListOfTable(tableIndex), int16_t(formIndex + 1)).number),
      fTable(tableIndex),
      fForm(formIndex) {
  // While this constructor runs, calls reach this class's own versions even for a subform, so
  // ObjectQ9SubForm's constructor refreshes the name once more.
  RefreshName();
}

TbHandle ObjectQ9Form::GetTableDescriptor() const { return TableDescriptor(int16_t(fTable + 1)); }

// Goes through GetTableDescriptor, which a subform replaces with its subtable's; the naming, flag
// and trash code of this class thereby works on the right list for both.
TbHandle ObjectQ9Form::FormList() const { return TableFormList(GetTableDescriptor()); }

// The form's bare name, trash parentheses included. GetName puts the table in front of it.
void ObjectQ9Form::FormName(unsigned char* out) const {
  CopyName(TableFormAt(FormList(), int16_t(fForm + 1)).name, out);
}

TbHandle ObjectQ9Form::MakePreview(const TbRect& frame) {
  unsigned char name[256];
  GetName(name);
  // The descriptor is passed beside the table number because a subform's forms are not found
  // through that number.
  TbHandle drawn = IsViewable() ? DrawFormPreview(int16_t(fTable + 1), int16_t(Number()), frame, GetTableDescriptor(),
                                                  std::string(reinterpret_cast<const char*>(name + 1), name[0]))
                                : nullptr;
  return drawn ? drawn : ObjectQ9::MakePreview(frame);
}

void ObjectQ9Form::GetTableReference(unsigned char* out) const {
  unsigned char table[256];
  TableNameOf(int16_t(fTable + 1), table);
  const std::string made = "[" + std::string(reinterpret_cast<const char*>(table + 1), table[0]) + "]";
  // The length byte holds no more than 255, so a longer text is cut.
  out[0] = uint8_t(std::min<size_t>(made.size(), 255));
  std::memcpy(out + 1, made.data(), out[0]);
}

void ObjectQ9Form::GetName(unsigned char* out, bool withoutParentheses) {
  unsigned char table[256], form[32];
  TableNameOf(int16_t(fTable + 1), table);
  FormName(form);
  if (withoutParentheses) {
    WithoutParentheses(table);
    WithoutParentheses(form);
  }
  const std::string made = "[" + std::string(reinterpret_cast<const char*>(table + 1), table[0]) + "]" +
                           std::string(reinterpret_cast<const char*>(form + 1), form[0]);
  out[0] = uint8_t(std::min<size_t>(made.size(), 255));
  std::memcpy(out + 1, made.data(), out[0]);
}

void ObjectQ9Form::RefreshName() { GetName(fDisplayName); }

void ObjectQ9Form::StoreName(const unsigned char* name) {
  TbHandle list = FormList();
  const int32_t at = kFormListHead + fForm * kFormEntryBytes;
  // The whole entry must lie inside the list before it is written. The display name is refreshed
  // even when nothing was stored, so it keeps showing what the list holds.
  if (list && fForm >= 0 && TbGetHandleSize(list) >= at + kFormEntryBytes) {
    std::memset(*list + at, 0, 32);
    std::memcpy(*list + at, name, size_t(name[0]) + 1);
    ChangedPseudoResource(list);
  }
  RefreshName();
}

// Beside the parentheses in its name, a form's entry has a flag of its own for the trash. The list
// is marked as changed only when the flag really switches.
void ObjectQ9Form::SetFormTrashFlag(bool inTrash) {
  TbHandle list = FormList();
  const int32_t at = kFormListHead + fForm * kFormEntryBytes + kFormEntryFlags;
  if (!list || fForm < 0 || TbGetHandleSize(list) < kFormListHead + (fForm + 1) * kFormEntryBytes) return;
  const uint8_t was = uint8_t((*list)[at]);
  const uint8_t now = inTrash ? uint8_t(was | kFormEntryInTrash) : uint8_t(was & ~kFormEntryInTrash);
  if (now == was) return;
  (*list)[at] = char(now);
  ChangedPseudoResource(list);
}

bool ObjectQ9Form::IsViewable() { return !InTrash() && ComponentLetsView(kTypeForm, Number()); }

bool ObjectQ9Form::CanMoveToTrash() {
  if (InTrash() || !ComponentLetsEdit(kTypeForm, Number())) return false;
  TbHandle list = FormList();
  const int16_t position = int16_t(fForm + 1);
  // A form that serves as its table's input or output form cannot go to the trash; another must be
  // given that role first.
  return FormListWord(list, kFormInputAt) != position && FormListWord(list, kFormOutputAt) != position;
}

bool ObjectQ9Form::SetInTrash(bool intoTrash, bool) {
  GroupMgr* mgr = TheGroupMgr();
  TbHandle list = FormList();
  unsigned char name[32], made[32];
  FormName(name);
  // Only forms of the same list are compared, so forms of different tables may share a name.
  auto taken = [&](const unsigned char* candidate) {
    for (int16_t f = 1; f <= TableFormCount(list); ++f)
      if (f != fForm + 1 && SameName(TableFormAt(list, f).name, candidate)) return true;
    return false;
  };
  if (intoTrash) {
    FreeTrashName(name, made, taken);
    Rename(made);
    stateB |= kStateInTrash;
    SetFormTrashFlag(true);
    // Its method, its objects' methods and its own editor close: a form in the trash is not edited.
    CloseObjectEditors(TableFormAt(FormList(), int16_t(fForm + 1)).method);
    FormEditingContext form;
    // An answer of 0 means the form was opened; only then are there pages whose objects' editors
    // can be closed.
    if (form.OpenDescriptorForm(GetTableDescriptor(), int16_t(fTable + 1), int16_t(Number())) == 0)
      for (const StoredPage& page : form.Pages()) CloseContainedObjectEditors(page.objects);
    CloseFormLayoutWindow(int16_t(Number()));
  } else {
    unsigned char stripped[256];
    if (!StrippedTrashName(name, stripped)) return true;
    CopyName(stripped, made);
    if (taken(made)) {
      if (!mgr || !NameConflictAnswered(&mgr->yesForAllMethods, kAskMethodOrFormTaken, kItemForm, made)) return false;
      ObjectQ9* other = nullptr;
      // The form in the way is looked for by descriptor as well as by name, because the manager's
      // list holds the forms of all tables. It must be found and deleted before this one can take
      // the name.
      for (ObjectQ9* form : *mgr->GetKindList(kItemForm)) {
        auto* f = static_cast<ObjectQ9Form*>(form);
        unsigned char own[32];
        f->FormName(own);
        if (f != this && f->GetTableDescriptor() == GetTableDescriptor() && SameName(own, made)) other = f;
      }
      if (!other || !DeleteDesignObject(other)) return false;
    }
    // Renamed and unmarked only after the conflict is settled, so a refusal leaves the name, the
    // state and the flag as they were.
    Rename(made);
    stateB = 0;
    SetFormTrashFlag(false);
  }
  if (mgr) {
    mgr->formsChanged = true;
    mgr->SendItemNotice(kNoticeFormTrash, intoTrash ? 1 : 0, fTable, FormNoticePlace(this));
  }
  return true;
}

// ObjectQ9SubForm

namespace {

// Null unless the field is a subtable. The subtable the descriptor already holds is preferred, and
// one not loaded is fetched by its number.
TbHandle SubtableOfField(int16_t tableIndex, int16_t fieldIndex) {
  TbHandle table = TableDescriptor(int16_t(tableIndex + 1));
  if (!table || FieldType(table, int16_t(fieldIndex + 1)) != kFieldSubtable) return nullptr;
  if (TbHandle loaded = DescriptorSubtable(table, int16_t(fieldIndex + 1))) return loaded;
  return GetSubtableDescriptor(DescriptorSubtableNumber(table, int16_t(fieldIndex + 1)));
}

}  // namespace

ObjectQ9SubForm::ObjectQ9SubForm(int16_t tableIndex, int16_t fieldIndex, int16_t formIndex)
    : ObjectQ9Form(tableIndex, formIndex,
                   TableFormAt(TableFormList(SubtableOfField(tableIndex, fieldIndex)), int16_t(formIndex + 1)).number),
      fField(fieldIndex),
      fSubtable(DescriptorSubtableNumber(TableDescriptor(int16_t(tableIndex + 1)), int16_t(fieldIndex + 1))) {
  // By now the field is set and this class's GetName is the one called, so the display name gets
  // its field part.
  RefreshName();
}

TbHandle ObjectQ9SubForm::GetTableDescriptor() const {
  if (TbHandle loaded = SubtableOfField(TableIndex(), fField)) return loaded;
  // The subtable's number was kept at construction and still leads to the descriptor when the
  // field does not.
  return GetSubtableDescriptor(fSubtable);
}

// For a subform the reference is "[Table]Field". GroupMgr::RenameItem compares the start of the
// typed name with it.
void ObjectQ9SubForm::GetTableReference(unsigned char* out) const {
  unsigned char table[256], field[256];
  TableNameOf(int16_t(TableIndex() + 1), table);
  DescriptorFieldName(TableDescriptor(int16_t(TableIndex() + 1)), int16_t(fField + 1), field);
  const std::string made = "[" + std::string(reinterpret_cast<const char*>(table + 1), table[0]) + "]" +
                           std::string(reinterpret_cast<const char*>(field + 1), field[0]);
  out[0] = uint8_t(std::min<size_t>(made.size(), 255));
  std::memcpy(out + 1, made.data(), out[0]);
}

void ObjectQ9SubForm::GetName(unsigned char* out, bool withoutParentheses) {
  unsigned char table[256], field[256], form[32];
  TableNameOf(int16_t(TableIndex() + 1), table);
  DescriptorFieldName(TableDescriptor(int16_t(TableIndex() + 1)), int16_t(fField + 1), field);
  FormName(form);
  if (withoutParentheses) {
    WithoutParentheses(table);
    WithoutParentheses(form);
  }
  // Gives "[Table]Field'Form". GroupMgr::RenameItem counts on exactly this order and separator
  // when it takes the form's name out of an edited line.
  const std::string made = "[" + std::string(reinterpret_cast<const char*>(table + 1), table[0]) + "]" +
                           std::string(reinterpret_cast<const char*>(field + 1), field[0]) + kSubfieldSeparator +
                           std::string(reinterpret_cast<const char*>(form + 1), form[0]);
  out[0] = uint8_t(std::min<size_t>(made.size(), 255));
  std::memcpy(out + 1, made.data(), out[0]);
}

std::string ObjectQ9SubForm::KindLabel(bool singular) const { return GetKindLabel(kItemForm, singular); }

int32_t FormNoticePlace(const ObjectQ9Form* form) {
  // Packs the place into one number: the field from 1 in the high word, 0 for a table's own form,
  // and the form's index from 0 in the low word. Field index 2 and form index 4 give 3 << 16 | 4 =
  // 196612.
  const int32_t field = form->GetKind() == kItemSubForm ? static_cast<const ObjectQ9SubForm*>(form)->FieldIndex() + 1 : 0;
  return field << 16 | (form->FormIndex() & 0xFFFF);
}

// ObjectQ9Group

ObjectQ9Group::ObjectQ9Group(GroupMgr* owner, const unsigned char* name, int32_t number)
    : ObjectQ9(number), fOwner(owner) {
  CopyName(name, fName);
}

// The group owns its toolkit members and deletes them. Its tables, forms, methods and sub-groups
// are not deleted here.
ObjectQ9Group::~ObjectQ9Group() { DeleteToolkitMembers(); }

void ObjectQ9Group::DeleteToolkitMembers() {
  for (auto* list : {&fChoiceLists, &fMenuBars, &fMenus, &fTips, &fStringLists, &fFilters, &fPictures, &fStyleSheets}) {
    for (ObjectQ9* member : *list) {
      // The lines that point to a member are dropped before it is deleted, or they would be left
      // with a dangling pointer.
      if (fOwner) fOwner->ForgetLines(member);
      delete member;
    }
    list->clear();
  }
}

void ObjectQ9Group::GetName(unsigned char* out, bool) { CopyName(fName, out); }

void ObjectQ9Group::StoreName(const unsigned char* name) {
  CopyName(name, fName);
  // Only a group with a number above 0 has a stored resource to rename.
  if (fNumber > 0) SetPseudoResourceName(GetResourceType(), int16_t(fNumber), fName);
}

void ObjectQ9Group::RefreshName() {
  // Takes over a name changed in storage. It goes through Rename so that the group also moves to
  // its new place in the sorted lists.
  unsigned char stored[256] = {0};
  if (fNumber > 0 && GetPseudoResourceName(kGroupType, int16_t(fNumber), stored) && !SameName(stored, fName))
    Rename(stored);
}

// Subforms share the forms' list. The pointer leads to the group's own member, so changes through
// it change the group; an unknown kind gives null.
std::vector<ObjectQ9*>* ObjectQ9Group::GetKindList(int16_t kind) {
  switch (kind) {
    case kItemTable: return &fTables;
    case kItemForm:
    case kItemSubForm: return &fForms;
    case kItemMethod: return &fMethods;
    case kItemGroup: return &fGroups;
    case kToolkitChoiceList: return &fChoiceLists;
    case kToolkitMenuBar: return &fMenuBars;
    case kToolkitMenu: return &fMenus;
    case kToolkitTips: return &fTips;
    case kToolkitStringList: return &fStringLists;
    case kToolkitFilter: return &fFilters;
    case kToolkitPicture: return &fPictures;
    case kToolkitStyleSheet: return &fStyleSheets;
    default: return nullptr;
  }
}

// An item of a kind the group does not hold is left untouched, its parent included. Unlike
// RemoveMember, this does not save the group, which is up to the caller.
void ObjectQ9Group::AddMember(ObjectQ9* item) {
  if (std::vector<ObjectQ9*>* list = GetKindList(item->GetKind())) {
    item->parent = this;
    AddSorted(*list, item);
  }
}

void ObjectQ9Group::RemoveMember(ObjectQ9* item) {
  if (std::vector<ObjectQ9*>* list = GetKindList(item->GetKind())) RemoveFromList(*list, item);
  // The parent is cleared only while it is still this group, so an item already added to another
  // one keeps its new parent.
  if (item->parent == this) item->parent = nullptr;
  Save();
}

// Every kind but string lists and menus, which have no names of their own: a group holding only those
// is empty.
int32_t ObjectQ9Group::CountMembers() const {
  return int32_t(fTables.size() + fForms.size() + fMethods.size() + fGroups.size() + fChoiceLists.size() +
                 fMenuBars.size() + fTips.size() + fFilters.size() + fPictures.size() + fStyleSheets.size());
}

// Searches every level below, but a group does not contain itself. The search ends because
// CanMoveInto keeps groups from holding each other.
bool ObjectQ9Group::ContainsGroup(const ObjectQ9Group* group) const {
  for (ObjectQ9* sub : fGroups)
    if (sub == group || static_cast<ObjectQ9Group*>(sub)->ContainsGroup(group)) return true;
  return false;
}

// Sets the state alone, down through all sub-groups: no renaming, no notices and no change to what
// is stored, unlike SetInTrash.
void ObjectQ9Group::MarkInTrash() {
  stateB |= kStateInTrash;
  for (auto* list : {&fTables, &fForms, &fMethods, &fGroups})
    for (ObjectQ9* member : *list) member->MarkInTrash();
}

// With B inside A, A may not move into B, as the two would then be cut off from the rest in a
// ring.
bool ObjectQ9Group::CanMoveInto(ObjectQ9Group* group) {
  return ObjectQ9::CanMoveInto(group) && !ContainsGroup(group);
}

std::vector<PreviewLine> ObjectQ9Group::PreviewLines() {
  PreviewLine heading;
  heading.icon = GetIcon();
  heading.head = ObjectQ9::DrawPreview();
  heading.face = kPreviewHeading;
  const int32_t members = CountMembers();
  // The total counts most toolkit members too, while the lines below cover four kinds: 2 tables
  // and 1 picture give a heading with 3 and a single line with 2.
  if (members > 0) heading.tail = " : " + std::to_string(members) + " " + GetKindLabel(kMembersLabel, members == 1);
  std::vector<PreviewLine> lines{heading};
  for (int16_t kind : {kItemTable, kItemForm, kItemMethod, kItemGroup})
    if (const size_t count = GetKindList(kind)->size(); count > 0) lines.push_back(DrawKindCountLine(kind, count));
  return lines;
}

std::string ObjectQ9Group::DrawPreview() { return PreviewLinesText(PreviewLines()); }

bool ObjectQ9Group::CanMoveToTrash() {
  if (InTrash()) return false;
  // One member that may not go, such as a table's input form, keeps the whole group out of the
  // trash. An empty group may go.
  for (auto* list : {&fTables, &fForms, &fMethods, &fGroups})
    for (ObjectQ9* member : *list)
      if (!member->CanMoveToTrash()) return false;
  return true;
}

bool ObjectQ9Group::SetInTrash(bool intoTrash, bool interactive) {
  unsigned char made[32];
  for (auto* list : {&fTables, &fForms, &fMethods, &fGroups}) {
    // A copy is walked because a member's SetInTrash renames it, which takes it out of this very
    // list and puts it back elsewhere.
    const std::vector<ObjectQ9*> members = *list;
    for (ObjectQ9* member : members) member->SetInTrash(intoTrash, interactive);
  }
  if (intoTrash) {
    FreeTrashName(fName, made, [&](const unsigned char* candidate) {
      // The group may find itself under the name tried, which is no clash.
      ObjectQ9* other = fOwner->FindByName(kItemGroup, candidate);
      return other && other != this;
    });
    Rename(made);
    stateB |= kStateInTrash;
  } else {
    unsigned char stripped[256];
    if (!StrippedTrashName(fName, stripped)) return true;
    CopyName(stripped, made);
    // A taken group name is made unique without a question and no other group gives way, unlike
    // with methods and forms.
    fOwner->MakeUniqueGroupName(made);
    Rename(made);
    stateB = 0;
  }
  fOwner->SendItemNotice(kNoticeGroupTrash, intoTrash ? 1 : 0, fNumber, 0);
  return true;
}

void ObjectQ9Trash::GetName(unsigned char* out, bool) { CopyName(fName, out); }

// ObjectQ9Module, ObjectQ9ModuleGroup

std::string ObjectQ9Module::KindLabel(bool) const {
  // One label serves for one and for several, and the English word is used when the text list has
  // none.
  unsigned char label[256];
  GetIndexedString(label, kComponentTexts, kComponentLabel);
  return label[0] ? std::string(reinterpret_cast<const char*>(label + 1), label[0]) : std::string("Component");
}

// Shown under the label of ordinary groups.
std::string ObjectQ9ModuleGroup::KindLabel(bool singular) const { return GetKindLabel(kItemGroup, singular); }
