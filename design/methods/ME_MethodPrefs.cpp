/*
 * Reads and rewrites single entries of the method list resource, and runs the dialog that edits
 * them. An entry is found by its method number, and its name, flag bits and groups are copied to
 * and from fixed byte offsets. The dialog only gathers values; after it is accepted,
 * ShowMethodProperties stores them, says what was refused, and reads the entry back so that window
 * titles show the name really kept. Names are checked once while the dialog is open and again when
 * storing, because the store can also be called without the dialog.
 */
#include "design/methods/ME_MethodPrefs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/MethodEditorTexts.h"
#include "design/methods/VObjectsLists.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kNameBytes = 32;
constexpr int32_t kNumberAt = 32;
constexpr int32_t kFlagsAt = 34;
constexpr int32_t kOwnerAt = 38, kAccessAt = 40;
constexpr uint16_t kFlagHidden = 1 << 0, kFlagWebService = 1 << 1, kFlagWsdl = 1 << 2, kFlagNotActionUrl = 1 << 3;
constexpr int32_t kNameLimit = 31;

// The entry of that number in the list resource, -1 when none.
int32_t EntryOffset(TbHandle list, int16_t methodNumber) {
  // A remainder too short for a whole entry is never read, so an empty list simply gives -1.
  const int32_t size = TbGetHandleSize(list);
  for (int32_t at = 0; at + kMethodEntrySize <= size; at += kMethodEntrySize) {
    int16_t number = 0;
    std::memcpy(&number, *list + at + kNumberAt, 2);
    if (number == methodNumber) return at;
  }
  return -1;
}

// Another entry has that name, compared as the language compares names.
bool NameTakenByAnother(TbHandle list, int16_t methodNumber, const std::string& name) {
  unsigned char wanted[kNameBytes] = {};
  // A length byte followed by at most 31 characters, which exactly fills the 32 name bytes of an
  // entry.
  wanted[0] = uint8_t(std::min<size_t>(name.size(), kNameLimit));
  std::memcpy(wanted + 1, name.data(), wanted[0]);
  const int16_t count = int16_t(TbGetHandleSize(list) / kMethodEntrySize);
  const int16_t position = FindMethodByName(list, count, wanted, true);
  // Positions count from 1, hence the subtraction below; zero or less means no match. A match
  // carrying the method's own number is not a clash, so a method may keep its name.
  if (position <= 0) return false;
  int16_t number = 0;
  std::memcpy(&number, *list + (position - 1) * kMethodEntrySize + kNumberAt, 2);
  return number != methodNumber;
}

void Alert(const std::string& text) {
  if (!AlertsAllowed() || text.empty()) return;
  unsigned char message[256];
  // The length must fit in one byte, so longer text is cut at 255 characters.
  message[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(message + 1, text.data(), message[0]);
  ShowAttentionAlert(message);
}

}  // namespace

bool IsValidWebServiceName(const std::string& name) {
  // "Get_Total" passes, while "Get Total" and "2Totals" do not.
  return !name.empty() && name.find(' ') == std::string::npos && !(name[0] >= '0' && name[0] <= '9');
}

bool ReadMethodProperties(int16_t methodNumber, MethodProperties* properties) {
  TbHandle list = Get1PseudoResource(kMethodListType, 0);
  const int32_t at = list ? EntryOffset(list, methodNumber) : -1;
  if (at < 0) return false;
  // The length byte is clamped so that a larger value, such as 200, cannot carry the read past the
  // name field into the number and flags.
  const uint8_t length = std::min<uint8_t>(uint8_t((*list)[at]), kNameLimit);
  properties->name.assign(*list + at + 1, length);
  uint16_t flags = 0;
  // The fields are copied bytewise because their address in the entry need not be aligned for a
  // 16-bit read.
  std::memcpy(&flags, *list + at + kFlagsAt, 2);
  properties->hidden = flags & kFlagHidden;
  properties->webService = flags & kFlagWebService;
  properties->wsdl = flags & kFlagWsdl;
  properties->notActionUrl = flags & kFlagNotActionUrl;
  std::memcpy(&properties->ownerGroup, *list + at + kOwnerAt, 2);
  std::memcpy(&properties->accessGroup, *list + at + kAccessAt, 2);
  return true;
}

