// ProgramSelectors: the thin selectors over one program value: the process counts, the numbers
// that answer -1 with 10000, the design toolbar and the help tips, the next window made floating,
// the conversions of real arrays to and from 10-byte extended reals, the addresses of two program
// settings, a 32-bit value at byte 22 of a caller's record, the program's file and folder and the
// native window of a port, and the program's quit. Every handle and buffer a caller passes is
// measured before it is used.
#include <cstring>
#include <string>

#include "app/network/ClientServerProtocol.h"
#include "language/callback/CallBackServices.h"
#include "language/callback/CallBackState.h"
#include "language/callback/SelectorTable.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/views/HelpTip.h"

namespace {

constexpr int16_t kSelNotAvailable21 = 21;
constexpr int16_t kSelNotAvailable22 = 22;
constexpr int16_t kSelNotAvailable132 = 132;
constexpr int16_t kSelGetProcessCounts = 95;
constexpr int16_t kSelRaiseBackupFlags = 114;
constexpr int16_t kSelNotAvailable119 = 119;
constexpr int16_t kSelClearHandleField = 129;
constexpr int16_t kSelQuitProgram = 136;
constexpr int16_t kSelNextWindowFloating = 134;
constexpr int16_t kSelDoublesToExtended = 156;
constexpr int16_t kSelExtendedToDoubles = 157;
constexpr int16_t kSelGetPictureSettingAddress = 159;
constexpr int16_t kSelGetNativeWindow = 161;
constexpr int16_t kSelGetStartupSettingAddress = 163;
constexpr int16_t kSelGetToolbarState = 178;
constexpr int16_t kSelShowToolbar = 179;
constexpr int16_t kSelNotAvailable186 = 186;
constexpr int16_t kSelGetTipsEnabled = 256;
constexpr int16_t kSelSetTipsEnabled = 257;
constexpr int16_t kSelSetObjectValue22 = 258;
constexpr int16_t kSelGetObjectValue22 = 259;
constexpr int16_t kSelShowHelpTip = 305;
constexpr int16_t kSelChooseDatabaseFile = 220;
constexpr int16_t kLongestVariableName = 31;

constexpr int32_t kNotAvailableMeasure = 10000;
constexpr int32_t kObjectValueOffset = 22;
constexpr int32_t kDoubleBytes = 8;
constexpr int32_t kExtendedBytes = 10;
constexpr uint32_t kPathRequest = 0x50415448;  // 'PATH'
constexpr int32_t kMaxHandleBytes = 0x7FFFFFFF;

enum : int32_t { kToolbarHide = 0, kToolbarShow = 1, kToolbarToggle = 2 };

void SetText(uint8_t* p, const std::string& s, size_t capacity) {
  const size_t n = s.size() < capacity ? s.size() : capacity;
  p[0] = uint8_t(n);
  std::memcpy(p + 1, s.data(), n);
}

void SelGetProcessCounts(int16_t, EngineBlock& block) {
  int16_t live = 0;
  for (int16_t n = 1; n <= ProcessCount(); ++n)
    if (LiveProcessEntry(n)) ++live;
  block.first = ProcessCount();
  block.second = live;
}

void NotAvailableWithMeasure(EngineBlock& block) {
  block.error = kEngineNotAvailable;
  block.second = kNotAvailableMeasure;
}
// Numbers the client keeps for services it never gained; the server has none for them either.
void SelNotAvailable21(int16_t, EngineBlock& block) { block.error = kEngineNotAvailable; }
void SelNotAvailable22(int16_t, EngineBlock& block) { block.error = kEngineNotAvailable; }
void SelNotAvailable132(int16_t, EngineBlock& block) { block.error = kEngineNotAvailable; }
void SelNotAvailable119(int16_t, EngineBlock& block) { NotAvailableWithMeasure(block); }
void SelNotAvailable186(int16_t, EngineBlock& block) { NotAvailableWithMeasure(block); }

// A plug-in runs only inside the open database, in a process of it: the start-up's choice of the
// database file would close that database under the caller and under every client, so it is refused.
void SelChooseDatabaseFile(int16_t, EngineBlock& block) { block.error = kDatabaseStillInUse; }

void SelRaiseBackupFlags(int16_t, EngineBlock&) {
  TheCallBackState().backupRaised = 1;
  TheCallBackState().backupRaisedByte = 1;
}

void SelIsBackupUnderWay(int16_t, EngineBlock& block) {
  const CallBackState& state = TheCallBackState();
  block.first = state.backupRaised != 0 || state.backupRaisedByte != 0 ? 1 : 0;
}

// The folder's name at 10 and, for 'PATH', its full path zero-terminated into the caller's buffer at
// 280 of 284 bytes; a path that does not fit is not written and 284 becomes 0.
void SelGetEngineFolder(int16_t, EngineBlock& block) {
  std::string folder = HostGetProgramFolder();
  const std::string withoutSlash = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
  const size_t slash = withoutSlash.rfind('/');
  SetText(block.text, slash == std::string::npos ? withoutSlash : withoutSlash.substr(slash + 1), 255);
  block.table = 0;
  block.record = 0;
  block.first = 0;
  if (uint32_t(block.second) != kPathRequest) return;
  auto* buffer = reinterpret_cast<char*>(block.third);
  const intptr_t capacity = block.fourth;
  if (!buffer || capacity <= 0 || intptr_t(folder.size()) + 1 > capacity) {
    block.fourth = 0;
    return;
  }
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  block.fourth = intptr_t(folder.size()) - 1;
}

void SelClearHandleField(int16_t, EngineBlock& block) { block.handle = 0; }

void SelNextWindowFloating(int16_t, EngineBlock&) { gSchedulerShellFlags.paletteFlag = 1; }

// A handle of reals of one width into a new handle of the other width; a handle that is not ours
// or whose size is no whole number of reals is refused.
void ConvertReals(EngineBlock& block, int32_t fromBytes, int32_t toBytes, bool toExtended) {
  auto source = reinterpret_cast<TbHandle>(block.handle);
  if (!source || !TbIsHandle(source)) {
    block.error = kBadParameterBlock;
    return;
  }
  const int32_t size = TbGetHandleSize(source);
  if (size % fromBytes != 0 || int64_t(size / fromBytes) * toBytes > kMaxHandleBytes) {
    block.error = kBadParameterBlock;
    return;
  }
  const int32_t count = size / fromBytes;
  TbHandle result = NewMemHandleQuiet(count * toBytes);
  if (!result) {
    block.error = kCallBackNoMemory;
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (toExtended) {
      double value;
      std::memcpy(&value, *source + size_t(i) * kDoubleBytes, kDoubleBytes);
      DoubleToMacExtended(value, *result + size_t(i) * kExtendedBytes);
    } else {
      double value = 0;
      MacExtendedToDouble(*source + size_t(i) * kExtendedBytes, &value);
      std::memcpy(*result + size_t(i) * kDoubleBytes, &value, kDoubleBytes);
    }
  }
  block.handle = reinterpret_cast<intptr_t>(result);
}

void SelDoublesToExtended(int16_t, EngineBlock& block) { ConvertReals(block, kDoubleBytes, kExtendedBytes, true); }
void SelExtendedToDoubles(int16_t, EngineBlock& block) { ConvertReals(block, kExtendedBytes, kDoubleBytes, false); }

void SelGetPictureSettingAddress(int16_t, EngineBlock& block) {
  block.handle = reinterpret_cast<intptr_t>(&TheCallBackState().pictureSetting);
}
void SelGetStartupSettingAddress(int16_t, EngineBlock& block) {
  block.handle = reinterpret_cast<intptr_t>(&TheCallBackState().startupSetting);
}

void SelGetNativeWindow(int16_t, EngineBlock& block) {
  auto window = reinterpret_cast<TbWindowPtr>(block.handle);
  if (!window) window = reinterpret_cast<TbWindowPtr>(TbGetPort());
  block.handle = window && TbIsWindow(window) ? reinterpret_cast<intptr_t>(TbGetWindowHWND(window)) : 0;
  block.first = reinterpret_cast<intptr_t>(TbGetPortHDC());
}

void SelGetToolbarState(int16_t, EngineBlock& block) {
  block.first = gShellOptions.toolbarShown != 0 ? 1 : 0;
  block.second = GetToolBarHeight(-1);
}

void SelShowToolbar(int16_t, EngineBlock& block) {
  bool shown = gShellOptions.toolbarShown != 0;
  if (block.first == kToolbarHide) shown = false;
  else if (block.first == kToolbarShow) shown = true;
  else if (block.first == kToolbarToggle) shown = !shown;
  gShellOptions.toolbarShown = shown ? 1 : 0;
  if (TbWindowPtr toolbar = gShellWindows.toolbarWindow) {
    if (shown) TbShowWindow(toolbar);
    else TbHideWindow(toolbar);
  }
}

void SelGetTipsEnabled(int16_t, EngineBlock& block) { block.first = HelpTipsEnabled() ? 1 : 0; }
void SelSetTipsEnabled(int16_t, EngineBlock& block) { SetHelpTipsEnabled(uint8_t(block.first) != 0); }

constexpr intptr_t kTipsMarker = 0x54495053;  // 'TIPS': the text is the long one at 10
constexpr intptr_t kWhereMarker = 0x57484552;  // 'WHER': a point comes with the rectangle
constexpr size_t kShortTipText = 81;

// The rectangle and the point are in the current port; a caller that gives no rectangle gets no tip.
void SelShowHelpTip(int16_t, EngineBlock& block) {
  const auto* rect = reinterpret_cast<const int16_t*>(block.first);
  if (!rect) return;
  unsigned char text[256] = {};
  if (block.fifth == kTipsMarker) {
    std::memcpy(text, block.text, size_t(block.text[0]) + 1);
  } else {
    const size_t n = block.secondText[0] < kShortTipText ? block.secondText[0] : kShortTipText;
    text[0] = uint8_t(n);
    std::memcpy(text + 1, block.secondText + 1, n);
  }
  int16_t h = 0, v = 0;
  if (block.second == kWhereMarker) {
    h = int16_t(block.third);
    v = int16_t(block.fourth);
  }
  ShowHelpTip(text, TbRect{rect[0], rect[1], rect[2], rect[3]}, h, v);
}

// The caller's record at 272 must hold the 32-bit value at byte 22; a null address does nothing.
void SelSetObjectValue22(int16_t, EngineBlock& block) {
  if (auto* record = reinterpret_cast<uint8_t*>(block.first)) {
    const int32_t value = int32_t(block.second);
    std::memcpy(record + kObjectValueOffset, &value, 4);
  }
}
void SelGetObjectValue22(int16_t, EngineBlock& block) {
  int32_t value = 0;
  if (const auto* record = reinterpret_cast<const uint8_t*>(block.first))
    std::memcpy(&value, record + kObjectValueOffset, 4);
  block.second = value;
}

void SelGetProgramPath(int16_t, EngineBlock& block) { SetText(block.text, HostGetProgramFile(), 255); }


// The program is asked to quit as the system's close request asks it: a client's process tells the
// server first, then the programs' own loops end the processes and the toolbox in their order, so
// that nothing is torn down under the plug-in that asked.
void SelQuitProgram(int16_t, EngineBlock&) {
  if (!ProgramIsServer() && CurrentProcessNumber() != 0) {
    const int16_t one = 1;
    if (TbHandle reply = SendServerRequest(kRequestPoll, &one, 2, kTemplateWord, 0)) TbDisposeHandle(reply);
  }
  RequestApplicationQuit();
  if (InsideProcess()) YieldToScheduler();
}

// The current process's form keeps a reference to the variable; without a form, or for a name no
// variable can have, nothing is kept (-1).
void SelRegisterVariableReference(int16_t, EngineBlock& block) {
  if (block.text[0] == 0 || block.text[0] > kLongestVariableName ||
      !Installed<CallBackServices>().addRunningFormVariableReference(block.text, block.first == 1))
    block.error = kEngineNotAvailable;
}

const SelectorRow kRows[] = {
    {kSelGetProcessCounts, SelGetProcessCounts},
    {kSelRaiseBackupFlags, SelRaiseBackupFlags},
    {kSelChooseDatabaseFile, SelChooseDatabaseFile},
    {kSelGetEngineFolder, SelGetEngineFolder},
    {kSelNotAvailable21, SelNotAvailable21},
    {kSelNotAvailable22, SelNotAvailable22},
    {kSelNotAvailable132, SelNotAvailable132},
    {kSelNotAvailable119, SelNotAvailable119},
    {kSelClearHandleField, SelClearHandleField},
    {kSelQuitProgram, SelQuitProgram},
    {kSelNextWindowFloating, SelNextWindowFloating},
    {kSelIsBackupUnderWay, SelIsBackupUnderWay},
    {kSelDoublesToExtended, SelDoublesToExtended},
    {kSelExtendedToDoubles, SelExtendedToDoubles},
    {kSelGetPictureSettingAddress, SelGetPictureSettingAddress},
    {kSelGetNativeWindow, SelGetNativeWindow},
    {kSelGetStartupSettingAddress, SelGetStartupSettingAddress},
    {kSelGetToolbarState, SelGetToolbarState},
    {kSelShowToolbar, SelShowToolbar},
    {kSelNotAvailable186, SelNotAvailable186, SelectorSide::kClient},
    {kSelGetTipsEnabled, SelGetTipsEnabled},
    {kSelSetTipsEnabled, SelSetTipsEnabled},
    {kSelSetObjectValue22, SelSetObjectValue22},
    {kSelGetObjectValue22, SelGetObjectValue22},
    {kSelShowHelpTip, SelShowHelpTip},
    {kSelRegisterVariableReference, SelRegisterVariableReference},
    {kSelGetProgramPath, SelGetProgramPath},
};

}  // namespace

std::span<const SelectorRow> ProgramSelectorRows() { return kRows; }
