// PluginNotifiers: the notifiers, the areas' lists and the notification passes.
#include "language/callback/PluginNotifiers.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "language/callback/CallBackState.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "language/callback/SelectorDatabase.h"
#include "language/core/NamedVariables.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProcessTable.h"

namespace {

PluginNotifierLists& Lists() { return TheCallBackState().notifierLists; }

// Multiplying after each part makes the order count, so the same parts in another order normally
// give another stamp. Unsigned overflow wraps, as the language defines.
constexpr uint64_t Mix(uint64_t value, uint64_t part) { return (value ^ part) * 1099511628211ull; }

// The field's value folded into the stamp: its tag and its bytes or characters.
uint64_t ValueStamp(const LangValue& value) {
  // The tag goes in first, so values of different types with the same bytes normally get different
  // stamps.
  uint64_t stamp = Mix(14695981039346656037ull, value.tag);
  const uint8_t* text = nullptr;
  int32_t length = 0;
  double number = 0;
  if (LangValueText(value, &text, &length)) {
    for (int32_t i = 0; i < length; ++i) stamp = Mix(stamp, text[i]);
  } else if (LangValueNumber(value, &number)) {
    uint64_t bits = 0;
    // The bits are compared, not the number, so 0.0 and -0.0 count as different values.
    std::memcpy(&bits, &number, sizeof bits);
    stamp = Mix(stamp, bits);
  } else if (value.tag == kLangPicture || value.tag == kLangBlob) {
    const LangSizedPayload& sized = *reinterpret_cast<const LangSizedPayload*>(value.bytes);
    // The size is folded in even when there is no handle. The bytes read are bounded by both the
    // stated size and the handle's real size.
    stamp = Mix(stamp, uint32_t(sized.size));
    if (sized.handle && *sized.handle)
      for (int32_t i = 0; i < sized.size && i < TbGetHandleSize(sized.handle); ++i)
        stamp = Mix(stamp, uint8_t((*sized.handle)[i]));
  } else {
    for (uint8_t b : value.bytes) stamp = Mix(stamp, b);
  }
  return stamp;
}

int16_t AreaProcess(int32_t areaData) {
  // Plug-in windows are asked before form areas; an area found in neither gives process 0.
  if (int16_t index = FindPluginWindowByAreaData(areaData)) return PluginWindowOwner(PluginWindowAt(index)->window);
  auto found = Lists().formAreas.find(areaData);
  return found == Lists().formAreas.end() ? int16_t(0) : found->second.process;
}

bool IsKnownArea(int32_t areaData) {
  return areaData != 0 && (FindPluginWindowByAreaData(areaData) != 0 || Lists().formAreas.count(areaData) != 0);
}

// What a call of the plug-in changes around it is put back afterwards, as for a command.
class PluginCallScope {
 public:
  // The member initialisers run before the body, so the old port, file and plug-in are saved
  // before the new ones are set. A plug-in without a resource file leaves the current file in use.
  explicit PluginCallScope(int16_t plugin)
      : fPort(TbGetPort()), fFile(TbCurResFile()), fPlugin(CurrentPlugInNumber) {
    CurrentPlugInNumber = plugin;
    if (const PluginEntry* e = PluginTableAt(plugin); e && e->resFile >= 0) TbUseResFile(e->resFile);
  }
  ~PluginCallScope() {
    TbUseResFile(fFile);
    CurrentPlugInNumber = fPlugin;
    TbSetPort(fPort);
  }
  // A copy would put the saved state back a second time, possibly in the middle of a later call.
  PluginCallScope(const PluginCallScope&) = delete;
  PluginCallScope& operator=(const PluginCallScope&) = delete;

 private:
  TbPort* fPort;
  int16_t fFile;
  int16_t fPlugin;
};

}  // namespace

bool PlugInNotifier::Watches() const { return fProcess == CurrentProcessNumber(); }

