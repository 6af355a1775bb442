/*
 * Keeps named help tips and their texts as resources, edits them, and picks the text an object
 * shows. Operations on the list open a ListUse, which reads the list for that operation and
 * releases it afterwards, unless Load has kept it or it is already held. Edits of the list are
 * written back at once and raise the change count. A tip's text can be set only while the tip is
 * marked by MarkEditing. A text may be a reference such as ":12,3", which the design manager can
 * expand to a string-list item. Outside the server, a watcher marks the design list stale so that
 * the next use takes in the change.
 */
#include "design/methods/TipsManager.h"

#include <algorithm>
#include <cstring>

#include "design/methods/DesignMethodsState.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int32_t kTipNameField = 16;

int16_t EntryNumber(const char* entry) {
  int16_t n = 0;
  std::memcpy(&n, entry + kTipNameField, 2);
  return n;
}

void EntryName(const char* entry, unsigned char* name) {
  const uint8_t n = std::min<uint8_t>(uint8_t(entry[0]), kTipNameLimit);
  name[0] = n;
  std::memcpy(name + 1, entry + 1, n);
}

// Zeroing first leaves nothing of a longer earlier name behind, and the limit of 15 keeps the name
// clear of the number at offset 16. A null name is stored as an empty one.
void SetEntry(char* entry, int16_t number, const unsigned char* name) {
  std::memset(entry, 0, kTipEntrySize);
  const uint8_t n = std::min<uint8_t>(name ? name[0] : 0, kTipNameLimit);
  entry[0] = char(n);
  if (n) std::memcpy(entry + 1, name + 1, n);
  std::memcpy(entry + kTipNameField, &number, 2);
}

// The size counts the length byte, so a size of 32 cuts a text of 40 characters to 31. Zero or a
// negative size means no cut.
void CutTo(unsigned char* text, int16_t size) {
  if (size > 0 && text[0] >= size) text[0] = uint8_t(size - 1);
}

bool SameName(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// ":" digits "," digits: the two numbers.
bool ReadReference(const unsigned char* text, int16_t* list, int16_t* item) {
  if (text[0] < 2 || text[1] != ':') return false;
  int32_t numbers[2] = {0, 0};
  int found[2] = {0, 0};
  int which = 0;
  for (int i = 2; i <= text[0]; ++i) {
    const unsigned char c = text[i];
    if (c == ',' && which == 0) {
      which = 1;
    } else if (c >= '0' && c <= '9') {
      // No more digits are taken once the value reaches 100000, which keeps a long run from
      // overflowing yet leaves it above 32767, to be refused below.
      if (numbers[which] < 100000) numbers[which] = numbers[which] * 10 + (c - '0');
      found[which] = 1;
    } else if (c != ' ') {
      return false;
    }
  }
  // Both numbers need at least one digit, so ":,5" and ":12" are refused; the outputs are written
  // only on success.
  if (!found[0] || !found[1] || numbers[0] > 32767 || numbers[1] > 32767) return false;
  *list = int16_t(numbers[0]);
  *item = int16_t(numbers[1]);
  return true;
}

}  // namespace

// A text that is not a reference is left as it was. Otherwise the item replaces it in the same
// buffer, which must therefore hold 256 bytes.
bool ExpandTipReference(unsigned char* text) {
  int16_t list = 0, item = 0;
  if (!ReadReference(text, &list, &item)) return false;
  TbGetIndString(text, list, item);
  return true;
}

// ---- TipsManager

TipsManager::~TipsManager() {
  if (fList) TipsManager::ReleaseList();
}

bool TipsManager::SetList(TbHandle list) {
  fList = list;
  const int32_t size = list && fFile ? fFile->GetResourceSize(list) : 0;
  // A list without tips is kept as a single byte, and 1 / 18 counts as 0 entries; three tips take
  // 54 bytes and count as 3.
  fCount = int16_t(std::min<int32_t>(size / kTipEntrySize, 32767));
  return list != nullptr;
}

bool TipsManager::ReadList() {
  if (fList) return true;
  if (!fFile) return false;
  return SetList(fFile->GetResource(kTipListType, 0, nullptr));
}

