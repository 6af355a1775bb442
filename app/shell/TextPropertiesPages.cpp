// TextPropertiesPages: the sort pop-ups list the system's order, the built-in one, then the named
// orders of the program, so that a value stored by another copy of the program that is not listed
// here shows the built-in order and is written back as it.
#include "app/shell/TextPropertiesPages.h"

#include <algorithm>
#include <cstring>

#include "app/network/NetworkOptions.h"
#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/EditorPropertiesPages.h"
#include "app/shell/PreferencesDialog.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Moves two pages of settings between their resources and the dialog's named variables and arrays.
// For the text page, LoadTextSettings fills the controls, CheckTextSettings tests the typed
// numbers and SaveTextSettings turns the choices back into stored words; loading and saving both
// build the list of named orders afresh. The allow/deny page works on two parallel arrays, in
// which one index must mean the same entry. Its events change those arrays, and the resource
// follows when SaveAllowDenyPage packs them into fixed-size entries.
constexpr TbTypeCode kSortType = TbFourCC("TRI2");
constexpr TbTypeCode kSortOrderType = TbFourCC("Q9TR");
constexpr int16_t kTextsSortId = 3, kStructureSortId = -3;
constexpr TbTypeCode kComparisonType = TbFourCC("DICS");
constexpr int16_t kComparisonId = -1;
constexpr TbTypeCode kFourByteType = TbFourCC("SHDT");
constexpr int16_t kFourByteId = 1;
constexpr TbTypeCode kZeroType = TbFourCC("ZRNT");
constexpr int16_t kZeroId = 1;
constexpr int16_t kDefaultZero = 48;
constexpr int16_t kSystemOrderChoice = 1, kBuiltInOrderChoice = 2, kLastOrderChoice = 32000;
// The comparison modes by their place in "xcompmode" from 1.
constexpr int16_t kComparisonModes[] = {0, 128, 130, 126};
// Places in the kSortChoiceTexts list; the four mode texts follow one another from 3, so they take
// 3 to 6.
enum : int16_t { kSystemOrderText = 1, kBuiltInOrderText = 2, kFirstModeText = 3 };
constexpr int16_t kOutOfMemory = 100;

// The named orders of the program: each name with the value its 'TRI2' entry holds.
struct NamedOrder {
  std::string name;
  int16_t value = kBuiltInSortOrder;
};

// Each 'Q9TR' resource gives its own name and, in its fifth word (bytes 8 and 9), the number of
// the 'TRI2' resource that holds the value. An order without a name is left out, as the pop-up
// could not show it nor ChosenSortValue find it.
std::vector<NamedOrder> NamedOrders() {
  std::vector<NamedOrder> orders;
  for (int16_t i = 1; i <= TbCountResources(kSortOrderType); ++i) {
    TbHandle h = TbGetIndResource(kSortOrderType, i);
    // Ten bytes are the five words copied below; a shorter resource would be read past its end.
    if (!h || !*h || TbGetHandleSize(h) < 10) continue;
    int16_t id = 0;
    TbTypeCode type = 0;
    unsigned char name[256] = {0};
    TbGetResInfo(h, &id, &type, name);
    if (name[0] == 0) continue;
    int16_t words[5];
    std::memcpy(words, *h, sizeof words);
    NamedOrder order{std::string(reinterpret_cast<const char*>(name + 1), name[0]), kBuiltInSortOrder};
    // When that 'TRI2' resource is absent or shorter than a word, the order keeps the built-in
    // value.
    if (TbHandle value = TbGetResource(kSortType, words[4]); value && *value && TbGetHandleSize(value) >= 2)
      std::memcpy(&order.value, *value, 2);
    orders.push_back(order);
  }
  return orders;
}

