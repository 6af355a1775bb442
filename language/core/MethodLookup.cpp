// The method list is the structure's pseudo-resource; the indexes are rebuilt when a refresh of it
// brought new contents (or a list of another size), so a look-up by name is a binary search with
// CompareNames, in the order every other list of names uses.
#include "language/core/MethodLookup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/EvalCursor.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "toolbox/system/NameComparison.h"
#include "language/core/NumberResults.h"
#include "language/core/PluginServices.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// A name field is a length byte and up to 31 characters, so a buffer for a name needs 32 bytes.
constexpr int32_t kNameBytes = 32;
constexpr int32_t kNumberOffset = 32;
constexpr int32_t kAttributeOffset = 34;
constexpr int32_t kAccessGroupOffset = 40;
constexpr int32_t kFormEntrySize = 270;
constexpr int32_t kFormNumberOffset = 32;
constexpr int32_t kFormMethodOffset = 40;
constexpr int32_t kFormListHead = 6;  // the count, the input and the output form's positions
constexpr uint8_t kCompactRoutineKind = 7;
constexpr uint8_t kCompactPluginKind = 5;
constexpr uint8_t kCompactMarker = 2;
constexpr int16_t kDatabaseMethodKinds = 10;
constexpr int32_t kSlotSize = int32_t(sizeof(LangValue));

MethodListState& Methods() { return CurrentLanguageCoreState().started.methods; }
RoutineIndex& Routines() { return CurrentLanguageCoreState().started.routines; }

// Positions count from 1 and are not checked here. The pointer leads into the handle's block, so
// it must not be kept across a call that can move or resize the list.
const char* EntryAt(TbHandle list, int16_t position) { return *list + int64_t(position - 1) * kMethodEntrySize; }

// A stored length above 31 is cut to 31, which keeps a damaged entry from overrunning the caller's
// 32 bytes.
void EntryName(TbHandle list, int16_t position, unsigned char* name) {
  const char* e = EntryAt(list, position);
  uint8_t n = uint8_t(e[0]) > 31 ? 31 : uint8_t(e[0]);
  name[0] = n;
  std::memcpy(name + 1, e + 1, n);
}

int16_t EntryNumber(TbHandle list, int16_t position) {
  int16_t n;
  std::memcpy(&n, EntryAt(list, position) + kNumberOffset, 2);
  return n;
}

// The count comes from the handle's size alone: a null list has none, and an incomplete entry at
// the end is not counted.
int16_t CountOf(TbHandle list) {
  int32_t n = list ? TbGetHandleSize(list) / kMethodEntrySize : 0;
  return int16_t(n > INT16_MAX ? INT16_MAX : n);
}


// The index holds list positions sorted by CompareNames, and the answer is such a position, not a
// place in the index. With the index {3, 1, 2}, the search reads entry 1 first; a name after it
// leads to entry 2, and a match there returns 2. Zero means not found, as positions start at 1.
int16_t SearchIndex(const std::vector<int16_t>& index, TbHandle list, const unsigned char* name) {
  int32_t low = 0, high = int32_t(index.size()) - 1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    unsigned char entry[32];
    EntryName(list, index[size_t(middle)], entry);
    int16_t order = CompareNames(name, entry);
    if (order == kCompareEqual) return index[size_t(middle)];
    if (order == kCompareAfter) low = middle + 1;
    else high = middle - 1;
  }
  return 0;
}

// The routine count decides whether the index is built again: while it is unchanged, the sorted
// positions are kept.
void BuildRoutineIndex() {
  const PluginServices& plugins = Installed<PluginServices>();
  int16_t count = plugins.routineCount();
  if (Routines().count == count) return;
  Routines().count = count;
  Routines().sorted.clear();
  for (int16_t i = 1; i <= count; ++i) {
    const PluginRoutineEntry* e = plugins.routineAt(i);
    // Routines with an empty name or one starting with '@' stay out of the index, so a look-up by
    // name does not find them; a compact reference still can.
    if (e && e->name[0] != 0 && e->name[1] != '@') Routines().sorted.push_back(i);
  }
  std::stable_sort(Routines().sorted.begin(), Routines().sorted.end(), [&plugins](int16_t a, int16_t b) {
    return CompareNames(plugins.routineAt(a)->name, plugins.routineAt(b)->name) == kCompareBefore;
  });
}