// Changes the entry in place, each part on its own terms: a refused name or web flag does not stop
// the other fields from being stored.
int16_t StoreMethodProperties(int16_t methodNumber, const MethodProperties& properties) {
  TbHandle list = Get1PseudoResource(kMethodListType, 0);
  const int32_t at = list ? EntryOffset(list, methodNumber) : -1;
  if (at < 0) return kPropertiesNotFound;
  char* entry = *list + at;
  uint16_t flags = 0;
  std::memcpy(&flags, entry + kFlagsAt, 2);
  // Only the hidden and action URL bits change here; the web bits wait for the name check and bits
  // unknown to this code survive. Stored flags 3 (hidden, web service) with hidden off and the
  // action URL refused become 10.
  flags = uint16_t((flags & ~(kFlagHidden | kFlagNotActionUrl)) | (properties.hidden ? kFlagHidden : 0) |
                   (properties.notActionUrl ? kFlagNotActionUrl : 0));
  int16_t outcome = kPropertiesStored;
  std::string name = properties.name.substr(0, kNameLimit);
  // The name is cut before it is compared, so two names that agree in their first 31 characters
  // clash. On a clash or an empty name the stored name is used from here on; an empty one is not
  // reported as a refusal.
  if (name.empty() || NameTakenByAnother(list, methodNumber, name)) {
    name.assign(entry + 1, std::min<uint8_t>(uint8_t(entry[0]), kNameLimit));
    if (!properties.name.empty()) outcome = kPropertiesNameTaken;
  }
  // Tests the name that would be stored, which may be the old one put back above. This outcome
  // then replaces a name-taken one.
  if ((properties.webService || properties.wsdl) && !IsValidWebServiceName(name)) {
    outcome = kPropertiesNotAServiceName;
  } else {
    flags = uint16_t((flags & ~(kFlagWebService | kFlagWsdl)) | (properties.webService ? kFlagWebService : 0) |
                     (properties.wsdl ? kFlagWsdl : 0));
    // Clearing the whole field first leaves no tail of a longer old name behind the new one.
    std::memset(entry, 0, kNameBytes);
    entry[0] = char(name.size());
    std::memcpy(entry + 1, name.data(), name.size());
  }
  std::memcpy(entry + kFlagsAt, &flags, 2);
  // The groups are stored even when the name or the web flags were refused.
  std::memcpy(entry + kOwnerAt, &properties.ownerGroup, 2);
  std::memcpy(entry + kAccessAt, &properties.accessGroup, 2);
  ChangedPseudoResource(list);
  // Index and name list are refreshed after the entry is complete, since they would otherwise be
  // built before the new name is in place.
  RebuildMethodIndexes(false);
  LoadMethodNameList();
  return outcome;
}

namespace {

void FillGroupPopup(ME_MethodPrefsDialog& dialog, const char* name) {
  // The no-group text comes first, so the group names start at the second item.
  std::vector<std::string> items{MethodEditorText(kTextNoGroup)};
  std::vector<std::string> groups;
  Installed<MethodEditorShellServices>().groupNames(&groups);
  items.insert(items.end(), groups.begin(), groups.end());
  dialog.SetTextArray(name, items);
}

int16_t GroupItem(int16_t group) { return Installed<MethodEditorShellServices>().groupPopupItem(group); }

int16_t GroupOfItem(int32_t item) {
  const int32_t group = Installed<MethodEditorShellServices>().groupOfPopupItem(int16_t(std::clamp<int32_t>(item, 0, 32767)));
  // Clamping keeps an outsized value from wrapping: 40000 becomes 32767 instead of -25536.
  return int16_t(std::clamp<int32_t>(group, -32768, 32767));
}

}  // namespace

