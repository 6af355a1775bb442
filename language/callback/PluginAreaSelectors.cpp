// PluginAreaSelectors: what a plug-in learns of its setting and the windows of its areas: the
// command list of the plug-in being called (23), the engine's presence (45), a plug-in found by its
// id (64) or described by its number (169), a window's title (66), an area window opened (67) and
// closed (68), the low-memory handler (69), the word all plug-ins share (183, 184), the samples of
// the form wizard (593: none here), an area record disposed of (599) and the engine's call on an
// area (180: the plug-in window of the current port, else the running form's area whose data word
// is 304; AreaEngineCall.h says where each field goes). An area is named by its area data, the word
// the plug-in gave it at initialisation. The program's environment (56): the flag words, the
// structure file's name and folder, the program's version.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "language/callback/AreaEngineCall.h"
#include "language/callback/CallBackServices.h"
#include "language/callback/CallBackState.h"
#include "language/callback/CompiledCodeLoader.h"
#include "language/callback/PluginWindows.h"
#include "language/callback/SelectorTable.h"
#include "language/commands/SystemEnvironmentCommands.h"
#include "language/core/LowMemoryHandler.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/system/KeyboardSettings.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelGetPluginResourceBase = 23;
constexpr int16_t kSelIsEngineThere = 45;
constexpr int16_t kSelGetEnvironment = 56;
constexpr int16_t kSelFindPluginById = 64;
constexpr int16_t kSelSetAreaWindowTitle = 66;
constexpr int16_t kSelOpenAreaWindow = 67;
constexpr int16_t kSelCloseAreaWindow = 68;
constexpr int16_t kSelGetLowMemoryHandler = 69;
constexpr int16_t kSelGetPluginInfo = 169;
constexpr int16_t kSelGetSampleNames = 593;
constexpr int16_t kSelAreaEvent = 180;
constexpr int16_t kAreaWindowKind = 8;
constexpr size_t kPluginNameBytes = 32;
// The record's second handle lies where the keyboard settings block keeps its entries (byte 20 in
// 32-bit programs, after the alignment of a handle here).
constexpr int32_t kAreaRecordInnerHandle = int32_t(offsetof(KeyboardSettingsBlock, entries));
enum : int32_t { kBuiltInCode = 0, kLibraryCode = 1 };

void SelGetPluginResourceBase(int16_t, EngineBlock& block) {
  const PluginEntry* p = PluginTableAt(CurrentPlugInNumber);
  block.first = p ? p->commandList : 0;
}

void SelIsEngineThere(int16_t, EngineBlock& block) { block.first = 1; }

// Bits 30 and 26 are always set; 27 says compiled code runs (its native code is loaded). The values the program keeps no counterpart of stay 0: the progress and process
// bits 28 and 24, the engine's bit 29 of 266, the folder's value at 280 and the program value at
// 304, which the toolbox reads as a resource file of the engine's (0: none).
constexpr uint32_t kEnvironmentAlwaysSet = (1u << 30) | (1u << 26);
constexpr uint32_t kEnvironmentCompiled = 1u << 27;

void SelGetEnvironment(int16_t, EngineBlock& block) {
  block.first = intptr_t(kEnvironmentAlwaysSet | (CompiledCodeLoaded() ? kEnvironmentCompiled : 0u));
  block.handle = 0;
  block.text[0] = 0;
  block.small[1] = 0;
  block.real = 0;
  if (gStructurePseudoResFile) {
    const TbFileSpec& spec = gStructurePseudoResFile->GetSpec();
    std::memcpy(block.text, spec.name, size_t(spec.name[0]) + 1);
    block.small[1] = spec.vRefNum;
    block.real = double(spec.parID);
  }
  block.second = intptr_t(kProgramVersionWord & 0xFFFF);
  block.third = 0;
  block.fourth = 0;
  block.fifth = 0;
  block.secondText[0] = 0;
  block.secondFlag = 0;
}

// 10 the name in 32 bytes, 272 the id, 266 the data word, 280 the kind of code (a shared object or
// built in), 284 the resource file, 276 the entry; all zero outside the table.
void SelGetPluginInfo(int16_t, EngineBlock& block) {
  const PluginEntry* p = block.first >= 1 && block.first <= PluginTableCount() ? PluginTableAt(int16_t(block.first))
                                                                              : nullptr;
  std::memset(block.text, 0, kPluginNameBytes);
  block.first = block.handle = block.second = block.third = block.fourth = 0;
  if (!p) return;
  const size_t length = std::min<size_t>(p->name[0], kPluginNameBytes - 1);
  block.text[0] = uint8_t(length);
  std::memcpy(block.text + 1, p->name + 1, length);
  block.first = p->number;
  block.handle = p->dataWord;
  block.third = p->library ? kLibraryCode : kBuiltInCode;
  block.fourth = p->resFile;
  block.second = reinterpret_cast<intptr_t>(p->entry);
}

void SelGetLowMemoryHandler(int16_t, EngineBlock& block) {
  block.handle = reinterpret_cast<intptr_t>(&LowMemoryHandler);
}

// The program has no form wizard, so no samples.
void SelGetSampleNames(int16_t, EngineBlock& block) {
  block.handle = 0;
  block.first = 0;
  block.error = kCallBackNoMemory;
}