// The routine of a plug-in (found by module and number) at an offset among its routines.
int16_t RoutineOfPlugin(int16_t pluginPosition, int16_t offset) {
  if (pluginPosition == 0) return 0;
  PluginRoutines p = Installed<PluginServices>().pluginAt(pluginPosition);
  // With a first routine of 12 and a count of 4, offset 3 gives routine 15, while offset 4 lies
  // past the plug-in's routines and gives 0.
  int16_t routine = int16_t(p.firstRoutine + offset);
  if (offset < 0 || offset >= p.routineCount) return 0;
  return routine >= 1 && routine <= Installed<PluginServices>().routineCount() ? routine : 0;
}

}  // namespace

TbHandle ProjectMethodList() { return Methods().list; }
int16_t ProjectMethodCount() { return Methods().count; }

int16_t ProjectMethodNumberAt(int16_t position) {
  if (!Methods().list || position < 1 || position > Methods().count) return 0;
  return EntryNumber(Methods().list, position);
}

// A position outside the list gives a default entry, so callers need no range check of their own.
ProjectMethodEntry ProjectMethodAt(int16_t position) {
  ProjectMethodEntry entry;
  if (!Methods().list || position < 1 || position > Methods().count) return entry;
  EntryName(Methods().list, position, entry.name);
  entry.number = EntryNumber(Methods().list, position);
  entry.attributes = uint8_t(EntryAt(Methods().list, position)[kAttributeOffset]);
  std::memcpy(&entry.accessGroup, EntryAt(Methods().list, position) + kAccessGroupOffset, 2);
  return entry;
}

int16_t FindMethodByName(TbHandle list, int16_t count, const unsigned char* name, bool allMethods) {
  if (!list) return 0;
  if (count > CountOf(list)) count = CountOf(list);
  // The indexes describe the loaded project list only. Another list, a smaller count or a time
  // without indexes takes the scan below, which asks about hidden methods entry by entry and
  // returns the first match in list order.
  if (list == Methods().list && count == Methods().count && Methods().indexesExist) {
    return SearchIndex(allMethods ? Methods().all : Methods().visible, list, name);
  }
  HandleStateSaver lock(list);
  const PluginServices& plugins = Installed<PluginServices>();
  for (int16_t i = 1; i <= count; ++i) {
    if (!allMethods && plugins.hidesMethodCode(EntryNumber(list, i))) continue;
    unsigned char entry[32];
    EntryName(list, i, entry);
    if (CompareNames(name, entry) == kCompareEqual) return i;
  }
  return 0;
}

// Zero stands for no indexes, and the look-ups below never accept a site's answer under it.
uint32_t MethodIndexStamp() { return Methods().indexesExist ? Methods().indexStamp : 0; }

int16_t FindProjectMethodOfToken(const uint8_t* token, MethodSite& site) {
  const uint32_t stamp = MethodIndexStamp();
  // An unchanged stamp means the indexes were not rebuilt since the site was filled, so its answer
  // stands without unpacking the name. That includes position 0: a name not found is remembered
  // too.
  if (stamp != 0 && site.indexes == stamp) return site.position;
  unsigned char name[32];
  TokenName(token, name);
  return FindProjectMethod(name, site);
}

int16_t FindProjectMethod(const unsigned char* name, MethodSite& site) {
  const uint32_t stamp = MethodIndexStamp();
  if (stamp != 0 && site.indexes == stamp) return site.position;
  site.position = FindMethodByName(Methods().list, Methods().count, name, false);
  // The number belongs to the position found before, so it is cleared here and filled in again by
  // FindProjectMethodNumberOfToken when it is asked for.
  site.number = 0;
  site.indexes = stamp;
  return site.position;
}

int16_t FindProjectMethodNumberOfToken(const uint8_t* token, MethodSite& site) {
  const uint32_t stamp = MethodIndexStamp();
  // A number of 0 may only mean that the site holds a position without its number yet, so it does
  // not count as an answer.
  if (stamp != 0 && site.indexes == stamp && site.number != 0) return site.number;
  const int16_t position = FindProjectMethodOfToken(token, site);
  site.number = position != 0 ? ProjectMethodNumberAt(position) : 0;
  return site.number;
}

