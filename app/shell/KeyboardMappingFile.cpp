// KeyboardMappingFile: the root element "KeyboardMapping" holds a comment naming every dialect
// with its code, the three values "Version", "Enable_Keyboard_Switching" and "KeyBoardSync", and
// "Mapping", one "Keyboard" element per mapping with five child elements. Numbers are decimal
// texts, read from at most their first 15 characters; a mode other than "By Name" or "By ID"
// (compared exactly) is none.
#include "app/shell/KeyboardMappingFile.h"

#include <cstdlib>
#include <memory>

#include <xercesc/dom/DOM.hpp>

#include "app/shell/ApplicationFolders.h"
#include "app/shell/Utf8Texts.h"
#include "app/shell/VXmlComplexNode.h"
#include "app/shell/VXmlPrefsFile.h"
#include "language/callback/KeyboardMappingServices.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/system/DialectTable.h"
#include "toolbox/system/KeyboardSettings.h"

namespace {

constexpr char kFileName[] = "KeyboardMapping.xml";
constexpr int16_t kExtensionsFolderKind = 6;
constexpr size_t kNumberDigits = 15;
constexpr char kVersionPath[] = "KeyboardMapping/Version";
constexpr char kSwitchingPath[] = "KeyboardMapping/Enable_Keyboard_Switching";
constexpr char kSyncPath[] = "KeyboardMapping/KeyBoardSync";
constexpr char kMappingPath[] = "KeyboardMapping/Mapping";
constexpr char kElementName[] = "Keyboard";

// Fields count from 1, and kFieldCount repeats the number of the last one. A new field needs a
// place here, a name in kFieldNames and a case in both GetFieldValue and SetFieldValue.
enum : int16_t { kDialectCode = 1, kDialectName, kMappingMode, kKeyboardId, kKeyboardName, kFieldCount = 5 };

// In the order of the field numbers: GetFieldName takes the entry at field - 1, so field 3 is
// "MappingMode".
const char* const kFieldNames[kFieldCount] = {"DialectCode", "DialectName", "MappingMode", "KeyboardID",
                                             "KeyboardName"};

// Text that starts with no number gives 0, and "1036abc" gives 1036, because strtol stops at the
// first character that is not a digit.
int32_t NumberOf(const VString& text) {
  std::string digits = Utf8Of(text).substr(0, kNumberDigits);
  return int32_t(std::strtol(digits.c_str(), nullptr, 10));
}

// The inverse of ModeText: both must use the same words, or a mode written to the file would come
// back as none.
int16_t ModeOf(const std::string& text) {
  if (text == "By Name") return kKeyboardMappingByName;
  if (text == "By ID") return kKeyboardMappingById;
  return kKeyboardMappingNone;
}

// An unknown mode is written as "None", which ModeOf reads back as none because it matches neither
// of its two words.
const char* ModeText(int16_t mode) {
  switch (mode) {
    case kKeyboardMappingByName: return "By Name";
    case kKeyboardMappingById: return "By ID";
    default: return "None";
  }
}

// One "Keyboard" element.
class VXmlKeyboardMapping : public VXmlComplexNode {
 public:
  // The empty mapping, which serves as the reader's prototype and as what NewInstance makes.
  VXmlKeyboardMapping() : VXmlComplexNode(kElementName, kFieldCount) {}
  // Delegates to the empty constructor, so that the element name and field count are set in one
  // place.
  explicit VXmlKeyboardMapping(const VKeyboardInfo& info) : VXmlKeyboardMapping() {
    fKeyboardName.AssignString(info.fKeyboardName);
    fKeyboardId = info.fKeyboardId;
    fDialectCode = info.fDialectCode;
    fDialectName.AssignString(info.fDialectName);
    fMode = info.fMappingMode;
  }

  // ReadKeyboardMappingFile casts the items of its list to this class without a check, so this
  // must go on making the same type.
  VXmlComplexNode* NewInstance() const override { return new VXmlKeyboardMapping; }
  bool GetFieldName(int16_t field, VString& name) const override {
    // 0 and 6 are refused, and name is left as it was.
    if (field < 1 || field > kFieldCount) return false;
    name.AssignString(Utf8Text(kFieldNames[field - 1]));
    return true;
  }
  // The element's text for a field: numbers as decimal digits, the mode as its word. An unknown
  // field answers false and leaves value alone.
  bool GetFieldValue(int16_t field, VString& value) const override {
    switch (field) {
      case kDialectCode: value.AssignString(Utf8Text(std::to_string(fDialectCode))); return true;
      case kDialectName: value.AssignString(fDialectName); return true;
      case kMappingMode: value.AssignString(Utf8Text(ModeText(fMode))); return true;
      case kKeyboardId: value.AssignString(Utf8Text(std::to_string(fKeyboardId))); return true;
      case kKeyboardName: value.AssignString(fKeyboardName); return true;
      default: return false;
    }
  }
  // Turns an element's text back into the value GetFieldValue wrote. An unknown field is ignored,
  // and a field that is never set keeps its initial 0, empty text or none.
  void SetFieldValue(int16_t field, const VString& value) override {
    switch (field) {
      case kDialectCode: fDialectCode = NumberOf(value); break;
      case kDialectName: fDialectName.AssignString(value); break;
      case kMappingMode: fMode = ModeOf(Utf8Of(value)); break;
      case kKeyboardId: fKeyboardId = NumberOf(value); break;
      case kKeyboardName: fKeyboardName.AssignString(value); break;
      default: break;
    }
  }