void TipsManager::ReleaseList() {
  if (fList && fFile) fFile->ReleaseResourceHandle(fList);
  fList = nullptr;
  fCount = 0;
}

bool TipsManager::Load() {
  fLoaded = ReadList();
  return fLoaded;
}

void TipsManager::Unload() {
  fLoaded = false;
  ReleaseList();
}

bool TipsManager::MarkEditing(int16_t tip) {
  if (IsEditing(tip)) return false;
  fEditing.push_back(tip);
  return true;
}

bool TipsManager::IsEditing(int16_t tip) const {
  return std::find(fEditing.begin(), fEditing.end(), tip) != fEditing.end();
}

void TipsManager::UnmarkEditing(int16_t tip) {
  fEditing.erase(std::remove(fEditing.begin(), fEditing.end(), tip), fEditing.end());
}

int32_t TipsManager::FindEntry(int16_t tip) const {
  if (!fList || !*fList) return -1;
  for (int32_t i = 0; i < fCount; ++i)
    if (EntryNumber(*fList + i * kTipEntrySize) == tip) return i;
  return -1;
}

void TipsManager::ReadTipResource(int16_t tip, unsigned char* text) const {
  text[0] = 0;
  if (!fFile) return;
  TbHandle h = fFile->GetResource(kTipTextType, tip, nullptr);
  if (!h) return;
  const int32_t size = fFile->GetResourceSize(h);
  if (size > 0 && *h) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    // The length byte is limited to the bytes present: a 4-byte resource claiming 9 characters
    // yields 3.
    const int32_t n = std::min<int32_t>(bytes[0], size - 1);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, bytes + 1, size_t(n));
  }
  fFile->ReleaseResourceHandle(h);
}

// The full text is read before it is cut, so the buffer needs 256 bytes even when size is smaller.
bool TipsManager::GetTipText(int16_t tip, int16_t, int16_t, unsigned char* text, int16_t size, bool) {
  ReadTipResource(tip, text);
  CutTo(text, size);
  return text[0] != 0;
}

bool TipsManager::GetTipTextAsString(int16_t tip, int16_t list, int16_t item, VString& text, bool evaluate) {
  unsigned char t[256];
  const bool found = GetTipText(tip, list, item, t, 256, evaluate);
  text.FromMacPString(t);
  return found;
}

int16_t TipsManager::Count() {
  ListUse use(*this);
  return fCount;
}

bool TipsManager::GetTipName(int16_t tip, unsigned char* name) {
  name[0] = 0;
  ListUse use(*this);
  const int32_t i = FindEntry(tip);
  if (i < 0) return false;
  EntryName(*fList + i * kTipEntrySize, name);
  return true;
}

bool TipsManager::GetTipByIndex(int16_t index, int16_t* tip, unsigned char* name) {
  *tip = 0;
  name[0] = 0;
  ListUse use(*this);
  if (!use.Ok() || index < 1 || index > fCount) return false;
  const char* entry = *fList + (index - 1) * kTipEntrySize;
  *tip = EntryNumber(entry);
  EntryName(entry, name);
  return true;
}

bool TipsManager::RenameTip(int16_t tip, const unsigned char* name) {
  ListUse use(*this);
  const int32_t i = FindEntry(tip);
  if (i < 0) return false;
  SetEntry(*fList + i * kTipEntrySize, tip, name);
  fFile->WriteResourceHandle(fList);
  Changed();
  return true;
}

// Refused unless the tip is marked; the resource is then resized to the text's length plus its
// length byte.
bool TipsManager::SetTipText(int16_t tip, const unsigned char* text) {
  if (!IsEditing(tip) || !fFile) return false;
  TbHandle h = fFile->GetResource(kTipTextType, tip, nullptr);
  if (!h) return false;
  const bool done = fFile->SetResourceSize(h, int32_t(text[0]) + 1);
  if (done) {
    std::memcpy(*h, text, size_t(text[0]) + 1);
    fFile->WriteResourceHandle(h);
  }
  fFile->ReleaseResourceHandle(h);
  return done;
}