int16_t FindMethodByNumber(TbHandle list, int16_t number) {
  int16_t count = CountOf(list);
  for (int16_t i = 1; i <= count; ++i) {
    if (EntryNumber(list, i) == number) return i;
  }
  return 0;
}

int16_t FindMethodPosition(int16_t number) { return Methods().list ? FindMethodByNumber(Methods().list, number) : 0; }

void SortMethodIndex(std::vector<int16_t>& index, TbHandle list) {
  HandleStateSaver lock(list);
  // The sort is stable, so methods whose names compare equal stay in list order.
  std::stable_sort(index.begin(), index.end(), [list](int16_t a, int16_t b) {
    unsigned char na[32], nb[32];
    EntryName(list, a, na);
    EntryName(list, b, nb);
    return CompareNames(na, nb) == kCompareBefore;
  });
}

void RebuildMethodIndexes(bool keep) {
  // The stamp moves on even when the indexes are only dropped, so that every call site filled from
  // the old ones looks its name up again.
  ++Methods().indexStamp;
  Methods().all.clear();
  Methods().visible.clear();
  Methods().indexesExist = false;
  if (!keep || !Methods().list) return;
  const PluginServices& plugins = Installed<PluginServices>();
  for (int16_t i = 1; i <= Methods().count; ++i) {
    Methods().all.push_back(i);
    if (!plugins.hidesMethodCode(EntryNumber(Methods().list, i))) Methods().visible.push_back(i);
  }
  SortMethodIndex(Methods().all, Methods().list);
  SortMethodIndex(Methods().visible, Methods().list);
  Methods().indexesExist = true;
  Methods().indexedList = Methods().list;
  // The handle and size are kept so that LoadMethodNameList can tell when the indexes no longer
  // fit the list.
  Methods().indexedSize = TbGetHandleSize(Methods().list);
}

// Told of every change of the method list, so that the indexes are sorted again only then (or when
// the list's handle or size changed, or what hides methods did).
void MethodListChanged(int16_t, int16_t, void*, TbTypeCode, int16_t) { Methods().changed = true; }

// Every call loads the list: while no resource changed since a list from a local file was loaded,
// the look-up would answer the same handle, so it is skipped. A mirror's list is always refreshed,
// as refreshing is what hears the server's changes.
void LoadMethodNameList() {
  auto hides = Installed<PluginServices>().hidesMethodCode;
  if (Methods().loadedAt == PseudoResourceChangeStamp() && Methods().watching && !Methods().changed &&
      hides == Methods().indexedHides && (!Methods().list || TbGetHandleSize(Methods().list) == Methods().indexedSize)) {
    return;
  }
  // Cleared before the work and set again at the end only for a missing list or one from a local
  // file, so any other list goes through the full path at each call.
  Methods().loadedAt = 0;
  if (!Methods().watching) Methods().watching = AddResourceWatcher(kMethodListType, MethodListChanged, nullptr, 0);
  TbHandle list = GetPseudoResource(kMethodListType, 0, false);
  // The refresh comes before the count and before the test of the changed flag, since it can bring
  // new contents and make the watcher set that flag.
  if (list) RefreshPseudoResource(list);
  Methods().list = list;
  Methods().count = CountOf(list);
  // Without a watcher no change would be reported, so the indexes are then rebuilt at every full
  // pass.
  if (Methods().changed || !Methods().watching || list != Methods().indexedList || hides != Methods().indexedHides ||
      (list && TbGetHandleSize(list) != Methods().indexedSize)) {
    Methods().changed = false;
    Methods().indexedHides = hides;
    RebuildMethodIndexes(list != nullptr);
  }
  CPseudoResFile* file = list ? PseudoResFileOfHandle(list, nullptr, nullptr) : nullptr;
  // The stamp is read after the refresh, so changes the refresh itself made do not force another
  // load.
  if (!list || (file && file->IsLocal())) Methods().loadedAt = PseudoResourceChangeStamp();
}

