// DesignObjects: a new method gets its code resource at once (an empty method), so that its entry has
// a number from the start and every client that reads the list finds a method behind it.
#include "design/structure/DesignObjects.h"

#include <algorithm>
#include <cstring>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "design/methods/CParser.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "design/formwizard/FormWizard.h"
#include "design/methods/ME_MethodPrefs.h"
#include "design/methods/MethodEditor.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/StructureState.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/PStrings.h"

namespace {

// Adds, renames and opens project methods, forms, form methods and triggers by editing the
// structure's list resources in place, then brings the group manager and the explorer into line. A
// new method runs through name check, code resource, list entry, index rebuild, filing into a
// group and opening, and each step needs the number or position the one before it produced.
// Positions found in the lists count from 1, while the group manager and explorer take them from
// 0, hence the repeated "- 1". Opening by number searches the places that can own a method and
// passes through the viewing or group checks before an editor appears.
constexpr int32_t kNumberAt = 32, kAttributesAt = 34;
constexpr uint16_t kNewMethodAttributes = 8;
constexpr uint16_t kPublishedBits = 2 | 4;
constexpr uint16_t kFlowchartByDefault = 0x0400;
constexpr int16_t kNameTexts = 172, kNameTaken = 1, kNameEmpty = 3;
constexpr int16_t kLanguageTexts = 90, kNotPublishable = 82;
constexpr int16_t kDefaultNames = 77, kDefaultMethodName = 6;
constexpr int16_t kTemplateDesignNotice = 132;
constexpr int16_t kFormTexts = 91, kFormNameTaken = 114;

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Strips blanks but no tabs, then cuts to the longest object name. A name of blanks alone becomes
// empty, which the callers treat as a refusal.
std::string Trimmed(const std::string& in) {
  const size_t from = in.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  std::string out = in.substr(from, in.find_last_not_of(' ') - from + 1);
  if (out.size() > size_t(kLongestObjectName)) out.resize(size_t(kLongestObjectName));
  return out;
}

// The fallback text stands in when the indexed string comes back empty, so the alert is not shown
// without words.
void Refuse(int16_t list, int16_t item, const char* fallback) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  if (text[0] == 0) ToPString(fallback, text);
  ShowAttentionAlert(text);
}

TbHandle MethodList() { return Get1PseudoResource(kMethodListType, 0); }
// The division drops a partial entry at the end of the list, and a missing or unloaded list counts
// as 0, so loops over the count stay inside the block.
int32_t MethodCount(TbHandle list) { return list && *list ? TbGetHandleSize(list) / kMethodEntrySize : 0; }

// The entry (from 0) of another method with a number whose name compares equal; -1 when none.
int32_t EntryNamed(const std::string& name, int16_t exceptNumber) {
  // The wanted name is cut to the same length as the stored ones before comparing. Entries with
  // number 0 are passed over, so an exceptNumber of 0 excepts no real method.
  unsigned char wanted[32];
  ToPString(name, wanted, size_t(kLongestObjectName));
  TbHandle list = MethodList();
  for (int32_t i = 0; i < MethodCount(list); ++i) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(*list + i * kMethodEntrySize);
    int16_t number = 0;
    std::memcpy(&number, entry + kNumberAt, 2);
    unsigned char own[32];
    // The stored length is clamped before the copy: a longer length byte in the list would
    // otherwise run past the 32-byte buffer.
    own[0] = uint8_t(std::min<int>(entry[0], kLongestObjectName));
    std::memcpy(own + 1, entry + 1, own[0]);
    if (number != 0 && number != exceptNumber && CompareNames(own, wanted) == 0) return i;
  }
  return -1;
}

bool Publishable(const std::string& name) {
  return !name.empty() && name.find(' ') == std::string::npos && !(name[0] >= '0' && name[0] <= '9');
}

uint16_t HeadOptions() {
  TbHandle head = StructureHead();
  uint16_t options = 0;
  // A structure head too short to hold the options word gives 0, so the flowchart bit reads as off
  // and the dialog starts on the listing.
  if (head && *head && TbGetHandleSize(head) >= kHeadOptions + 2) std::memcpy(&options, *head + kHeadOptions, 2);
  return options;
}