void FillSortChoices(DialogContext* c, const char* name, int16_t value, const std::vector<NamedOrder>& orders) {
  std::vector<std::string> texts = {TbIndText(kSortChoiceTexts, kSystemOrderText),
                                    TbIndText(kSortChoiceTexts, kBuiltInOrderText)};
  int32_t chosen = value == 0 ? kSystemOrderChoice : kBuiltInOrderChoice;
  for (const NamedOrder& o : orders) {
    texts.push_back(o.name);
    // The size after the push is the order's place from 1, so the first named order is choice 3.
    // Once a match has moved the choice off the built-in one, later orders with the same value no
    // longer change it.
    if (value != 0 && value != kBuiltInSortOrder && o.value == value && chosen == kBuiltInOrderChoice)
      chosen = int32_t(texts.size());
  }
  FillDialogArrayWithTexts(c, name, texts);
  SetDialogArraySelection(c, name, chosen);
}

// The fixed choices are told by their place, the named ones by their text, so the answer does not
// depend on the orders having kept their sequence since the pop-up was filled. Of two orders with
// one name, the first gives the value. No choice, or a name no longer found, gives the built-in
// order.
int16_t ChosenSortValue(DialogContext* c, const char* name, const std::vector<NamedOrder>& orders) {
  const int32_t chosen = GetDialogArraySelection(c, name);
  if (chosen == kSystemOrderChoice) return 0;
  if (chosen < kBuiltInOrderChoice || chosen > kLastOrderChoice) return kBuiltInSortOrder;
  const std::string text = DialogChosenText(c, name);
  for (const NamedOrder& o : orders)
    if (o.name == text) return o.value;
  return kBuiltInSortOrder;
}

// Accepts the whole numbers that fit an unsigned 16-bit word, the form in which SaveTextSettings
// stores them.
bool ZeroCharacter(DialogContext* c, const char* name, int64_t* n) {
  return DialogWholeNumber(c, name, n) && *n >= 0 && *n <= 0xFFFF;
}

// The new error is an argument, so the write that yields it has run before this chooses: one
// failed write does not keep the later ones from being tried.
int16_t FirstError(int16_t sofar, int16_t error) { return sofar != 0 ? sofar : error; }

}  // namespace

// Takes the settings file for reading and writing and gives it back at once, so the answer holds
// for the moment of the call; loading and saving each ask anew.
bool LocalSettingsWritable() {
  if (!UseSettingsFile(kTbFsRdWrPerm)) return false;
  ReleaseSettingsFile();
  return true;
}

int16_t GetSortOrder(SortOrderKind kind) {
  return kind == SortOrderKind::texts ? ReadResourceWord(kSortType, kTextsSortId, kBuiltInSortOrder)
                                      : ReadResourceWord(kSortType, kStructureSortId, kBuiltInSortOrder);
}

int16_t GetComparisonMode() { return ReadResourceWord(kComparisonType, kComparisonId, 0); }

void GetZeroCharacters(int16_t* zero, int16_t* next) {
  int16_t words[2] = {kDefaultZero, 0};
  if (ReadResourceData(kZeroType, kZeroId, words, int32_t(sizeof words), false) != 0) {
    // The program's own characters, else "0" and none.
    TbHandle h = TbGetResource(kZeroType, kZeroId);
    // Both words are needed; a resource under 4 bytes is not copied.
    if (h && *h && TbGetHandleSize(h) >= int32_t(sizeof words)) std::memcpy(words, *h, sizeof words);
  }
  *zero = words[0];
  *next = words[1];
}