int16_t LookUpListedMethodNumber(const uint8_t* token, MethodSite& site, uint64_t& at) {
  // This stamp is read before the load. If loading moves it, loadedAt differs from it below and
  // the answer is not kept, so the next call looks again.
  const uint64_t stamp = PseudoResourceChangeStamp();
  if (at == stamp && site.number != 0) return site.number;
  LoadMethodNameList();
  const int16_t number = FindProjectMethodNumberOfToken(token, site);
  // A mirror's list is fetched again at every call (see LoadMethodNameList): never kept.
  at = number != 0 && Methods().loadedAt == stamp && MethodIndexStamp() != 0 ? stamp : 0;
  return number;
}

// A list of methods of its own, apart from the indexes above, which reads each method's code when
// it is first asked for and then keeps it.
struct MethodCache {
  struct Entry {
    unsigned char name[32];
    int16_t number;
    int16_t lineCount;
    TbHandle lines;
  };
  std::vector<Entry> entries;  // by name in plain order
};

// The names and numbers are copied, so later changes of the list do not show in the cache. The
// caller owns it and gives it back to DisposeMethodCache, which also releases the code lines read
// meanwhile.
MethodCache* BuildMethodCache() {
  TbHandle list = TbGetResource(kMethodListType, 0);
  auto* cache = new MethodCache;
  int16_t count = CountOf(list);
  for (int16_t i = 1; i <= count; ++i) {
    MethodCache::Entry e{};
    EntryName(list, i, e.name);
    e.number = EntryNumber(list, i);
    cache->entries.push_back(e);
  }
  std::stable_sort(cache->entries.begin(), cache->entries.end(), [](const MethodCache::Entry& a, const MethodCache::Entry& b) {
    return CompareText255(a.name, b.name, false) == kCompareBefore;
  });
  return cache;
}

void DisposeMethodCache(MethodCache* cache) {
  if (!cache) return;
  for (MethodCache::Entry& e : cache->entries) DisposeHandleArray(&e.lines, &e.lineCount);
  delete cache;
}

// The lines returned still belong to the cache, so the caller must not dispose of them. A null
// result with a method number other than 0 means the name was found but no lines could be had; an
// unknown name leaves both outputs at 0.
TbHandle FindCachedMethod(MethodCache* cache, const unsigned char* name, int16_t* lineCount, int16_t* methodNumber) {
  *lineCount = 0;
  *methodNumber = 0;
  if (!cache) return nullptr;
  for (MethodCache::Entry& e : cache->entries) {
    if (CompareText255(name, e.name, false) != kCompareEqual) continue;
    // Code is read once per entry. When reading gave no lines, the handle stays null and the next
    // look-up tries again.
    if (!e.lines) {
      TbHandle resource = TbGetResource(TbFourCC("CCQ9"), e.number);
      if (resource) {
        HandleStateSaver lock(resource);
        ReadMethodCode(*resource, TbGetHandleSize(resource), &e.lines, &e.lineCount, nullptr);
      }
    }
    *lineCount = e.lineCount;
    *methodNumber = e.number;
    return e.lines;
  }
  return nullptr;
}

int16_t FindPluginRoutine(const uint8_t* token, bool convertName) {
  const PluginServices& plugins = Installed<PluginServices>();
  const unsigned char* name = token + 2;
  // Compact references: a module index, a plug-in number and a routine offset (7 bytes), or a
  // plug-in number and a routine offset (5 bytes).
  if (name[0] == kCompactRoutineKind && name[1] == kCompactMarker) {
    int16_t module, plugin, offset;
    std::memcpy(&module, name + 2, 2);
    std::memcpy(&plugin, name + 4, 2);
    std::memcpy(&offset, name + 6, 2);
    return RoutineOfPlugin(FindPluginByIdAndFile(plugin, PluginModuleId(module)), offset);
  }
  if (name[0] == kCompactPluginKind && name[1] == kCompactMarker) {
    int16_t plugin, offset;
    std::memcpy(&plugin, name + 2, 2);
    std::memcpy(&offset, name + 4, 2);
    return RoutineOfPlugin(FindPluginById(plugin), offset);
  }
  unsigned char wanted[256];
  if (convertName) PStringToNative(name, wanted);
  else std::memcpy(wanted, name, size_t(name[0]) + 1);
  // Compact references have returned by now, so the index is built only when a routine is sought
  // by name.
  BuildRoutineIndex();
  int32_t low = 0, high = int32_t(Routines().sorted.size()) - 1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    int16_t routine = Routines().sorted[size_t(middle)];
    int16_t order = CompareNames(wanted, plugins.routineAt(routine)->name);
    if (order == kCompareEqual) return routine;
    if (order == kCompareAfter) low = middle + 1;
    else high = middle - 1;
  }
  return 0;
}