// The project method dialog: the name, the editor and the group popup.
class NewMethodDialog : public VDialQ9 {
 public:
  // fName carries the proposed name into the dialog; name and methodEditor carry the answers out
  // and are meant to be read once Open has returned true.
  NewMethodDialog(const std::string& name) : VDialQ9(nullptr, "ProcType", true), fName(name) {
    SetWindowType(1, false, false, true);
  }
  std::string name;
  bool methodEditor = true;

 private:
  bool AfterOpen() override {
    SetVariableText("NameProc", fName);
    const bool flowchart = (HeadOptions() & kFlowchartByDefault) != 0;
    SetVariableLong("rListing", flowchart ? 0 : 1);
    SetVariableLong("rFlowchart", flowchart ? 1 : 0);
    // The popup counts its groups from 1, so selected starts at the first line and keeps that
    // value when there is no group manager.
    std::vector<std::string> groups;
    int16_t selected = 1;
    if (GroupMgr* mgr = TheGroupMgr()) mgr->FillGroupArray(&groups, kItemMethod, &selected);
    SetTextArray("tObjGroups", groups);
    SetVariableLong("tObjGroups", selected);
    return true;
  }
  void ObjectClicked(const std::string& object, int16_t) override {
    if (object == "rListing" || object == "rFlowchart") {
      SetVariableLong("rListing", 0);
      SetVariableLong(object.c_str(), 1);
      methodEditor = object == "rListing";
    }
  }
  // The check trims the name in place, so the field AskNewMethod reads later holds the cleaned
  // name and not the typed one. A positive refusal is an item of the name texts and is shown; a
  // negative one has no text and just beeps. Either way the answer is false.
  bool CanAccept(const std::string&, int16_t) override {
    name = GetVariableText("NameProc");
    const int16_t refusal = CheckNewMethodName(&name);
    if (refusal == 0) {
      // The popup's line is turned into the manager's index by taking 1 away: the third line
      // becomes group 2. This must happen before the dialog closes, since ProjectMethodListed
      // files the new method later without being given a group.
      if (GroupMgr* mgr = TheGroupMgr())
        mgr->SetCurrentGroupFromMenu(int16_t(GetVariableLong("tObjGroups") - 1), kItemMethod);
      return true;
    }
    if (refusal < 0) TbSysBeep(5);
    else Refuse(kNameTexts, refusal, "A method of that name exists already.");
    return false;
  }
  std::string fName;
};

// The code resource comes first because saving it yields the number the entry must carry. The name
// must already be within the longest object name, as CheckNewMethodName leaves it: the name field
// ends at byte 32, where the number begins. Gives 0 when either the code or the entry could not be
// written.
int16_t AddMethodEntry(const std::string& name) {
  int16_t number = 0;
  // An empty method: no lines.
  if (!SaveMethodCode(&number, nullptr, 0, nullptr) || number == 0) return 0;
  // Starting from zeros leaves the bytes after a short name, and the rest of the entry that is not
  // filled in here, with defined values.
  std::vector<char> entry(kMethodEntrySize, 0);
  entry[0] = char(name.size());
  std::memcpy(entry.data() + 1, name.data(), name.size());
  std::memcpy(entry.data() + kNumberAt, &number, 2);
  std::memcpy(entry.data() + kAttributesAt, &kNewMethodAttributes, 2);
  TbHandle list = MethodList();
  bool written = false;
  // A structure without a method list gets one made of this single entry.
  if (!list) {
    written = AddNewPseudoResource(entry.data(), kMethodEntrySize, kMethodListType, 0);
  } else {
    // Whole entries only: a list left with stray bytes (an empty one of a new structure) would have
    // every later entry read out of step.
    const int32_t size = MethodCount(list) * kMethodEntrySize;
    TbSetHandleSize(list, size + kMethodEntrySize);
    // The resize gives no result here, so success is read from the new size. The block may move as
    // it grows, so *list is read afresh for the copy.
    if (TbGetHandleSize(list) == size + kMethodEntrySize) {
      std::memcpy(*list + size, entry.data(), entry.size());
      written = ChangedPseudoResource(list);
    }
  }
  // Without an entry nothing in the list would lead to the code just saved, so it is taken out
  // again and the caller sees a plain failure.
  if (!written) {
    RemovePseudoResourceById(TbFourCC("CCQ9"), number, true);
    return 0;
  }
  ReleasePseudoResourceLock(kMethodListType, 0);
  // Indexes and names are renewed before the number is handed back, because callers go straight on
  // to look it up with FindMethodPosition.
  RebuildMethodIndexes(false);
  LoadMethodNameList();
  return number;
}

}  // namespace