bool TipsManager::DeleteTip(int16_t tip) {
  ListUse use(*this);
  const int32_t i = FindEntry(tip);
  if (i < 0 || !fFile->RemoveResource(kTipTextType, tip)) return false;
  char* base = *fList;
  // With three tips and i = 1, one entry of 18 bytes moves down and the list shrinks from 54 to 36
  // bytes.
  std::memmove(base + i * kTipEntrySize, base + (i + 1) * kTipEntrySize, size_t(fCount - i - 1) * kTipEntrySize);
  // Removing the last tip leaves one byte, zeroed below, which SetList counts as no entries.
  const int32_t size = std::max<int32_t>((fCount - 1) * kTipEntrySize, 1);
  if (!fFile->SetResourceSize(fList, size)) return false;
  if (fCount == 1) **fList = 0;
  fCount = int16_t(fCount - 1);
  fFile->WriteResourceHandle(fList);
  Changed();
  return true;
}

bool TipsManager::CreateTip(int16_t* tip, const unsigned char* name, const unsigned char* text) {
  *tip = -1;
  ListUse use(*this);
  if (!use.Ok() || fCount >= 32767) return false;
  const int16_t count = int16_t(fCount + 1);
  unsigned char given[256];
  if (name && name[0]) {
    std::memcpy(given, name, size_t(name[0]) + 1);
  } else {
    TbGetIndString(given, kTipTextsList, kNewTipNameItem);
    const std::string number = std::to_string(count);
    for (char c : number)
      if (given[0] < 255) given[++given[0]] = uint8_t(c);
  }
  int16_t id = -1;
  for (int attempts = 0; id == -1 && attempts < 100; ++attempts) id = fFile->GetUniqueID(kTipTextType);
  if (id == -1) return false;
  const unsigned char empty[1] = {0};
  const unsigned char* body = text ? text : empty;
  // The text is added before the list grows, so if growing fails only the text has to be taken
  // back and no entry names a missing one.
  if (fFile->AddResourceData(kTipTextType, id, nullptr, body, int32_t(body[0]) + 1) < 0) return false;
  if (!fFile->SetResourceSize(fList, count * kTipEntrySize)) {
    fFile->RemoveResource(kTipTextType, id);
    return false;
  }
  // The list pointer is read afresh because resizing may have moved the block.
  SetEntry(*fList + (count - 1) * kTipEntrySize, id, given);
  fCount = count;
  fFile->WriteResourceHandle(fList);
  Changed();
  *tip = id;
  return true;
}

// With update set, the first tip of that name is given the new text if it can be marked, and its
// number is returned either way; name and text must then not be null. A failed creation gives 0,
// not CreateTip's -1.
int16_t TipsManager::FindOrCreateTip(const unsigned char* name, const unsigned char* text, bool update) {
  if (update) {
    ListUse use(*this);
    unsigned char entryName[32];
    for (int32_t i = 0; use.Ok() && i < fCount; ++i) {
      EntryName(*fList + i * kTipEntrySize, entryName);
      unsigned char cut[32];
      // Stored names are cut to 15 characters, so the given one is cut alike; a 20-character name
      // still finds its tip.
      cut[0] = std::min<uint8_t>(name[0], kTipNameLimit);
      std::memcpy(cut + 1, name + 1, cut[0]);
      if (!SameName(entryName, cut)) continue;
      const int16_t tip = EntryNumber(*fList + i * kTipEntrySize);
      const bool wasMarked = IsEditing(tip);
      if (wasMarked || MarkEditing(tip)) {
        SetTipText(tip, text);
        if (!wasMarked) UnmarkEditing(tip);
      }
      return tip;
    }
  }
  int16_t tip = -1;
  return CreateTip(&tip, name, text) ? tip : 0;
}

void TipsManager::FillLists(std::vector<std::string>& names, std::vector<int16_t>& numbers) {
  names.clear();
  numbers.clear();
  ListUse use(*this);
  unsigned char name[32];
  for (int32_t i = 0; use.Ok() && i < fCount; ++i) {
    EntryName(*fList + i * kTipEntrySize, name);
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    numbers.push_back(EntryNumber(*fList + i * kTipEntrySize));
  }
}