// Module indexes start at 0, and one out of range gives -1. That differs from the -2 by which
// FindPluginByIdAndFile accepts any module, so a bad index does not widen the search.
int16_t PluginModuleId(int16_t moduleIndex) {
  const PluginServices& plugins = Installed<PluginServices>();
  if (moduleIndex == -1 || moduleIndex < 0 || moduleIndex >= plugins.moduleCount()) return -1;
  return plugins.moduleId(moduleIndex);
}

int16_t FindPluginByIdAndFile(int16_t id, int16_t resFile) {
  const PluginServices& plugins = Installed<PluginServices>();
  int16_t found = 0;
  for (int16_t i = 1; i <= plugins.pluginCount(); ++i) {
    PluginRoutines p = plugins.pluginAt(i);
    // The loop does not stop at a match, so of several plug-ins with the same number the last one
    // is returned.
    if (p.number == id && (resFile == -2 || p.moduleId == resFile)) found = i;
  }
  return found;
}

int16_t FindPluginById(int16_t id) { return FindPluginByIdAndFile(id, -2); }

TbHandle TableFormList(TbHandle descriptor) {
  if (!descriptor || !*descriptor || TbGetHandleSize(descriptor) < kTableDescriptorHeadSize) return nullptr;
  // The list already attached to the descriptor comes first; only without one is it fetched by the
  // number in the descriptor's head, where 0 means there is none.
  if (TbHandle loaded = DescriptorFieldList(descriptor)) return loaded;
  int16_t number;
  std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
  return number != 0 ? GetPseudoResource(kFieldListType, number, false) : nullptr;
}

int16_t TableFormCount(TbHandle formList) {
  const int32_t size = formList && *formList ? TbGetHandleSize(formList) : 0;
  if (size < kFormListHead) return 0;
  int16_t count;
  std::memcpy(&count, *formList, 2);
  // The stored count is not trusted beyond the bytes present: a list of 560 bytes holds (560 - 6)
  // / 270 = 2 whole entries, so a stored count of 5 is answered as 2.
  const int32_t held = (size - kFormListHead) / kFormEntrySize;
  return count < 0 ? 0 : int16_t(count < held ? count : held);
}

namespace {

// The entry at a position within the count.
const char* FormEntryAt(TbHandle formList, int16_t position) {
  // Position 3 starts at byte 6 + 2 * 270 = 546.
  return *formList + kFormListHead + int64_t(position - 1) * kFormEntrySize;
}

}  // namespace

TableFormListEntry TableFormAt(TbHandle formList, int16_t position) {
  TableFormListEntry form;
  if (position < 1 || position > TableFormCount(formList)) return form;
  const char* entry = FormEntryAt(formList, position);
  const uint8_t length = uint8_t(entry[0]) < kNameBytes ? uint8_t(entry[0]) : uint8_t(kNameBytes - 1);
  form.name[0] = length;
  std::memcpy(form.name + 1, entry + 1, length);
  std::memcpy(&form.number, entry + kFormNumberOffset, 2);
  std::memcpy(&form.method, entry + kFormMethodOffset, 2);
  return form;
}

// Appends a copy of the caller's entry, which must hold 270 bytes, and returns its position, or 0
// when it could not be added.
int16_t AddFormEntry(int16_t table, const uint8_t* entry, int16_t formNumber) {
  TbHandle forms = TableFormList(TableDescriptor(table));
  if (!forms || !*forms || TbGetHandleSize(forms) < kFormListHead) return 0;
  const int16_t count = TableFormCount(forms);
  if (count == INT16_MAX) return 0;
  const int32_t at = kFormListHead + int32_t(count) * kFormEntrySize;
  // With two forms the new entry goes to byte 546 and the list becomes 816 bytes long. Growing
  // comes before any write, so when it fails the stored count and entries are not touched.
  if (SetMemHandleSizeQuiet(forms, at + kFormEntrySize) != 0) return 0;
  std::memcpy(*forms + at, entry, kFormEntrySize);
  // The form's own number replaces the one copied with the entry.
  std::memcpy(*forms + at + kFormNumberOffset, &formNumber, 2);
  const int16_t total = int16_t(count + 1);
  std::memcpy(*forms, &total, 2);
  return total;
}