// Trims *name in place even when it then refuses it. Gives -1 for an empty or invalid name,
// kNameTaken for a duplicate and 0 when the name is free; it shows no alert itself, leaving that
// to the dialog.
int16_t CheckNewMethodName(std::string* name) {
  *name = Trimmed(*name);
  unsigned char p[32];
  ToPString(*name, p, size_t(kLongestObjectName));
  if (name->empty() || !IsValidName(p)) return -1;
  if (EntryNamed(*name, 0) >= 0) return kNameTaken;
  return 0;
}

bool AskNewMethod(std::string* name, bool* useMethodEditor) {
  auto* dialog = new NewMethodDialog(*name);
  if (!dialog) return false;
  const bool accepted = dialog->Open(0, 5);
  // Both results are copied before the dialog is deleted, and are left as they were when the user
  // cancels.
  if (accepted) {
    *name = dialog->name;
    *useMethodEditor = dialog->methodEditor;
  }
  delete dialog;
  return accepted;
}

void ProjectMethodListed(int16_t number) {
  if (GroupMgr* mgr = TheGroupMgr()) {
    // The position counts from 1 and the manager's index from 0, so the fifth entry is passed as
    // 4. The entry must already be in the method list.
    mgr->AddMethod(int16_t(FindMethodPosition(number) - 1), number, true);
    mgr->RefreshLists();
    mgr->FlushRefresh();
  }
  ExplorerMethodsChanged(-1);
}

int16_t NewProjectMethodNamed(const std::string& given, bool openEditor) {
  std::string name = given;
  // The name is checked again even after the dialog, since other callers pass names nobody has
  // checked. A refusal here is silent: the caller just gets 0.
  if (CheckNewMethodName(&name) != 0) return 0;
  const int16_t number = AddMethodEntry(name);
  if (number == 0) return 0;
  ProjectMethodListed(number);
  if (openEditor) OpenProjectMethodByIndex(number);
  return number;
}

int16_t NewProjectMethod(bool openEditor) {
  unsigned char base[256];
  GetIndexedString(base, kDefaultNames, kDefaultMethodName);
  std::string name = base[0] ? Text(base) : "Method";
  // The proposal uses the count of entries plus one, not a method number: with four entries and
  // the fallback text it is "Method5". It may be in use already, in which case the dialog refuses
  // it on acceptance.
  name += std::to_string(MethodCount(MethodList()) + 1);
  bool methodEditor = true;
  if (!AskNewMethod(&name, &methodEditor)) return 0;
  // The flowchart editor is not part of this program: every method opens in the method editor.
  return NewProjectMethodNamed(name, openEditor);
}