// The tip's text is tried first, then its name; a text ":12,3" gives 12 and 3.
bool TipsManager::GetTipData(int16_t tip, int16_t* first, int16_t* second) {
  *first = *second = 0;
  unsigned char text[256];
  ReadTipResource(tip, text);
  if (!ReadReference(text, first, second)) {
    unsigned char name[32];
    if (!GetTipName(tip, name) || !ReadReference(name, first, second)) return false;
  }
  return true;
}

// ---- DesignTipsManager

namespace {

// A change of the tips list by another designer: read it again when next used.
void TipListWatch(int16_t, int16_t, void* data, TbTypeCode, int16_t id) {
  if (id == 0) static_cast<DesignTipsManager*>(data)->ListChanged();
}

}  // namespace

// The server's manager never locks and never listens: its designers are the clients.
DesignTipsManager::DesignTipsManager(VResourceFile* file)
    : TipsManager(file ? file : VEngine::GetDesignResFile()), fLocalDesign(ProgramIsServer()) {
  if (!fLocalDesign) AddResourceWatcher(kTipListType, TipListWatch, this, 0);
}

DesignTipsManager::~DesignTipsManager() {
  if (!fLocalDesign) RemoveResourceWatcher(kTipListType, TipListWatch, this);
}

bool DesignTipsManager::GetTipText(int16_t tip, int16_t, int16_t, unsigned char* text, int16_t size, bool evaluate) {
  text[0] = 0;
  unsigned char name[32];
  // A name that starts with a colon takes precedence over the stored text. It is expanded whatever
  // evaluate says, and gives no text if it is not a valid reference.
  if (GetTipName(tip, name) && name[0] > 1 && name[1] == ':') {
    std::memcpy(text, name, size_t(name[0]) + 1);
    if (!ExpandTipReference(text)) text[0] = 0;
  } else {
    ReadTipResource(tip, text);
    if (text[0] == 0) return false;
    if (evaluate && text[1] == ':') ExpandTipReference(text);
  }
  CutTo(text, size);
  return text[0] != 0;
}

// Outside the server the list is asked for with a busy flag; a busy list is given back and the
// load fails. Otherwise its handle is kept, so ListUse no longer reads it for each operation.
bool DesignTipsManager::Load() {
  if (fLocalDesign) return TipsManager::Load();
  if (!fFile) return false;
  bool busy = false;
  TbHandle list = fFile->GetResource(kTipListType, 0, &busy);
  Changed();
  if (!list) return false;
  if (busy) {
    fFile->ReleaseResourceHandle(list);
    return false;
  }
  if (fList && fList != list) TipsManager::ReleaseList();
  SetList(list);
  fLoaded = true;
  return true;
}

// Outside the server the text's resource is fetched and, unless busy, deliberately kept:
// UnmarkEditing releases it by number. On the server only the mark in memory is set.
bool DesignTipsManager::MarkEditing(int16_t tip) {
  if (IsEditing(tip)) return false;
  if (!fLocalDesign) {
    if (!fFile) return false;
    bool busy = false;
    TbHandle h = fFile->GetResource(kTipTextType, tip, &busy);
    if (!h) return false;
    if (busy) {
      fFile->ReleaseResourceByID(kTipTextType, tip);
      return false;
    }
  }
  return TipsManager::MarkEditing(tip);
}

void DesignTipsManager::UnmarkEditing(int16_t tip) {
  if (!IsEditing(tip)) return;
  if (!fLocalDesign && fFile) fFile->ReleaseResourceByID(kTipTextType, tip);
  TipsManager::UnmarkEditing(tip);
}

bool DesignTipsManager::ReadList() {
  if (fLoaded && !fStale && fList) return true;
  if (!fFile) return false;
  if (fList) TipsManager::ReleaseList();
  TbHandle list = fFile->GetResource(kTipListType, 0, nullptr);
  if (!list) {
    // A missing list is created as one zero byte, which counts as no entries, and then fetched
    // like an existing one.
    const char empty = 0;
    if (fFile->AddResourceData(kTipListType, 0, nullptr, &empty, 1) >= 0) list = fFile->GetResource(kTipListType, 0, nullptr);
  }
  fStale = false;
  Changed();
  return SetList(list);
}