int16_t FindTableForm(TbHandle formList, int16_t formNumber) {
  if (formNumber == 0) return 0;
  // Only each entry's number is read: its name stays where it lies.
  for (int16_t i = TableFormCount(formList); i >= 1; --i) {
    int16_t number;
    std::memcpy(&number, FormEntryAt(formList, i) + kFormNumberOffset, 2);
    if (number == formNumber) return i;
  }
  return 0;
}

MethodArgumentList::MethodArgumentList(int16_t count) : fCount(count < 0 ? 0 : count) {
  fSlots = NewMemHandle(int32_t(fCount) * kSlotSize);
  if (!fSlots) {
    // With the count at 0, Slot answers null for every index, so after a failed allocation the
    // setters do nothing and the getters give empty values.
    fCount = 0;
    return;
  }
  // The handle is raw memory, so each value is constructed in place before a setter may dispose of
  // what it holds.
  for (int16_t i = 0; i < fCount; ++i) new (*fSlots + int64_t(i) * kSlotSize) LangValue;
}

MethodArgumentList::~MethodArgumentList() {
  // The values go first, because they lie in the block that is released next.
  for (int16_t i = 0; i < fCount; ++i) DisposeValue(*Slot(i));
  if (fSlots) DisposeMemHandle(fSlots);
  for (TbHandle h : fFurther) {
    if (h) DisposeMemHandle(h);
  }
}

// The pointer leads into the handle's block and is meant for immediate use. Indexes start at 0,
// and one out of range gives null.
LangValue* MethodArgumentList::Slot(int16_t i) {
  return i >= 0 && i < fCount ? reinterpret_cast<LangValue*>(*fSlots + int64_t(i) * kSlotSize) : nullptr;
}

void MethodArgumentList::SetArgumentTag(int16_t i, uint8_t tag) {
  if (LangValue* s = Slot(i)) s->tag = tag;
}

void MethodArgumentList::SetArgumentLong(int16_t i, int32_t value) {
  if (LangValue* s = Slot(i)) {
    // The old value is released before its tag changes, since the tag tells what the value holds.
    DisposeValue(*s);
    s->tag = kLangLong;
    s->longValue = value;
  }
}

int32_t MethodArgumentList::GetArgumentLong(int16_t i) {
  LangValue* s = Slot(i);
  if (!s) return 0;
  // A real is converted as well, while any other type reads as 0. GetArgumentReal is stricter: a
  // long reads there as 0.0.
  return s->tag == kLangReal || s->tag == kLangLong ? ValueToLong(*s) : 0;
}

void MethodArgumentList::SetArgumentReal(int16_t i, double value) {
  if (LangValue* s = Slot(i)) {
    DisposeValue(*s);
    s->tag = kLangReal;
    s->real = value;
  }
}

double MethodArgumentList::GetArgumentReal(int16_t i) {
  LangValue* s = Slot(i);
  return s && s->tag == kLangReal ? s->real : 0.0;
}

void MethodArgumentList::SetArgumentBoolean(int16_t i, bool value) {
  if (LangValue* s = Slot(i)) {
    DisposeValue(*s);
    s->tag = kLangBoolean;
    s->boolean = value ? 1 : 0;
  }
}

bool MethodArgumentList::GetArgumentBoolean(int16_t i) {
  LangValue* s = Slot(i);
  return s && s->tag == kLangBoolean && s->boolean != 0;
}

void MethodArgumentList::SetArgumentText(int16_t i, const unsigned char* text) {
  if (LangValue* s = Slot(i)) {
    DisposeValue(*s);
    SetValueText(text, *s);
  }
}

void MethodArgumentList::GetArgumentText(int16_t i, unsigned char* text) {
  text[0] = 0;
  if (LangValue* s = Slot(i)) GetValueText255(*s, text);
}

// The table is a row of 2-byte method numbers, one for each kind from 1. Kind 3 is read at byte 4
// and needs a table of at least 6 bytes; a shorter one gives 0.
int16_t DatabaseMethodNumber(int16_t kind) {
  if (kind < 1 || kind > kDatabaseMethodKinds) return 0;
  TbHandle table = GetPseudoResource(kDatabaseMethodType, 0, false);
  if (!table || TbGetHandleSize(table) < 2 * kind) return 0;
  int16_t id;
  std::memcpy(&id, *table + 2 * (kind - 1), 2);
  return id;
}