bool RenameProjectMethod(int16_t methodNumber, std::string* name) {
  LoadMethodNameList();
  TbHandle list = MethodList();
  // Positions count from 1, and anything below that means the method is not in the list.
  const int16_t position = FindMethodPosition(methodNumber);
  if (!list || position < 1) return false;
  const unsigned char* entry = reinterpret_cast<const unsigned char*>(*list + (position - 1) * kMethodEntrySize);
  // The old name and the attributes are copied out before any alert, because entry points into a
  // relocatable block and should not be relied on after other calls.
  const std::string old = Text(entry);
  uint16_t attributes = 0;
  std::memcpy(&attributes, entry + kAttributesAt, 2);
  const std::string wanted = Trimmed(*name);
  if (wanted.empty()) {
    Refuse(kNameTexts, kNameEmpty, "A method needs a name.");
    *name = old;
    return false;
  }
  // The method's own number is excepted, so a new name that compares equal to its present one is
  // not refused as a duplicate.
  if (EntryNamed(wanted, methodNumber) >= 0) {
    Refuse(kNameTexts, kNameTaken, "A method of that name exists already.");
    *name = old;
    return false;
  }
  // Either of the two published bits brings in the stricter rule: "My Method" or "2Totals" is
  // refused for a published method but passes this test for any other.
  if ((attributes & kPublishedBits) && !Publishable(wanted)) {
    Refuse(kLanguageTexts, kNotPublishable, "A published method's name has no space and begins with no digit.");
    *name = old;
    return false;
  }
  unsigned char p[32];
  ToPString(wanted, p, size_t(kLongestObjectName));
  // With a group manager the rename goes through it by method number. Without one, the entry, the
  // indexes and the name list have to be brought up to date here.
  if (GroupMgr* mgr = TheGroupMgr()) {
    mgr->RenameMethodById(methodNumber, p);
  } else {
    // The whole 32-byte name field is cleared first, so no tail of a longer old name stays behind;
    // the number from byte 32 on is untouched. Position 3 starts two entry sizes into the list.
    std::memset(*list + (position - 1) * kMethodEntrySize, 0, 32);
    std::memcpy(*list + (position - 1) * kMethodEntrySize, p, size_t(p[0]) + 1);
    ChangedPseudoResource(list);
    RebuildMethodIndexes(false);
    LoadMethodNameList();
  }
  *name = wanted;
  ReleasePseudoResourceLock(kMethodListType, 0);
  UpdateMethodWindowTitle(methodNumber);
  ExplorerMethodsChanged(int16_t(position - 1));
  if (GroupMgr* mgr = TheGroupMgr()) {
    mgr->RefreshLists();
    mgr->FlushRefresh();
  }
  return true;
}

// Takes a method number, not an index. An item that cannot be viewed blocks the opening, but a
// missing item or manager does not; the method must then still be in the method list.
bool OpenProjectMethodByIndex(int16_t methodNumber) {
  GroupMgr* mgr = TheGroupMgr();
  ObjectQ9* item = mgr ? mgr->FindByKindAndId(kItemMethod, methodNumber) : nullptr;
  if (item && !item->IsViewable()) return false;
  if (FindMethodPosition(methodNumber) < 1) return false;
  // A result of 0 or less from the open call still counts as success when an editor for the method
  // exists.
  return OpenMethodEditor(methodNumber) > 0 || FindMethodEditor(methodNumber) != nullptr;
}

void MethodEntryChanged(int16_t methodNumber) {
  const int16_t position = FindMethodPosition(methodNumber);
  TbHandle list = MethodList();
  GroupMgr* mgr = TheGroupMgr();
  // The last test makes sure the whole entry lies inside the list: position 3 needs at least three
  // entries' worth of bytes.
  if (mgr && list && position > 0 && position * kMethodEntrySize <= TbGetHandleSize(list)) {
    unsigned char name[32] = {};
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(*list + (position - 1) * kMethodEntrySize);
    // Cut to 31 characters so that the length byte and the text fit the 32-byte buffer, whose
    // zeros fill the rest.
    name[0] = std::min<unsigned char>(entry[0], 31);
    std::memcpy(name + 1, entry + 1, name[0]);
    mgr->RenameMethodById(methodNumber, name);
  }
  ExplorerMethodsChanged(-1);
  if (mgr) {
    mgr->RefreshLists();
    mgr->FlushRefresh();
  }
}

// Nothing is sent while the group manager is applying notices, on the server itself, or without a
// connection. The notice must point to at least kDesignNoticeBytes bytes.
bool SendDesignChange(const uint8_t* notice) {
  if ((TheGroupMgr() && TheGroupMgr()->applyingNotices) || ProgramIsServer() || !CurrentServerConnection()) return false;
  TbHandle reply = ClientSendServerRequest(kRequestDesignNotice, notice, kDesignNoticeBytes, kTemplateDesignNotice, 0);
  if (!reply) return false;
  // The reply counts just as a sign of success; its content is not looked at, and the handle has
  // to be disposed of here.
  TbDisposeHandle(reply);
  return true;
}