// Only notes the change: Refresh recounts a loaded list, and the next ReadList reads an unloaded
// one anew.
void DesignTipsManager::ListChanged() {
  fStale = true;
  Changed();
}

// The loaded list keeps its handle and its lock: its entries are counted again.
void DesignTipsManager::Refresh() {
  if (!fStale || !fList) return;
  fStale = false;
  SetList(fList);
}

// ---- ModuleTipsManager

ModuleTipsManager::ModuleTipsManager(int16_t refNum) : TipsManager(nullptr) { SetModuleFile(refNum); }

// The file object belongs to this class and goes before the base destructor runs, so the list is
// released now and the base is left no list or file to touch.
ModuleTipsManager::~ModuleTipsManager() {
  ReleaseList();
  fFile = nullptr;
}

void ModuleTipsManager::SetModuleFile(int16_t refNum) {
  if (refNum == fRefNum && (fModuleFile || refNum == 0)) return;
  // The list is released while its file object still exists; only then is that object replaced. A
  // refNum of 0 or below leaves the manager without a file.
  ReleaseList();
  fModuleFile.reset(refNum > 0 ? new VMacResFile(refNum) : nullptr);
  fFile = fModuleFile.get();
  fRefNum = refNum;
  Changed();
}

bool ModuleTipsManager::GetTipText(int16_t, int16_t list, int16_t item, unsigned char* text, int16_t size, bool) {
  text[0] = 0;
  if (list == 0 || item == 0 || fRefNum <= 0) return false;
  const int16_t saved = TbCurResFile();
  // The string list is looked up in the current resource file, so the component's is made current
  // for the call and the former one restored.
  TbUseResFile(fRefNum);
  TbGetIndString(text, list, item);
  TbUseResFile(saved);
  CutTo(text, size);
  return text[0] != 0;
}

bool ModuleTipsManager::GetTipTextAsString(int16_t tip, int16_t list, int16_t item, VString& text, bool evaluate) {
  return TipsManager::GetTipTextAsString(tip, list, item, text, evaluate);
}

bool ModuleTipsManager::ReadList() { return TipsManager::ReadList(); }

void ModuleTipsManager::ReleaseList() { TipsManager::ReleaseList(); }

// ---- the program's managers

void TipsManagerDeleter::operator()(DesignTipsManager* manager) const { delete manager; }
void TipsManagerDeleter::operator()(ModuleTipsManager* manager) const { delete manager; }

// Null while there is no design file, and tried again on the next call, so callers must check.
DesignTipsManager* TheDesignTipsManager() {
  DesignMethodsState& state = TheDesignMethodsState();
  if (!state.designTips && VEngine::GetDesignResFile()) state.designTips.reset(new DesignTipsManager);
  return state.designTips.get();
}

ModuleTipsManager* TheModuleTipsManager() {
  DesignMethodsState& state = TheDesignMethodsState();
  if (!state.moduleTips) state.moduleTips.reset(new ModuleTipsManager);
  return state.moduleTips.get();
}

// Pointers obtained earlier from the two functions above are dead after this; the next call makes
// a new manager.
void DeleteTipsManagers() {
  DesignMethodsState& state = TheDesignMethodsState();
  state.designTips.reset();
  state.moduleTips.reset();
}

bool GetObjectTipText(int16_t tip, int16_t list, int16_t item, int16_t, int16_t, unsigned char* text, int16_t size) {
  text[0] = 0;
  if (tip != 0) {
    const taskuser* process = gCurrentTaskUser;
    if (process && process->fVariableScopeFlags[0]) {
      ModuleTipsManager* module = TheModuleTipsManager();
      module->SetModuleFile(TbCurResFile());
      module->GetTipText(tip, list, item, text, size, true);
    } else if (DesignTipsManager* design = TheDesignTipsManager()) {
      design->GetTipText(tip, list, item, text, size, true);
    }
  }
  // The text is still empty here when the tip is 0, no design manager exists or the tip gave no
  // text.
  if (text[0] == 0 && list != 0 && item != 0) TbGetIndString(text, list, item);
  CutTo(text, size);
  return text[0] != 0;
}