void LoadTextSettings(DialogContext* c) {
  const std::vector<NamedOrder> orders = NamedOrders();
  FillSortChoices(c, "xtricres", GetSortOrder(SortOrderKind::texts), orders);
  FillSortChoices(c, "xtricresbase", GetSortOrder(SortOrderKind::structure), orders);
  std::vector<std::string> modes;
  for (int16_t n = 0; n < 4; ++n) modes.push_back(TbIndText(kSortChoiceTexts, int16_t(kFirstModeText + n)));
  FillDialogArrayWithTexts(c, "xcompmode", modes);
  const int16_t mode = GetComparisonMode();
  const auto at = std::find(std::begin(kComparisonModes), std::end(kComparisonModes), mode);
  // The place in the table plus 1 is the choice: mode 130 is at index 2 and selects 3. A mode not
  // in the table selects 1, which is saved as 0.
  SetDialogArraySelection(c, "xcompmode", at == std::end(kComparisonModes) ? 1 : int32_t(at - kComparisonModes) + 1);
  SetDialogVariableLong(c, "v4bytes", ReadResourceWord(kFourByteType, kFourByteId, 0) != 0);
  int16_t zero = 0, next = 0;
  GetZeroCharacters(&zero, &next);
  // The words are held signed, and the cast shows them as the 0 to 65535 that ZeroCharacter
  // accepts: a stored 0xFFFF appears as 65535, not -1.
  SetDialogVariableString(c, "vasciizero", std::to_string(uint16_t(zero)));
  SetDialogVariableString(c, "vasciinext", std::to_string(uint16_t(next)));
  // These are the settings that SaveTextSettings skips under the same test. The structure's sort
  // order and the comparison mode stay enabled, as they are written either way.
  if (!LocalSettingsWritable()) DisablePageObjects(c, {"xtricres", "v4bytes", "vasciizero", "vasciinext"});
}

// Answers 0 when both characters are in range, else the number of the text to show.
int16_t CheckTextSettings(DialogContext* c) {
  int64_t n = 0;
  if (!ZeroCharacter(c, "vasciizero", &n) || !ZeroCharacter(c, "vasciinext", &n)) return kZeroCharacterRangeText;
  return 0;
}

int16_t SaveTextSettings(DialogContext* c) {
  const std::vector<NamedOrder> orders = NamedOrders();
  int16_t error = WriteResourceWord(kSortType, kStructureSortId, ChosenSortValue(c, "xtricresbase", orders));
  const int32_t mode = GetDialogArraySelection(c, "xcompmode");
  // The reverse of kComparisonModes, to be kept in step with it; choice 1, or none, stores 0.
  const int16_t stored = mode == 2 ? 128 : mode == 3 ? 130 : mode == 4 ? 126 : 0;
  error = FirstError(error, WriteResourceWord(kComparisonType, kComparisonId, stored));
  if (!LocalSettingsWritable()) return error;
  error = FirstError(error, WriteResourceWord(kSortType, kTextsSortId, ChosenSortValue(c, "xtricres", orders)));
  error = FirstError(error, WriteResourceWord(kFourByteType, kFourByteId, GetDialogVariableLong(c, "v4bytes") != 0 ? 1 : 0));
  int64_t zero = 0, next = 0;
  // The two characters share one resource and are written together or not at all.
  if (ZeroCharacter(c, "vasciizero", &zero) && ZeroCharacter(c, "vasciinext", &next)) {
    const uint16_t words[2] = {uint16_t(zero), uint16_t(next)};
    error = FirstError(error, WriteResourceData(kZeroType, kZeroId, words, int32_t(sizeof words), false));
  }
  return error;
}

// True means that the resource was read, even if it gave no entries. The list is cleared first, so
// a failure leaves it empty rather than with old entries.
bool ReadAllowDenyEntries(TbTypeCode type, int16_t number, std::vector<AllowDenyEntry>* entries) {
  entries->clear();
  TbHandle data = nullptr;
  if (GetStoredResource(type, number, &data, number < 0) != 0 || !data) return false;
  const int32_t size = TbGetHandleSize(data);
  if (size > 0 && size % kAllowDenyEntryBytes == 0) {
    // The saver's block ends before TbDisposeHandle, so its destructor runs while the handle still
    // exists.
    HandleStateSaver lock(data);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*data);
    for (int32_t at = 0; at < size; at += kAllowDenyEntryBytes) {
      // The length byte is held to 31, which keeps the text inside its entry: 3 bytes of head and
      // 31 of text are the 34. A stored length of 200 reads 31 characters.
      const size_t length = std::min<size_t>(p[at + 2], kLongestAddressPattern);
      entries->push_back({p[at] != '-', std::string(reinterpret_cast<const char*>(p + at + 3), length)});
    }
  }
  TbDisposeHandle(data);
  return true;
}