bool RenameForm(int16_t table, int16_t formNumber, std::string* name, TbHandle subtableForms) {
  // A subtable's list, when given, replaces the table's own for the search, the duplicate test and
  // the write alike.
  TbHandle forms = subtableForms ? subtableForms : TableFormList(TableDescriptor(table));
  const int16_t position = FindTableForm(forms, formNumber);
  if (position < 1) return false;
  const TableFormListEntry old = TableFormAt(forms, position);
  std::string wanted = Trimmed(*name);
  if (wanted.size() > size_t(kLongestObjectName)) wanted.resize(size_t(kLongestObjectName));
  unsigned char candidate[256];
  ToPString(wanted, candidate);
  // An empty name starts out as taken, so it skips the loop and shares the duplicate's refusal and
  // alert.
  bool taken = wanted.empty();
  for (int16_t f = 1; f <= TableFormCount(forms) && !taken; ++f)
    taken = f != position && CompareNames(TableFormAt(forms, f).name, candidate) == 0;
  if (taken) {
    unsigned char text[256];
    GetIndexedString(text, kFormTexts, kFormNameTaken);
    if (text[0] == 0) ToPString("A form of that name exists already.", text);
    ShowAttentionAlert(text);
    *name = Text(old.name);
    return false;
  }
  // The list has a head before its entries, and positions count from 1: position 3 lies at the
  // head size plus two entry sizes. The next test keeps the write inside the block.
  const int32_t at = kFormListHeadSize + (position - 1) * kFormListEntrySize;
  if (TbGetHandleSize(forms) < at + kFormListEntrySize) return false;
  // Clearing 32 bytes removes the rest of a longer old name; the new one, at most 31 characters
  // and its length byte, fits the field.
  std::memset(*forms + at, 0, 32);
  std::memcpy(*forms + at, candidate, size_t(candidate[0]) + 1);
  ChangedPseudoResource(forms);
  // The item takes its sorted place in the model's lists under the new name.
  if (GroupMgr* mgr = TheGroupMgr()) mgr->RenameFormById(formNumber, candidate);
  *name = wanted;
  ExplorerFormsChanged(table, subtableForms ? int16_t(-1) : int16_t(position - 1));
  return true;
}

namespace {

// A missing handle or a block too short reads as 0, the same value that stands for "no method" in
// the records read through it.
int16_t WordAt(TbHandle h, int32_t at) {
  int16_t value = 0;
  if (h && *h && TbGetHandleSize(h) >= at + 2) std::memcpy(&value, *h + at, 2);
  return value;
}

// An owner group of 0 restricts nobody; any other admits just its members.
bool UserMayEdit(int16_t ownerGroup) {
  return ownerGroup == 0 || Installed<ApplicationServices>().isUserInGroup(ownerGroup);
}

// A method's code opened in the method editor, when its item may be viewed.
bool OpenCode(int16_t methodNumber) {
  GroupMgr* mgr = TheGroupMgr();
  ObjectQ9* item = mgr ? mgr->FindByKindAndId(kItemMethod, methodNumber) : nullptr;
  if (item && !item->IsViewable()) return false;
  return OpenMethodEditor(methodNumber) > 0 || FindMethodEditor(methodNumber) != nullptr;
}

}  // namespace

bool LoadDatabaseMethodTable(bool read) {
  TbHandle table = Get1PseudoResource(kDatabaseMethodType, 0);
  if (!table) return false;
  // With read false the table is marked as changed and not reloaded, so what is in memory is kept.
  if (!read) return ChangedPseudoResource(table);
  RefreshPseudoResource(table);
  return *table != nullptr;
}

// The first owner found decides the result: if its code may not be opened, the search ends with
// false and does not go on to another owner.
bool OpenMethodByNumber(int16_t methodNumber, int16_t) {
  if (methodNumber <= 0) return false;
  // Reloaded before the scan, so that the numbers compared are the structure's present ones. The
  // table is read as a plain run of two-byte method numbers.
  LoadDatabaseMethodTable(true);
  if (TbHandle methods = Get1PseudoResource(kDatabaseMethodType, 0); methods && *methods)
    for (int32_t at = 0; at + 2 <= TbGetHandleSize(methods); at += 2)
      if (WordAt(methods, at) == methodNumber) return OpenCode(methodNumber);
  LoadMethodNameList();
  if (FindMethodPosition(methodNumber) > 0) return OpenProjectMethodByIndex(methodNumber);
  // Each table's trigger is tried before its forms, and the forms of table 1 come before the
  // trigger of table 2.
  for (int16_t table = 1; table <= DescriptorTableCount(); ++table) {
    if (WordAt(TableDescriptor(table), kDescriptorTriggerMethod) == methodNumber) return OpenCode(methodNumber);
    for (const TableFormEntry& form : TableForms(table))
      if (form.methodNumber == methodNumber) return UserMayEdit(form.ownerGroup) && OpenCode(methodNumber);
  }
  return false;
}