int16_t DatabaseMethodKindOf(int16_t methodNumber) {
  if (methodNumber <= 0) return 0;
  TbHandle table = GetPseudoResource(kDatabaseMethodType, 0, false);
  if (!table || !*table) return 0;
  // A short table limits the search: 12 bytes hold 6 kinds, so kinds 7 to 10 are not read.
  const int16_t kinds = int16_t(std::min<int32_t>(kDatabaseMethodKinds, TbGetHandleSize(table) / 2));
  for (int16_t kind = 1; kind <= kinds; ++kind) {
    int16_t id;
    std::memcpy(&id, *table + 2 * (kind - 1), 2);
    if (id == methodNumber) return kind;
  }
  return 0;
}

// A selection is two fields read together. With a code number set, fKind is the database method's
// kind; with it at 0, fKind is a position in the project method list. A kind of -1 means nothing
// is selected, and it is set first so that a failed selection does not leave the earlier one in
// force.
bool MethodInvocation::SelectDatabaseMethod(int16_t kind) {
  fKind = -1;
  fCodeId = 0;
  const int16_t id = DatabaseMethodNumber(kind);
  if (id == 0 || id == -1) return false;
  fKind = kind;
  fCodeId = id;
  return true;
}

bool MethodInvocation::SelectProjectMethod(const unsigned char* name) {
  LoadMethodNameList();
  // Hidden methods are found too. The position kept is only good for the list as it now stands, so
  // the method should be used before the list changes.
  fKind = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), name, true);
  fCodeId = 0;
  if (fKind == 0) fKind = -1;
  return fKind > 0;
}

bool MethodInvocation::MethodIsFlagged(int16_t attribute) {
  // Database methods are refused because their fKind is a kind, not a list position, and would
  // read an unrelated method's attributes.
  if (fCodeId != 0 || fKind < 1 || attribute < 0 || attribute > 3) return false;
  // Attributes are bits 0 to 3: a byte of 5 has attributes 0 and 2 set.
  return (ProjectMethodAt(fKind).attributes >> attribute) & 1;
}

void MethodInvocation::SetMethodFlag(int16_t attribute, bool on) {
  if (fCodeId != 0 || fKind < 1 || fKind > ProjectMethodCount() || attribute < 0 || attribute > 3) return;
  char* at = *ProjectMethodList() + int64_t(fKind - 1) * kMethodEntrySize + kAttributeOffset;
  // Attribute 2 gives the mask 4, so switching it off in a byte of 13 leaves 9 and the other bits
  // as they were.
  uint8_t bit = uint8_t(1u << attribute);
  *at = char(on ? (uint8_t(*at) | bit) : (uint8_t(*at) & ~bit));
  // The bytes were changed in place, so the change has to be reported for the list's watchers to
  // hear of it.
  ChangedPseudoResource(ProjectMethodList());
}

bool MethodInvocation::RunMethod(MethodArgumentList& arguments) {
  if (fKind < 1) return false;
  int16_t number = fCodeId != 0 ? fCodeId : ProjectMethodAt(fKind).number;
  int16_t lineCount = 0;
  int32_t header[2];
  TbHandle code = LoadMethodCode(number, &lineCount, header);
  // An error left from earlier work would otherwise make this run look failed, as the result is
  // read from the same place at the end.
  PendingRuntimeError() = 0;
  // A database method is named in the call chain as such, and titles the debugger's window.
  if (fCodeId == 0 || !DebuggerPushDatabaseMethod(fKind)) Installed<MethodDebuggerServices>().pushTraceList(number, nullptr);
  // The parameter count passed is one less than the number of slots: a list of three slots passes
  // 2.
  RunProjectMethodCode(code, lineCount, int16_t(arguments.Count() - 1), arguments.Slots(), number);
  // Takes off the one call chain entry pushed above, whichever of the two ways pushed it.
  Installed<MethodDebuggerServices>().popTraceList();
  DisposeHandleArray(&code, &lineCount);
  return PendingRuntimeError() == 0;
}