// The record's second handle, then the record; each only when it is one of ours, the
// inner one only when the record is long enough to hold it.
void SelDisposeAreaRecord(int16_t, EngineBlock& block) {
  auto record = reinterpret_cast<TbHandle>(block.handle);
  if (!record) return;
  if (!TbIsHandle(record)) {
    block.error = kBadParameterBlock;
    return;
  }
  if (TbGetHandleSize(record) >= kAreaRecordInnerHandle + int32_t(sizeof(TbHandle))) {
    TbHandle inner = nullptr;
    std::memcpy(&inner, *record + kAreaRecordInnerHandle, sizeof inner);
    if (inner && TbIsHandle(inner)) TbDisposeHandle(inner);
  }
  TbDisposeHandle(record);
}

void SelFindPluginById(int16_t, EngineBlock& block) {
  const int16_t id = int16_t(block.first);
  const int16_t index = FindPluginById(id);
  block.second = index;
  block.handle = index ? PluginTableAt(index)->dataWord : 0;
}

void SelSetAreaWindowTitle(int16_t, EngineBlock& block) {
  int16_t index = FindPluginWindowByAreaData(int32_t(block.handle));
  if (index == 0) index = FindPluginAreaIndex(reinterpret_cast<TbWindowPtr>(block.fifth));
  block.sixth = index;
  if (index == 0) return;
  TbSetWTitle(PluginWindowAt(index)->window, block.text);
}

void SelOpenAreaWindow(int16_t, EngineBlock& block) {
  block.handle = 0;
  // The bounds fill the block's bytes from 272 on as four 16-bit values: top, left, bottom, right.
  int16_t bounds[4];
  std::memcpy(bounds, &block.first, sizeof bounds);
  const TbRect r = {bounds[0], bounds[1], bounds[2], bounds[3]};
  if (r.bottom <= r.top || r.right <= r.left || block.secondText[0] > sizeof block.secondText - 1) {
    block.error = kBadParameterBlock;
    return;
  }
  TbWindowPtr window = OpenPluginWindow(block.secondText, r, block.text, kAreaWindowKind, true);
  if (const PluginWindowEntry* e = PluginWindowAt(FindPluginAreaIndex(window))) block.handle = e->areaData;
}

void SelCloseAreaWindow(int16_t, EngineBlock& block) {
  const int16_t index = FindPluginWindowByAreaData(int32_t(block.handle));
  block.fifth = index;
  if (index > 0) ClosePluginWindow(PluginWindowAt(index)->window, false);
}

void SelSetPluginSharedWord(int16_t, EngineBlock& block) { TheCallBackState().pluginSharedWord = block.handle; }
void SelGetPluginSharedWord(int16_t, EngineBlock& block) { block.handle = TheCallBackState().pluginSharedWord; }

uint16_t SubCodeOf(intptr_t kind) {
  if (uint32_t(kind) == TbFourCC("HRGN")) return kAreaCallRegion;
  if (uint32_t(kind) == TbFourCC("MRGN")) return kAreaCallMacRegion;
  return kAreaCallOther;
}

// 180: the shared event and extra word are the caller's again afterwards, since a plug-in may ask
// this while it handles an event of its own.
void SelAreaEvent(int16_t, EngineBlock& block) {
  PluginWindowState& windows = ThePluginWindows();
  const TbEventRecord savedEvent = windows.areaEvent;
  void* savedExtra = windows.areaEventExtra;
  AreaEngineCall call;
  call.message = block.first;
  call.extra = int32_t(block.fourth);
  call.answer = block.first;
  const auto where = uint32_t(uintptr_t(block.third));
  windows.areaEvent = TbEventRecord{kAreaEngineCall, uint32_t(uintptr_t(block.first)), uint32_t(block.second),
                                    TbPoint{int16_t(where & 0xFFFF), int16_t(where >> 16)}, SubCodeOf(block.handle)};
  windows.areaEventExtra = &call;
  TbPort* port = TbGetPort();
  const int16_t index = port ? FindPluginAreaIndex(reinterpret_cast<TbWindowPtr>(port)) : int16_t(0);
  bool sent = false;
  if (index != 0) {
    SendPluginWindowEvent(index, AreaSendMode::kCurrent);
    sent = true;
  } else {
    sent = Installed<CallBackServices>().sendRunningFormAreaEvent(int32_t(block.fifth));
  }
  windows.areaEvent = savedEvent;
  windows.areaEventExtra = savedExtra;
  if (sent) block.first = call.answer;
}

const SelectorRow kRows[] = {
    {kSelGetPluginResourceBase, SelGetPluginResourceBase},
    {kSelIsEngineThere, SelIsEngineThere},
    {kSelGetEnvironment, SelGetEnvironment},
    {kSelFindPluginById, SelFindPluginById},
    {kSelSetAreaWindowTitle, SelSetAreaWindowTitle, SelectorSide::kClient},
    {kSelOpenAreaWindow, SelOpenAreaWindow, SelectorSide::kClient},
    {kSelCloseAreaWindow, SelCloseAreaWindow, SelectorSide::kClient},
    {kSelGetLowMemoryHandler, SelGetLowMemoryHandler},
    {kSelGetPluginInfo, SelGetPluginInfo},
    {kSelGetSampleNames, SelGetSampleNames},
    {kSelDisposeAreaRecord, SelDisposeAreaRecord},
    {kSelSetPluginSharedWord, SelSetPluginSharedWord},
    {kSelGetPluginSharedWord, SelGetPluginSharedWord},
    {kSelAreaEvent, SelAreaEvent, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> PluginAreaSelectorRows() { return kRows; }