bool ME_MethodPrefsDialog::AfterOpen() {
  // Both pop-ups get their items before a choice is set in them.
  FillGroupPopup(*this, "tPrivileges102");
  FillGroupPopup(*this, "tOwner103");
  MethodProperties p;
  if (!ReadMethodProperties(fMethodNumber, &p)) return true;
  SetVariableLong("tPrivileges102", GroupItem(p.accessGroup));
  SetVariableLong("tOwner103", GroupItem(p.ownerGroup));
  SetVariableText("vName101", p.name);
  SetVariableLong("cbInvisible104", p.hidden);
  SetVariableLong("cbWebService105", p.webService);
  SetVariableLong("cbWDSDL106", p.wsdl);
  // The box is worded the opposite way to the flag; OnAccept turns it round again.
  SetVariableLong("cbQ9ACTION107", !p.notActionUrl);
  EnableObject("cbWDSDL106", p.webService);
  return true;
}

void ME_MethodPrefsDialog::ObjectClicked(const std::string& name, int16_t) {
  if (name == "cbWebService105") EnableObject("cbWDSDL106", GetVariableLong("cbWebService105") != 0);
}

bool ME_MethodPrefsDialog::OnValidate() {
  const std::string name = GetVariableText("vName101");
  if (name.empty()) {
    Alert(MethodEditorText(kTextEmptyMethodName));
    return false;
  }
  TbHandle list = Get1PseudoResource(kMethodListType, 0);
  // Without a list there is nothing to clash with, and the name passes.
  if (list && NameTakenByAnother(list, fMethodNumber, name)) {
    Alert(MethodEditorText(kTextMethodNameTaken));
    ClearVariableText("vName101");
    return false;
  }
  return true;
}

// Only fills fProperties; the list stays unchanged until ShowMethodProperties stores them.
bool ME_MethodPrefsDialog::OnAccept() {
  fProperties.name = GetVariableText("vName101");
  fProperties.hidden = GetVariableLong("cbInvisible104") != 0;
  fProperties.webService = GetVariableLong("cbWebService105") != 0;
  fProperties.wsdl = GetVariableLong("cbWDSDL106") != 0;
  fProperties.notActionUrl = GetVariableLong("cbQ9ACTION107") == 0;
  fOwnerChoice = int16_t(std::clamp<int32_t>(GetVariableLong("tOwner103"), 0, 32767));
  fAccessChoice = int16_t(std::clamp<int32_t>(GetVariableLong("tPrivileges102"), 0, 32767));
  fProperties.ownerGroup = GroupOfItem(fOwnerChoice);
  fProperties.accessGroup = GroupOfItem(fAccessChoice);
  return true;
}

void UpdateMethodWindowTitle(int16_t methodNumber) {
  MethodEditor* editor = FindMethodEditor(methodNumber);
  MethodProperties stored;
  if (!editor || !ReadMethodProperties(methodNumber, &stored)) return;
  editor->Document().SetName(stored.name);
  editor->SetTitle(stored.name);
}

bool ShowMethodProperties(int16_t methodNumber, MethodEditor* editor) {
  ME_MethodPrefsDialog dialog(methodNumber);
  if (!dialog.Open(0, 1)) return false;
  MethodProperties before;
  // Asked before the store, and decides below whether the explorer is told of a change.
  const bool known = ReadMethodProperties(methodNumber, &before);
  switch (StoreMethodProperties(methodNumber, dialog.Properties())) {
    case kPropertiesNameTaken: Alert(MethodEditorText(kTextMethodNameTaken)); break;
    // Reachable although the dialog accepted the name, because OnValidate does not test it against
    // the web service rules.
    case kPropertiesNotAServiceName: Alert(MethodEditorText(kTextNotAServiceName)); break;
    default: break;
  }
  MethodProperties stored;
  // The entry is read again because the store may have kept the old name instead of the one typed.
  if (editor && ReadMethodProperties(methodNumber, &stored)) {
    editor->Document().SetName(stored.name);
    editor->SetTitle(stored.name);
  } else {
    UpdateMethodWindowTitle(methodNumber);
  }
  if (known) {
    ObjectsLists().MethodChanged(-1, true, false);
    Installed<ObjectListServices>().methodsChanged(methodNumber);
  }
  return true;
}