bool OpenFormByNumber(int16_t formNumber) {
  if (formNumber <= 0) return false;
  for (int16_t table = 1; table <= DescriptorTableCount(); ++table)
    for (const TableFormEntry& form : TableForms(table)) {
      // A form whose owner group does not admit the user is passed over and the search goes on,
      // unlike the method search, which stops at its first match.
      if (form.formNumber != formNumber || !UserMayEdit(form.ownerGroup)) continue;
      if (RunningInDesignProcess()) return OpenLayoutWindow(table, formNumber);
      // The form editor's windows take their events from the design loop: it opens the form there.
      if (!EnterDesign() || !DesignProcessRunning()) return false;
      // Outside the design process true means the request was stored, not that a window is open.
      // There is one slot, so a later request replaces one still waiting.
      CurrentStructureState().pendingForm = PendingFormOpen{table, formNumber, 0, std::string()};
      return true;
    }
  return false;
}

int16_t NewFormOfTable(int16_t table, bool withFields, bool openEditor) {
  if (table < 1 || table > DescriptorTableCount()) return 0;
  const NewFormResult made = RunFormWizard(table, withFields);
  if (made.formNumber == 0) return 0;
  // Table and position both count from 1 here and from 0 in the manager: table 2, position 5 is
  // passed as 1 and 4.
  if (GroupMgr* mgr = TheGroupMgr()) mgr->AddForm(int16_t(table - 1), int16_t(made.position - 1), true);
  ExplorerFormsChanged(table, int16_t(made.position - 1));
  // The result of opening is not used: the form exists by now, so its number is returned even if
  // no editor appears.
  if (openEditor) OpenFormByNumber(made.formNumber);
  return made.formNumber;
}

bool OpenFormMethod(int16_t table, int16_t formNumber, bool create) {
  TbHandle descriptor = TableDescriptor(table);
  TbHandle forms = TableFormList(descriptor);
  const int16_t position = FindTableForm(forms, formNumber);
  if (!descriptor || position < 1) return false;
  // The lock is held from before the method number is read until the editor has been asked for, so
  // the number tested for 0 is read under it.
  if (!LockTableDescriptor(descriptor)) return false;
  const int32_t at = kFormListHeadSize + (position - 1) * kFormListEntrySize + kFormEntryMethod;
  int16_t number = WordAt(forms, at);
  // The tests run in this order on purpose: room for the number in the form's entry is confirmed
  // before any code is saved, so no code is made that the entry could not point to.
  if (number == 0 && create && TbGetHandleSize(forms) >= at + 2 && SaveMethodCode(&number, nullptr, 0, nullptr) &&
      number != 0) {
    std::memcpy(*forms + at, &number, 2);
    ChangedPseudoResource(forms);
  }
  // A form without a method, when none was made, leaves the number at 0 and gives false. The
  // result is kept in a variable so that the unlock below runs either way.
  const bool opened = number > 0 && OpenCode(number);
  UnlockTableDescriptor(descriptor);
  return opened;
}

bool OpenTrigger(int16_t table) {
  TbHandle descriptor = TableDescriptor(table);
  // A descriptor whose table number is 0 is turned away before the lock is taken.
  if (!descriptor || WordAt(descriptor, kDescriptorTableNumber) == 0) return false;
  if (!LockTableDescriptor(descriptor)) return false;
  int16_t number = WordAt(descriptor, kDescriptorTriggerMethod);
  bool opened = false;
  // There is no create flag as for form methods: a table without a trigger gets empty code here,
  // and its number is written into the descriptor before the editor opens.
  if (number == 0 && SaveMethodCode(&number, nullptr, 0, nullptr) && number != 0) {
    std::memcpy(*descriptor + kDescriptorTriggerMethod, &number, 2);
    MarkDescriptorChanged(descriptor);
  }
  if (number != 0) opened = OpenCode(number);
  UnlockTableDescriptor(descriptor);
  return opened;
}
