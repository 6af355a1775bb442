// NotifierSelectors: a plug-in area's notifiers added (500 a variable, 501 a field of the current
// record, 502 a table's selection), removed (503) and reset (539) by their id, and the pass over
// every area of the current process asked for (65). The area is the block's data word at 266; an
// area that is no plug-in window and no form area of this program gets nothing, without an error.
// An area's drag-and-drop properties are set (524) and read (525) and a form area's flag set (597);
// those answer -1 for an area that is neither. The running form, through the forms runtime, gives
// the record of the object under a point (536) and tells whether it wants an event (537).
#include <cstring>
#include <memory>

#include "language/callback/CallBackServices.h"
#include "language/callback/PluginNotifiers.h"
#include "language/callback/SelectorTable.h"
#include "language/core/ApplicationServices.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelUpdatePluginAreas = 65;
constexpr int16_t kSelAddVariableNotifier = 500;
constexpr int16_t kSelAddFieldNotifier = 501;
constexpr int16_t kSelAddSelectionNotifier = 502;
constexpr int16_t kSelRemoveNotifiers = 503;
constexpr int16_t kSelResetNotifiers = 539;
constexpr int16_t kSelSetAreaFlag = 597;
constexpr int16_t kSelIsFormEventOff = 537;
constexpr int16_t kAreaNotFound = -1;
constexpr size_t kMostVariableName = 31;

int32_t AreaOf(const EngineBlock& block) { return int32_t(block.handle); }
int32_t IdOf(const EngineBlock& block) { return int32_t(block.first); }

void Attach(const EngineBlock& block, std::unique_ptr<PlugInNotifier> notifier) {
  auto procedure = reinterpret_cast<PluginNotifyProc>(block.first);
  if (VPlugInNotifierList* list = AreaNotifierList(AreaOf(block), procedure, CurrentPlugInNumber))
    list->Append(std::move(notifier));
}

// 4001 for a table outside the structure, -9991 when the user may not read it.
bool ReadableTable(EngineBlock& block) {
  if (block.table < 1 || block.table > DescriptorTableCount() || !GetTableDescriptor(block.table)) {
    block.error = kEngineBadTable;
    return false;
  }
  if (!Installed<ApplicationServices>().checkTableAccess(block.table)) {
    block.error = kErrorRefusedAccess;
    return false;
  }
  return true;
}

void SelAddVariableNotifier(int16_t, EngineBlock& block) {
  unsigned char name[32] = {0};
  name[0] = uint8_t(std::min<size_t>(block.text[0], kMostVariableName));
  std::memcpy(name + 1, block.text + 1, name[0]);
  Attach(block, std::make_unique<PlugInVarChangeNotifier>(int32_t(block.second), int16_t(block.third), name,
                                                          block.flag != 0));
}

void SelAddFieldNotifier(int16_t, EngineBlock& block) {
  if (block.table < 1 || block.table > DescriptorTableCount() || !GetTableDescriptor(block.table)) {
    block.error = kEngineBadTable;
    return;
  }
  if (block.field < 1 || block.field > DescriptorFieldCount(GetTableDescriptor(block.table))) {
    block.error = kEngineBadField;
    return;
  }
  if (!ReadableTable(block)) return;
  Attach(block, std::make_unique<PlugInFieldChangeNotifier>(int32_t(block.second), int16_t(block.third), block.table,
                                                            block.field));
}

void SelAddSelectionNotifier(int16_t, EngineBlock& block) {
  if (!ReadableTable(block)) return;
  Attach(block, std::make_unique<PlugInSelChangeNotifier>(int32_t(block.second), int16_t(block.third), block.table,
                                                          PlugInSelChangeNotifier::SelectionStamp(block.table)));
}

void SelRemoveNotifiers(int16_t, EngineBlock& block) {
  VPlugInNotifierList* list = FindAreaNotifierList(AreaOf(block));
  if (!list) return;
  list->RemovePluginNotifiers(IdOf(block));
  if (list->IsEmpty()) DropAreaNotifierList(AreaOf(block));
}

void SelResetNotifiers(int16_t, EngineBlock& block) {
  if (VPlugInNotifierList* list = FindAreaNotifierList(AreaOf(block))) list->ResetPluginNotifiers(IdOf(block));
}

void SelUpdatePluginAreas(int16_t, EngineBlock&) { RequestPluginAreaPass(); }

// 524: the record at 266 for the area at 272; a record of another version changes nothing.
void SelSetDragDropProperties(int16_t, EngineBlock& block) {
  const auto* record = reinterpret_cast<const AreaDragDropRecord*>(block.handle);
  if (record) {
    int16_t version = 0;
    std::memcpy(&version, record, sizeof version);
    if (version != kAreaDragDropVersion) return;
  }
  if (!SetAreaDragDropProperties(int32_t(block.first), record)) block.error = kAreaNotFound;
}

// 525: the area's own record at 266 (0 when it has none).
void SelGetDragDropProperties(int16_t, EngineBlock& block) {
  bool found = false;
  block.handle = reinterpret_cast<intptr_t>(AreaDragDropProperties(int32_t(block.first), &found));
  if (!found) block.error = kAreaNotFound;
}

// 536: 266 holds a point (v in its low 16 bits, h in the next), replaced by the record found.
void SelGetDragDropPropertiesAt(int16_t, EngineBlock& block) {
  const auto word = uint32_t(uintptr_t(block.handle));
  const auto v = int16_t(word & 0xFFFF), h = int16_t(word >> 16);
  block.handle = 0;
  bool found = false;
  const AreaDragDropRecord* record = Installed<CallBackServices>().dragDropRecordAt(v, h, &found);
  if (!found) {
    block.error = kAreaNotFound;
    return;
  }
  block.handle = reinterpret_cast<intptr_t>(record);
}

void SelIsFormEventOff(int16_t, EngineBlock& block) {
  block.flag = Installed<CallBackServices>().runningFormWantsEvent(block.table) ? 0 : 1;
}

void SelSetAreaFlag(int16_t, EngineBlock& block) {
  if (!SetFormAreaFlag(AreaOf(block), block.flag != 0)) block.error = kAreaNotFound;
}

const SelectorRow kRows[] = {
    {kSelSetDragDropProperties, SelSetDragDropProperties},
    {kSelGetDragDropProperties, SelGetDragDropProperties},
    {kSelSetAreaFlag, SelSetAreaFlag},
    {kSelGetDragDropPropertiesAt, SelGetDragDropPropertiesAt},
    {kSelIsFormEventOff, SelIsFormEventOff},
    {kSelUpdatePluginAreas, SelUpdatePluginAreas, SelectorSide::kClient},
    {kSelAddVariableNotifier, SelAddVariableNotifier},
    {kSelAddFieldNotifier, SelAddFieldNotifier},
    {kSelAddSelectionNotifier, SelAddSelectionNotifier},
    {kSelRemoveNotifiers, SelRemoveNotifiers},
    {kSelResetNotifiers, SelResetNotifiers},
};

}  // namespace

std::span<const SelectorRow> NotifierSelectorRows() { return kRows; }