void PlugInNotifier::Check(std::vector<int32_t>& fired) {
  // Outside its process the notifier takes no stamp, so a change waits until that process makes a
  // check.
  if (!Watches()) return;
  const uint64_t now = Stamp();
  if (now == fRemembered) return;
  // Remembered before the plug-in is told, so a change is reported once, and one made during the
  // notification is found by the next check. Several changes between two checks fire once.
  fRemembered = now;
  fired.push_back(fId);
}

void PlugInNotifier::Reset() {
  // Takes the present state as known, so changes made up to now are not reported.
  if (Watches()) fRemembered = Stamp();
}

PlugInVarChangeNotifier::PlugInVarChangeNotifier(int32_t id, int16_t process, const unsigned char* name,
                                                 bool interprocess)
    : PlugInNotifier(id, process), fInterprocess(interprocess) {
  std::memcpy(fName, name, std::min<size_t>(size_t(name[0]) + 1, sizeof fName));
  // The copy above stops at the field's size, and the length is cut to match. If the field had 32
  // bytes, a name of 40 characters would keep 31.
  fName[0] = std::min<uint8_t>(fName[0], uint8_t(sizeof fName - 1));
  // The first stamp is taken here and not in the base constructor, where a virtual call would not
  // yet reach this class's Stamp.
  fRemembered = Stamp();
}

// An interprocess variable can be changed from any process, so its notifier checks in all of them.
bool PlugInVarChangeNotifier::Watches() const { return fInterprocess || PlugInNotifier::Watches(); }

// The variable's entry and its change stamp: a variable made again counts as changed.
uint64_t PlugInVarChangeNotifier::Stamp() const {
  TbHandle entry = GetVariableTableEntry(fName, fInterprocess);
  // A missing variable has stamp 0, so making or removing the variable counts as a change.
  if (!entry || !*entry) return 0;
  const auto* e = reinterpret_cast<const VariableEntry*>(*entry);
  return Mix(Mix(14695981039346656037ull, reinterpret_cast<uintptr_t>(entry)), e->stamp);
}

PlugInSelChangeNotifier::PlugInSelChangeNotifier(int32_t id, int16_t process, int16_t table, uint64_t initial)
    : PlugInNotifier(id, process), fTable(table) {
  // The starting stamp comes from the caller, so whatever changed after the caller took it fires
  // at the first check.
  fRemembered = initial;
}

uint64_t PlugInSelChangeNotifier::SelectionStamp(int16_t table) {
  TableView view;
  if (!CurrentSelectorDatabase().view(table, &view)) return 0;
  // The number of records, the selection's own stamp and its first record are folded together; -1
  // takes the record's place when the selection is empty.
  return Mix(Mix(Mix(14695981039346656037ull, uint32_t(view.count)), uint32_t(view.selectionStamp)),
             uint32_t(view.count > 0 ? CurrentSelectorDatabase().recordAt(table, 0) : -1));
}

PlugInFieldChangeNotifier::PlugInFieldChangeNotifier(int32_t id, int16_t process, int16_t table, int16_t field)
    : PlugInNotifier(id, process), fTable(table), fField(field) {
  fRemembered = Stamp();
}

// 0 without a current record; else the record's number and the field's value.
uint64_t PlugInFieldChangeNotifier::Stamp() const {
  TableView view;
  if (!CurrentSelectorDatabase().view(fTable, &view) || !view.loaded) return 0;
  uint64_t stamp = Mix(14695981039346656037ull, uint32_t(view.record));
  LangValue value{};
  // The value has a definite tag before the read, so DisposeValue can be called even when
  // fieldValue fails.
  value.tag = kLangUndefined;
  // If the field cannot be read, the stamp still follows the record number, so moving to another
  // record fires.
  if (CurrentSelectorDatabase().fieldValue(fTable, fField, &value) == 0) stamp = Mix(stamp, ValueStamp(value));
  DisposeValue(value);
  // 0 is kept for having no current record, so a stamp that happens to come out as 0 becomes 1.
  return stamp == 0 ? 1 : stamp;
}