std::vector<uint8_t> AllowDenyBytes(const std::vector<AllowDenyEntry>& entries) {
  // Zero-filled, so the byte after the marker and the rest behind a short pattern need no writing.
  // Entry n starts at n * 34, the third at 68; a 6-character pattern there fills bytes 71 to 76.
  std::vector<uint8_t> bytes(entries.size() * size_t(kAllowDenyEntryBytes), 0);
  for (size_t n = 0; n < entries.size(); ++n) {
    uint8_t* e = bytes.data() + n * size_t(kAllowDenyEntryBytes);
    const std::string pattern = entries[n].pattern.substr(0, kLongestAddressPattern);
    e[0] = entries[n].allow ? '+' : '-';
    e[2] = uint8_t(pattern.size());
    std::memcpy(e + 3, pattern.data(), pattern.size());
  }
  return bytes;
}

int16_t LoadAllowDenyList(DialogContext* c, const char* allowArray, const char* patternArray, TbTypeCode type,
                          int16_t number) {
  // Both arrays are made anew before the read, so nothing of an earlier list remains if it fails.
  NewDialogBooleanArray(c, allowArray);
  NewDialogTextArray(c, patternArray);
  std::vector<AllowDenyEntry> entries;
  if (!ReadAllowDenyEntries(type, number, &entries)) return kOutOfMemory;
  for (const AllowDenyEntry& e : entries) {
    unsigned char text[256];
    CopyCStringToPascal(e.pattern.c_str(), text);
    // Index 0 appends. Each entry adds one element to both arrays, which keeps their indexes
    // paired.
    SetDialogArrayElementBoolean(c, allowArray, 0, e.allow);
    SetDialogArrayElementText(c, patternArray, 0, text);
  }
  return 0;
}

int16_t SaveAllowDenyList(DialogContext* c, const char* allowArray, const char* patternArray, TbTypeCode type,
                          int16_t number) {
  LangValue allow, patterns;
  // Both arrays are fetched before anything is written, so failing here leaves the stored list as
  // it was.
  if (!GetDialogVariableValue(c, allowArray, &allow) || !GetDialogVariableValue(c, patternArray, &patterns))
    return kOutOfMemory;
  // The pattern array decides how many entries are saved; Boolean elements beyond its end are
  // ignored.
  const int32_t count = std::max<int32_t>(GetDialogArraySize(c, patternArray), 0);
  std::vector<AllowDenyEntry> entries;
  for (int32_t n = 1; n <= count; ++n) {
    unsigned char text[256] = {0};
    GetArrayElementText(patterns, n, text, 255);
    // An entry the Boolean array lacks allows.
    const bool on = n > GetDialogArraySize(c, allowArray) || GetArrayElementBoolean(allow, n);
    entries.push_back({on, std::string(reinterpret_cast<const char*>(text + 1), text[0])});
  }
  const std::vector<uint8_t> bytes = AllowDenyBytes(entries);
  // The last argument follows the sign of the number, as in ReadAllowDenyEntries; the two must
  // agree for a saved list to be read back.
  const int16_t error = WriteResourceData(type, number, bytes.data(), int32_t(bytes.size()), number < 0);
  // The server's listener follows the list saved.
  if (error == 0 && ProgramIsServer() && type == kAllowDenyType && number == kAllowDenyId)
    SetNetworkBlockOption(kNetOptionAllowedAddresses, bytes.data(), int32_t(bytes.size()));
  return error;
}

// An unreadable resource and an empty list give the same answer, no strings.
std::vector<std::string> ReadAllowDenyStrings(TbTypeCode type, int16_t number) {
  std::vector<AllowDenyEntry> entries;
  std::vector<std::string> strings;
  if (!ReadAllowDenyEntries(type, number, &entries)) return strings;
  for (const AllowDenyEntry& e : entries) strings.push_back((e.allow ? "+" : "-") + e.pattern);
  return strings;
}

