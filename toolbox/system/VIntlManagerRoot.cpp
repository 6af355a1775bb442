// VIntlManagerRoot: managers are made on first request and live until shut-down. A locale whose
// tables cannot be had is set up again with the default manager's locale (the default manager
// itself with 0x0409), keeping what it already holds.
#include "toolbox/system/VIntlManagerRoot.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "toolbox/system/IntlBuiltInTables.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"

// Keeps one shared manager per locale key and one converter-data object per table set, made on
// demand and reference counted. The root holds its own reference on each and adds one for every
// request, so callers release what they get. The default manager is built first, because
// GetManager falls back on its locale, and is held twice, as fDefaultManager and as entry 0 of the
// map. The free functions reach all this through the global root, which CreateIntlManagers has to
// make first.
VIntlManagerRoot::VIntlManagerRoot(int32_t lcid) {
  gIntlManagerRoot = this;
  fDefaultManager = new VIntlMgr;
  if (fDefaultManager->SetUp(lcid) == kIntlSetUpFailed) fDefaultManager->SetUp(kIntlDefaultLocale);
  fManagers[0] = fDefaultManager;
  fDefaultManager->Retain();
}

VIntlManagerRoot::~VIntlManagerRoot() {
  for (VIntlConverterData*& data : fConverterData) {
    if (data) data->Release();
    data = nullptr;
  }
  if (fCurrentManager) fCurrentManager->Release();
  if (fDefaultManager) fDefaultManager->Release();
  for (auto& [key, manager] : fManagers) manager->Release();
  fManagers.clear();
  if (gIntlManagerRoot == this) gIntlManagerRoot = nullptr;
}

VIntlMgr* VIntlManagerRoot::GetManager(int32_t lcid) {
  int32_t key = KeyOf(lcid);
  auto found = fManagers.find(key);
  VIntlMgr* manager;
  if (found != fManagers.end()) {
    manager = found->second;
  } else {
    manager = new VIntlMgr;
    if (manager->SetUp(lcid) == kIntlSetUpFailed) manager->SetUp(fDefaultManager->GetLCID());
    // A manager that fell back is kept under the key asked for, so the failed set-up is not
    // repeated on the next request.
    fManagers[key] = manager;
  }
  manager->Retain();
  return manager;
}

VIntlMgr* VIntlManagerRoot::FindManager(int32_t lcid) {
  auto found = fManagers.find(KeyOf(lcid));
  if (found == fManagers.end()) return nullptr;
  found->second->Retain();
  return found->second;
}

// The reference from GetManager becomes fCurrentManager's, so nothing is retained again. The
// answer is the keyboard's alone: the manager has changed even when it is false.
bool VIntlManagerRoot::SetCurrentManager(int32_t lcid, int16_t flag) {
  VIntlMgr* manager = GetManager(lcid);
  if (fCurrentManager) fCurrentManager->Release();
  fCurrentManager = manager;
  return fKeyboard.SwitchKeyboard(lcid, flag);
}

void VIntlManagerRoot::StartKeyboard() {
  fKeyboard.LoadSettings();
  SetCurrentManager(0, 0);
}

bool VIntlManagerRoot::TranslateKeyEvent(const TbEventRecord*, char16_t*) { return false; }

// The answer counts bytes, not entries.
int32_t VIntlManagerRoot::GetDialectTable(const DialectEntry** table) const {
  *table = kDialectTable;
  return int32_t(sizeof kDialectTable);
}

VIntlMgr* VIntlManagerRoot::GetCurrentManager() {
  if (fCurrentManager) fCurrentManager->Retain();
  return fCurrentManager;
}

VIntlConverterData* VIntlManagerRoot::GetConverterData(int32_t tableSet) {
  if (tableSet < 0 || tableSet >= kIntlTableSetCount) return nullptr;
  VIntlConverterData*& slot = fConverterData[tableSet];
  // The object is kept even when it found no tables, so the folder and the resources are searched
  // once per set.
  if (!slot) slot = new VIntlConverterData(tableSet);
  slot->Retain();
  return slot;
}

// On success the reference taken here stays with the plug-in and is counted until
// ReleaseConverterData gives it back. An incomplete set returns its reference at once and leaves
// the descriptor unwritten.
bool VIntlManagerRoot::GetConverterDescriptor(int32_t tableSet, ConverterDescriptor* descriptor) {
  VIntlConverterData* data = GetConverterData(tableSet);
  if (!data) return false;
  if (!data->HasTables()) {
    data->Release();
    return false;
  }
  data->GetDescriptor(descriptor);
  ++fPlugInReferences[tableSet];
  return true;
}

void VIntlManagerRoot::ReleaseConverterData(int32_t tableSet) {
  if (tableSet < 0 || tableSet >= kIntlTableSetCount) return;
  // Only what was handed out is given back: a plug-in that releases too often cannot free the
  // tables that the managers still use.
  if (fPlugInReferences[tableSet] == 0) return;
  --fPlugInReferences[tableSet];
  fConverterData[tableSet]->Release();
}