void VPlugInNotifierList::RemovePluginNotifiers(int32_t id) {
  // Every notifier with this id goes, should several share it.
  std::erase_if(fNotifiers, [id](const std::unique_ptr<PlugInNotifier>& n) { return n->Id() == id; });
}

void VPlugInNotifierList::ResetPluginNotifiers(int32_t id) {
  for (auto& n : fNotifiers)
    if (n->Id() == id) n->Reset();
}

void VPlugInNotifierList::NotifyPluginChanges(int32_t areaData) {
  std::vector<int32_t> fired;
  // All notifiers are checked before the plug-in is called, so it gets one call with all the fired
  // ids. The loop is over by then, and the plug-in may add or remove notifiers. Without a
  // procedure the changes still count as seen.
  for (auto& n : fNotifiers) n->Check(fired);
  if (fired.empty() || !fProcedure) return;
  PluginCallScope scope(fPlugin);
  fProcedure(areaData, fired.data(), int32_t(fired.size()));
}

void AddFormPluginArea(int32_t areaData, int16_t plugin, int16_t process) {
  if (areaData != 0) Lists().formAreas[areaData] = PluginFormArea{plugin, process};
}

void RemoveFormPluginArea(int32_t areaData) {
  Lists().formAreas.erase(areaData);
  // While a plug-in window has the same area, its notifier list and drag and drop record are still
  // needed and stay.
  if (FindPluginWindowByAreaData(areaData) != 0) return;
  DropAreaNotifierList(areaData);
  DropAreaDragDropProperties(areaData);
}

namespace {

bool IsFormAreaOfCurrentProcess(int32_t areaData) {
  auto found = Lists().formAreas.find(areaData);
  return areaData != 0 && found != Lists().formAreas.end() && found->second.process == CurrentProcessNumber();
}

// Looked for among the plug-in windows, then the form areas of the current process.
bool IsDragDropArea(int32_t areaData) {
  return (areaData != 0 && FindPluginWindowByAreaData(areaData) != 0) || IsFormAreaOfCurrentProcess(areaData);
}

}  // namespace

bool SetAreaDragDropProperties(int32_t areaData, const AreaDragDropRecord* record) {
  if (!IsDragDropArea(areaData)) return false;
  if (!record) {
    Lists().dragDrop.erase(areaData);
    return true;
  }
  auto& kept = Lists().dragDrop[areaData];
  // A record already there is overwritten in place, so a pointer given out by
  // AreaDragDropProperties stays good until the record is dropped.
  if (!kept) kept = std::make_unique<AreaDragDropRecord>();
  *kept = *record;
  return true;
}

// There are three answers: found false for an area that does not qualify, found true with null for
// one that has no record, and found true with its record.
AreaDragDropRecord* AreaDragDropProperties(int32_t areaData, bool* found) {
  *found = IsDragDropArea(areaData);
  if (!*found) return nullptr;
  auto kept = Lists().dragDrop.find(areaData);
  return kept == Lists().dragDrop.end() ? nullptr : kept->second.get();
}

void DropAreaDragDropProperties(int32_t areaData) { Lists().dragDrop.erase(areaData); }

bool SetFormAreaFlag(int32_t areaData, bool on) {
  if (!IsFormAreaOfCurrentProcess(areaData)) return false;
  Lists().formAreas[areaData].flag = on;
  return true;
}

bool FormAreaFlag(int32_t areaData) {
  auto found = Lists().formAreas.find(areaData);
  return found != Lists().formAreas.end() && found->second.flag;
}

VPlugInNotifierList* FindAreaNotifierList(int32_t areaData) {
  auto found = Lists().lists.find(areaData);
  // A list can outlast its area; it is then not returned, although it stays in the table.
  return found == Lists().lists.end() || !IsKnownArea(areaData) ? nullptr : found->second.get();
}