  VText fKeyboardName;
  int32_t fKeyboardId = 0;
  int32_t fDialectCode = 0;
  VText fDialectName;
  int16_t fMode = kKeyboardMappingNone;
};

// One line for each entry of the dialect table, its name, " = " and its decimal code, so that a
// person editing the file can look up a DialectCode.
std::string DialectComment() {
  std::string text;
  for (const DialectEntry& d : kDialectTable) text += std::string(d.name) + " = " + std::to_string(d.lcid) + "\r\n";
  return text;
}

// With no extensions folder the path is empty: the answer is false and settings stay untouched.
bool HookRead(VKeyboardSettings* settings) {
  const std::string path = KeyboardMappingFilePath();
  return !path.empty() && ReadKeyboardMappingFile(path, settings);
}

void HookWrite(const VKeyboardSettingsV2& settings) {
  const std::string path = KeyboardMappingFilePath();
  if (!path.empty()) WriteKeyboardMappingFile(path, settings);
}

}  // namespace

// Both refusals, a missing file and one that does not load, come before the first change, so
// settings are untouched whenever the answer is false.
bool ReadKeyboardMappingFile(const std::string& path, VKeyboardSettings* settings) {
  VFile file(path.c_str(), kCharSetUtf8, 0, 0, 0);
  if (!file.Exists()) return false;
  VXmlPrefsFile prefs(&file, nullptr);
  if (!prefs.Load()) return false;
  VXmlComplexList list;
  const VXmlKeyboardMapping prototype;
  prefs.ReadComplexList(Utf8Text(kMappingPath), Utf8Text(kElementName), prototype, list);
  // The toolbox lists count from 1, so the last index is the count itself.
  for (int32_t i = 1; i <= list.GetCount(); ++i) {
    const auto* m = static_cast<const VXmlKeyboardMapping*>(list.GetNth(i));
    settings->fMappings.InsertLast(
        new VKeyboardInfo_old(m->fKeyboardName, m->fKeyboardId, m->fDialectCode, m->fDialectName, m->fMode));
  }
  int32_t value = 0;
  // value is shared by the three reads. It is used only when GetLong answers true, so a missing
  // element keeps the setting's own value and never takes the one read before.
  if (prefs.GetLong(kVersionPath, value)) settings->fVersion = value;
  if (prefs.GetLong(kSwitchingPath, value)) settings->fSwitchingEnabled = value;
  if (prefs.GetLong(kSyncPath, value)) settings->fKeyboardSync = value;
  return true;
}

bool WriteKeyboardMappingFile(const std::string& path, const VKeyboardSettingsV2& settings) {
  VFile file(path.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  // The answer is not needed: on the first writing there is no file to load, and the nodes are
  // then made below.
  prefs.Load();
  // The mappings are written anew: the old list would leave its extra elements behind.
  if (auto* mapping = prefs.FindOrCreateNode(nullptr, Utf8Text(kMappingPath), false))
    mapping->getParentNode()->removeChild(mapping)->release();
  prefs.SetComment(Utf8Text("KeyboardMapping"), Utf8Text(DialectComment()));
  prefs.SetLong(kVersionPath, settings.fVersion);
  prefs.SetLong(kSwitchingPath, settings.fSwitchingEnabled);
  prefs.SetLong(kSyncPath, settings.fKeyboardSync);
  // Made again, empty, after the removal above, so that the element is there even when there are
  // no mappings.
  prefs.FindOrCreateNode(nullptr, Utf8Text(kMappingPath), true);
  VXmlComplexList list;
  // The settings' mappings are copied into nodes in their own order; a null entry is skipped.
  for (int32_t i = 1; i <= settings.fMappings.GetCount(); ++i)
    if (const VKeyboardInfo* info = settings.fMappings.GetNth(i)) list.Add(new VXmlKeyboardMapping(*info));
  // Save runs only when the list went in whole. If it did not, the answer is false and nothing is
  // saved.
  return prefs.WriteComplexList(Utf8Text(kMappingPath), list) && prefs.Save();
}

// The folder's path may come with or without its final slash: "/x/Extensions" and "/x/Extensions/"
// both give "/x/Extensions/KeyboardMapping.xml".
std::string KeyboardMappingFilePath() {
  std::unique_ptr<VPath> folder(GetApplicationFolder(kExtensionsFolderKind, 0));
  if (!folder) return {};
  std::string path = folder->GetNativePath();
  if (path.empty()) return {};
  if (path.back() != '/') path += '/';
  return path + kFileName;
}

void InstallKeyboardMappingHooks() { InstallHook<KeyboardMappingServices>({.read = HookRead, .write = HookWrite}); }