namespace {

constexpr char kAllowArray[] = "_AllowDenyArray", kPatternArray[] = "_IPAddressArray";
constexpr char kPatternField[] = "vAddressPattern";
constexpr char kDefaultPattern[] = "*";

// Brings the address field, the radio buttons and Delete in line with the selection, which must
// therefore be set before the call. With nothing chosen the field is emptied, allow is shown and
// Delete is disabled.
void ShowChosenEntry(DialogContext* c) {
  const int32_t chosen = GetDialogArraySelection(c, kPatternArray);
  LangValue allow;
  bool on = true;
  // The index is checked against the Boolean array by itself, since the selection belongs to the
  // pattern array; an entry without a marker shows as allowed, the way SaveAllowDenyList stores
  // it.
  if (chosen >= 1 && chosen <= GetDialogArraySize(c, kAllowArray) && GetDialogVariableValue(c, kAllowArray, &allow))
    on = GetArrayElementBoolean(allow, chosen);
  SetDialogVariableString(c, kPatternField, chosen >= 1 ? DialogChosenText(c, kPatternArray) : "");
  SetDialogVariableLong(c, "rAllowAddress", on);
  SetDialogVariableLong(c, "rDenyAddress", !on);
  EnableDialogObject(c, "bDeleteAddress", chosen >= 1);
}

}  // namespace

void LoadAllowDenyPage(DialogContext* c) {
  LoadAllowDenyList(c, kAllowArray, kPatternArray, kAllowDenyType, kAllowDenyId);
  // Chooses the first entry, or none when the list is empty.
  SetDialogArraySelection(c, kPatternArray, GetDialogArraySize(c, kPatternArray) > 0 ? 1 : 0);
  ShowChosenEntry(c);
}

void AllowDenyPageEvent(DialogContext* c, const std::string& object) {
  const int32_t chosen = GetDialogArraySelection(c, kPatternArray);
  if (object == kPatternArray) {
    ShowChosenEntry(c);
  } else if (object == "rAllowAddress" || object == "rDenyAddress") {
    // Without a chosen entry the radio buttons change no element, and an added address does not
    // take its marker from them.
    if (chosen >= 1) SetDialogArrayElementBoolean(c, kAllowArray, chosen, object == "rAllowAddress");
  } else if (object == "bAddAddress") {
    std::string pattern = DialogVariableString(c, kPatternField);
    // Cut here as well as in AllowDenyBytes, so the list already shows the pattern as it will be
    // saved.
    pattern = pattern.empty() ? kDefaultPattern : pattern.substr(0, kLongestAddressPattern);
    unsigned char text[256];
    CopyCStringToPascal(pattern.c_str(), text);
    SetDialogArrayElementBoolean(c, kAllowArray, 0, true);
    SetDialogArrayElementText(c, kPatternArray, 0, text);
    // The new entry is the last one, so the size after appending is its index.
    SetDialogArraySelection(c, kPatternArray, GetDialogArraySize(c, kPatternArray));
    ShowChosenEntry(c);
  } else if (object == "bDeleteAddress" && chosen >= 1) {
    // The same index must go from both arrays, or the entries behind it would take their
    // neighbours' markers.
    DeleteDialogArrayElements(c, kAllowArray, chosen, 1);
    DeleteDialogArrayElements(c, kPatternArray, chosen, 1);
    // The choice stays at its place, now the next entry, unless the last was deleted: removing 3
    // of 3 chooses 2, and removing the sole entry chooses 0, which ShowChosenEntry takes as none.
    SetDialogArraySelection(c, kPatternArray, std::min(chosen, GetDialogArraySize(c, kPatternArray)));
    ShowChosenEntry(c);
  }
}

int16_t SaveAllowDenyPage(DialogContext* c) { return SaveAllowDenyList(c, kAllowArray, kPatternArray, kAllowDenyType, kAllowDenyId); }