VPlugInNotifierList* AreaNotifierList(int32_t areaData, PluginNotifyProc procedure, int16_t plugin) {
  if (!IsKnownArea(areaData)) return nullptr;
  auto& list = Lists().lists[areaData];
  // An area that has a list keeps it with its notifiers and its first plug-in; only the procedure
  // is replaced. The table owns the list, so callers must not delete it.
  if (list) list->SetProcedure(procedure);
  else list = std::make_unique<VPlugInNotifierList>(procedure, plugin);
  return list.get();
}

void DropAreaNotifierList(int32_t areaData) { Lists().lists.erase(areaData); }

void CheckPluginAreaNotifiers(VPlugInNotifierList* list, int32_t areaData) {
  // An area is checked only in the process it belongs to, so a pass made in one process leaves the
  // others' areas alone.
  if (list && AreaProcess(areaData) == CurrentProcessNumber()) list->NotifyPluginChanges(areaData);
}

// The areas are taken first: a notification may add or remove lists.
void CheckPluginWindowNotifiers() {
  std::vector<int32_t> areas;
  for (int16_t i = 1; i <= PluginWindowCount(); ++i) areas.push_back(PluginWindowAt(i)->areaData);
  for (const auto& [areaData, area] : Lists().formAreas) areas.push_back(areaData);
  // Each list is looked up just before its turn, so an area removed by an earlier notification
  // gives null and is passed over.
  for (int32_t areaData : areas) CheckPluginAreaNotifiers(FindAreaNotifierList(areaData), areaData);
}

namespace {

// By process: a method of a form event may give the scheduler a turn to another process.
std::map<int16_t, FormEventPass>& FormEventPasses() { return TheCallBackState().formEventPasses; }

}  // namespace

void RequestPluginAreaPass() {
  auto found = FormEventPasses().find(CurrentProcessNumber());
  // During a form event the request is only noted, and the pass comes when the outermost scope
  // ends. Three requests inside two nested scopes lead to one pass.
  if (found != FormEventPasses().end() && found->second.depth > 0) {
    found->second.asked = true;
    return;
  }
  CheckPluginWindowNotifiers();
}

// The process number is kept because the scope may end while another process is current, and the
// depth must go down in the entry where it went up.
FormEventNotifierScope::FormEventNotifierScope() : fProcess(CurrentProcessNumber()) { ++FormEventPasses()[fProcess].depth; }

FormEventNotifierScope::~FormEventNotifierScope() {
  auto found = FormEventPasses().find(fProcess);
  if (found == FormEventPasses().end() || --found->second.depth > 0) return;
  // The process's entry stays, idle, for its next event: printing sends one for every area.
  const bool asked = found->second.asked;
  // Cleared before the pass, because the pass runs plug-in code that may open a scope of its own
  // for this process.
  found->second.asked = false;
  // If another process is current by now, the pass is not made, since it would check that
  // process's areas instead.
  if (asked && CurrentProcessNumber() == fProcess) CheckPluginWindowNotifiers();
}

void RemovePluginNotifierListsOf(int16_t plugin) {
  std::erase_if(Lists().lists, [plugin](const auto& entry) { return entry.second->Plugin() == plugin; });
  // Drag and drop records do not tell their plug-in; it is found through the form areas, which
  // must therefore be erased after them.
  for (const auto& [areaData, area] : Lists().formAreas)
    if (area.plugin == plugin) Lists().dragDrop.erase(areaData);
  std::erase_if(Lists().formAreas, [plugin](const auto& entry) { return entry.second.plugin == plugin; });
}

void ResetPluginNotifierLists() {
  // The depths of form events are not touched, so scopes still open can count down as usual.
  Lists().lists.clear();
  Lists().formAreas.clear();
  Lists().dragDrop.clear();
}