void CreateIntlManagers(int32_t lcid) {
  // The constructor stores the new root in gIntlManagerRoot itself. When a root exists already,
  // lcid has no effect.
  if (!gIntlManagerRoot) new VIntlManagerRoot(lcid);
  VIntlMgr* manager = gIntlManagerRoot->GetManager(0);
  if (gCurrentIntlMgr) gCurrentIntlMgr->Release();
  gCurrentIntlMgr = manager;
}

void DeleteIntlManagers() {
  if (gCurrentIntlMgr) gCurrentIntlMgr->Release();
  gCurrentIntlMgr = nullptr;
  // The destructor clears gIntlManagerRoot, so a second call deletes null, which does nothing.
  delete gIntlManagerRoot;
}

VIntlMgr* GetIntlManager(int32_t lcid) { return gIntlManagerRoot ? gIntlManagerRoot->GetManager(lcid) : nullptr; }

// Answers the manager chosen through SetCurrentManager, which is held apart from gCurrentIntlMgr.
VIntlMgr* GetCurrentIntlManager() { return gIntlManagerRoot ? gIntlManagerRoot->GetCurrentManager() : nullptr; }

namespace {

// Without a root the answer is false. Asking about a new locale makes its manager, and one that
// fell back answers for the locale it fell back to.
template <typename Question>
bool AskManagerOf(int32_t lcid, Question question) {
  VIntlMgr* manager = GetIntlManager(lcid);
  if (!manager) return false;
  bool answer = question(*manager);
  manager->Release();
  return answer;
}

}  // namespace

bool IsDoubleByteLocale(int32_t lcid) {
  return AskManagerOf(lcid, [](VIntlMgr& m) { return m.GetCharSize() == 2; });
}

bool IsComplexScriptLocale(int32_t lcid) {
  return AskManagerOf(lcid, [](VIntlMgr& m) { return m.IsComplexScript(); });
}

bool IsRightToLeftLocale(int32_t lcid) {
  return AskManagerOf(lcid, [](VIntlMgr& m) { return m.IsRightToLeft(); });
}

// Zero or less stands for the language of the manager found for it: locale 0x0409 gives 9, which
// is listed under 0. A positive value is looked up as it is, so a whole locale such as 0x0409
// matches nothing and gets 1.
int32_t GetFontCharSetForLanguage(int32_t language) {
  if (language <= 0) {
    VIntlMgr* manager = GetIntlManager(language);
    language = manager ? (manager->GetLCID() & 0xFF) : 0;
    if (manager) manager->Release();
  }
  struct CharSet {
    int32_t charSet;
    std::initializer_list<int32_t> languages;
  };
  static const CharSet kCharSets[] = {
      {178, {1, 32, 41}},
      {204, {2, 25, 34, 35, 44, 55, 63, 64, 68, 80}},
      {136, {4}},
      {238, {5, 14, 21, 24, 26, 27, 36, 37, 38, 39, 67}},
      {161, {8}},
      {177, {13}},
      {128, {17}},
      {129, {18}},
      {222, {30}},
      {162, {31}},
      {163, {42}},
      {0, {3, 6, 7, 9, 10, 11, 12, 15, 16, 19, 20, 22, 28, 29, 33, 43, 45, 47, 54, 56, 57, 62, 65, 69, 70, 71, 72,
           73, 74, 75, 76, 77, 78, 79, 86, 87, 88, 89, 90, 96, 97, 101}},
  };
  for (const CharSet& entry : kCharSets) {
    for (int32_t l : entry.languages) {
      if (l == language) return entry.charSet;
    }
  }
  return 1;
}

bool LookUpScriptCode(int32_t lcid, int16_t* scriptCode) {
  TbHandle table = NewIntlTableFromResources(kTableLocaleScripts, kLocaleTablesNumber);
  if (!table) return false;
  bool found = false;
  {
    // This scope ends before the handle is disposed, so the saver is finished with it by then.
    HandleStateSaver locked(table);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*table);
    int32_t size = TbGetHandleSize(table);
    constexpr int32_t kEntrySize = 22;
    int32_t count = 0;
    if (size >= 2) {
      uint16_t stored;
      std::memcpy(&stored, bytes, 2);
      // The stored count is capped by the data: a 100-byte table holds (100 - 2) / 22 = 4 entries
      // even if it claims 10.
      count = std::min<int32_t>(stored, (size - 2) / kEntrySize);
    }
    int32_t wanted = lcid;
    while (!found) {
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes + 2 + i * kEntrySize;
        int32_t entryLCID;
        int16_t code;
        std::memcpy(&entryLCID, entry, 4);
        std::memcpy(&code, entry + 4, 2);
        // An entry with code -1 counts as no match, so the search can still go on to the primary
        // locale.
        if (entryLCID == wanted && code != -1) {
          *scriptCode = code;
          found = true;
          break;
        }
      }
      // The second pass tries the language's first locale: 0x0C07 becomes 0x0407. That value maps
      // to itself, so the loop ends after two passes at most.
      int32_t primary = (wanted & 0x3FF) | 0x400;
      if (found || primary == wanted) break;
      wanted = primary;
    }
  }
  TbDisposeHandle(table);
  return found;
}
