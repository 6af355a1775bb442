// SystemServiceSelectors: the selectors over the shell's users and groups and the web server
// (through ShellSelectorServices: start, stop, state, port, time-out, the hooks a plug-in gives it),
// the current user, the processes' drawing rectangles and mark, the hooks a plug-in installs
// (progress display, form printing, the design environment's event hook: kept only while the
// plug-in that holds their code is loaded), the program's folders by kind, the helper library and the
// database's interface look (164), the edit commands' states (307), the shared resource file (334)
// and the stand-alone picture editor (402).
// Every block field is checked before it is used.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/DesignAlertServices.h"
#include "language/callback/PictureEditorServices.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/ShellSelectorServices.h"
#include "language/commands/DatabaseParameters.h"
#include "language/commands/SerialChannelIO.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/StoredResources.h"
#include "language/core/StructureCache.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/streams/VPath.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/PreferenceStartUp.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kSelGetInterfaceLook = 164;
constexpr int16_t kSelSetProcessDrawingRect = 121;
constexpr int16_t kSelMarkProcess = 135;
constexpr int16_t kSelGetGroupNames = 145;
constexpr int16_t kSelInstallHook = 168;
constexpr int16_t kSelSetWebHooks = 170;
constexpr int16_t kSelSetWebHooks2 = 171;
constexpr int16_t kSelStartWebServer = 172;
constexpr int16_t kSelStopWebServer = 173;
constexpr int16_t kSelGetWebServerState = 174;
constexpr int16_t kSelSetWebServerPort = 175;
constexpr int16_t kSelGetWebConnectionAddresses = 176;
constexpr int16_t kSelWebTimeout = 177;
constexpr int16_t kSelGetCurrentUserId = 400;
constexpr int16_t kSelGetServiceObjects = 433;
constexpr int16_t kSelSwapEventHook = 436;
constexpr int16_t kSelCallDatabaseParameter13 = 554;

constexpr int32_t kNameBytes = 32;
constexpr int32_t kMostNames = 0x7FFFFFFF / kNameBytes;
constexpr int16_t kInstallNoSuchHook = -2;
constexpr int16_t kInstallUnderWay = -3;
constexpr uint32_t kFolderByKind = 0x47513946;  // 'GQ9F'
constexpr size_t kMostAddressText = 80;
constexpr size_t kMostFolderKindPath = 247;
constexpr int32_t kTicksPerSecond = 60;
constexpr intptr_t kKeepTimeOut = -1;

enum : int32_t { kProgressHook = 1, kFormPrintingHook = 2 };
enum : int16_t {
  kFolderKindPreferences = 5,
  kFolderKindShared = 26,
  kFolderKindSharedOther = 27,
  kFolderKindData = 24,
  kFolderKindProgram = 3,
};

void SetText(uint8_t* p, const std::string& s, size_t capacity) {
  const size_t n = s.size() < capacity ? s.size() : capacity;
  p[0] = uint8_t(n);
  std::memcpy(p + 1, s.data(), n);
}

// The two lists one after the other, each name in a 32-byte length-prefixed slot; 272 and 276 the
// two counts.
void NameLists(EngineBlock& block, void (*lists)(std::vector<std::string>*, std::vector<std::string>*)) {
  std::vector<std::string> first, second;
  if (lists) lists(&first, &second);
  block.handle = 0;
  block.first = 0;
  block.second = 0;
  if (first.size() + second.size() > size_t(kMostNames)) {
    block.error = kCallBackNoMemory;
    return;
  }
  const auto count = int32_t(first.size() + second.size());
  TbHandle names = NewMemHandleQuiet(count * kNameBytes);
  if (!names) {
    block.error = kCallBackNoMemory;
    return;
  }
  std::memset(*names, 0, size_t(count) * kNameBytes);
  int32_t slot = 0;
  for (const auto* list : {&first, &second})
    for (const std::string& name : *list) SetText(reinterpret_cast<uint8_t*>(*names) + size_t(slot++) * kNameBytes, name, 31);
  block.handle = reinterpret_cast<intptr_t>(names);
  block.first = int32_t(first.size());
  block.second = int32_t(second.size());
}

void SelGetUserNames(int16_t, EngineBlock& block) { NameLists(block, Installed<ShellSelectorServices>().userNames); }
void SelGetGroupNames(int16_t, EngineBlock& block) { NameLists(block, Installed<ShellSelectorServices>().groupNames); }

void SelGetCurrentUserId(int16_t, EngineBlock& block) { block.first = Installed<ApplicationServices>().currentUserId(); }

void SelSetProcessDrawingRect(int16_t, EngineBlock& block) {
  const int16_t process = CurrentProcessNumber();
  if (process < 1) return;
  TheCallBackState().drawingRects[process] =
      TbRect{int16_t(block.second), int16_t(block.first), int16_t(block.fourth), int16_t(block.third)};
}

void SelMarkProcess(int16_t, EngineBlock& block) {
  if (block.first == -1) {
    TheCallBackState().processMark = -1;
    return;
  }
  if (block.first >= 1 && block.first <= ProcessCount()) TheCallBackState().markedProcesses.insert(int16_t(block.first));
}

void SelInstallHook(int16_t, EngineBlock& block) {
  CallBackState& state = TheCallBackState();
  if (block.first == kProgressHook) {
    auto routine = reinterpret_cast<ProgressHookProc>(block.second);
    if (!InstallPluginProgressHook(routine, int16_t(block.third))) {
      block.error = kInstallUnderWay;
      return;
    }
    state.progressRoutine = reinterpret_cast<void*>(block.second);
  } else if (block.first == kFormPrintingHook) {
    if (state.printingForm) {
      block.error = kInstallUnderWay;
      return;
    }
    state.formPrintingRoutine = reinterpret_cast<void*>(block.second);
    state.formPrintingValue = int16_t(block.third);
  } else {
    block.error = kInstallNoSuchHook;
  }
}

// The six hooks of 170 (the sixth is a 32-bit field: kept as the number given, never called), then
// the three of 171 with the web server's value.
void SelSetWebHooks(int16_t, EngineBlock& block) {
  CallBackState& state = TheCallBackState();
  const intptr_t routines[5] = {block.first, block.second, block.third, block.fourth, block.fifth};
  for (size_t i = 0; i < 5; ++i) state.webHooks[i] = reinterpret_cast<void*>(routines[i]);
  state.webHookWord = block.record;
}

void SelSetWebHooks2(int16_t, EngineBlock& block) {
  CallBackState& state = TheCallBackState();
  const intptr_t routines[3] = {block.first, block.second, block.third};
  for (size_t i = 0; i < 3; ++i) state.webHooks[5 + i] = reinterpret_cast<void*>(routines[i]);
  state.webHookValue = int32_t(block.fourth);
}

// The port at 272, 16-bit; 0 and numbers past 16 bits are no port.
void SelSetWebServerPort(int16_t, EngineBlock& block) {
  if (block.first < 1 || block.first > 0xFFFF) {
    block.error = kBadParameterBlock;
    return;
  }
  Installed<ShellSelectorServices>().setWebServerPort(uint16_t(block.first));
}

// 276 the time-out in seconds (0: none); then, unless 272 is -1, 272 seconds become the time-out,
// 0 or less none.
void SelWebTimeout(int16_t, EngineBlock& block) {
  const ShellSelectorServices& web = Installed<ShellSelectorServices>();
  block.second = web.webTimeOut() / kTicksPerSecond;
  if (block.first == kKeepTimeOut) return;
  if (block.first > 0x7FFFFFFF / kTicksPerSecond) {
    block.error = kBadParameterBlock;
    return;
  }
  web.setWebTimeOut(block.first > 0 ? int32_t(block.first) * kTicksPerSecond : 0);
}

void SelStartWebServer(int16_t, EngineBlock&) { Installed<ShellSelectorServices>().startWebServer(); }
void SelStopWebServer(int16_t, EngineBlock&) { Installed<ShellSelectorServices>().stopWebServer(); }

void SelGetWebServerState(int16_t, EngineBlock& block) {
  const ShellSelectorServices& web = Installed<ShellSelectorServices>();
  block.first = web.webServerPort();
  block.second = web.webServerRuns() ? 1 : 0;
}

std::string AddressText(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

void SelGetWebConnectionAddresses(int16_t, EngineBlock& block) {
  uint32_t peer = 0, local = 0;
  block.first = 0;
  block.second = 0;
  block.text[0] = 0;
  if (!Installed<ShellSelectorServices>().webConnectionAddresses(&peer, &local)) return;
  block.first = int32_t(peer);
  block.second = int32_t(local);
  SetText(block.text, AddressText(peer) + "/" + AddressText(local), kMostAddressText);
}

// A folder's path, ending with the separator, cut to what the field holds.
std::string FolderPath(int16_t kind, int16_t flag) {
  std::unique_ptr<VPath> folder(Installed<ShellSelectorServices>().applicationFolder(kind, flag));
  if (!folder) return {};
  std::string path = folder->GetNativePath();
  if (path.empty() || path.back() != kTbPathSeparator) path += kTbPathSeparator;
  return path;
}

void FolderPathText(uint8_t* text, std::string path, size_t capacity) {
  // A path too long for the field is not cut: a shortened path would name another folder.
  if (path.size() > capacity) path.clear();
  SetText(text, path, capacity);
}

void SelGetFolderPath(int16_t, EngineBlock& block) {
  int16_t kind = kFolderKindPreferences;
  const auto flag = int16_t(block.second == 1 ? 1 : 0);
  if (uint32_t(block.third) == kFolderByKind) {
    switch (block.first) {
      case 0: kind = kFolderKindPreferences; break;
      case 1: kind = kFolderKindShared; break;
      case 2: kind = kFolderKindData; break;
      case 3: kind = kFolderKindProgram; break;
      default: block.error = kBadParameterBlock; return;
    }
  }
  std::string path = FolderPath(kind, flag);
  if (path.empty() && kind == kFolderKindShared) path = FolderPath(kFolderKindSharedOther, flag);
  FolderPathText(block.text, path, 255);
}

void SelGetPathOfFolderKind(int16_t, EngineBlock& block) {
  block.handle = 0;
  if (block.first < 0 || block.first > 0x7FFF) {
    block.error = kBadParameterBlock;
    block.text[0] = 0;
    return;
  }
  FolderPathText(block.text, FolderPath(int16_t(block.first), int16_t(uint8_t(block.second))), kMostFolderKindPath);
}

// The program makes no service objects of its own at start-up and loads no helper library.
void SelGetServiceObjects(int16_t, EngineBlock& block) {
  block.handle = 0;
  block.first = block.second = block.third = block.fourth = 0;
}
// The spelling library, loaded at the first demand, with its context and the user dictionary's
// identifier; all empty when spelling is unavailable.
void SelGetHelperLibrary(int16_t, EngineBlock& block) {
  const SpellLibraryHandOver given = HandOverSpellLibrary();
  block.handle = reinterpret_cast<intptr_t>(given.library);
  block.first = reinterpret_cast<intptr_t>(given.context);
  block.second = given.userDictionary;
}

void SelSwapEventHook(int16_t, EngineBlock& block) {
  CallBackState& state = TheCallBackState();
  void* previous = state.eventHook;
  state.eventHook = reinterpret_cast<void*>(block.handle);
  block.handle = reinterpret_cast<intptr_t>(previous);
}

// Table 1's parameter 13 with the value 1, set when the mode at 272 is not 0.
void SelCallDatabaseParameter13(int16_t, EngineBlock& block) {
  int16_t failed = 0;
  DoDatabaseParameter(1, 13, block.first != 0, 1, &failed, ProgramIsServer());
}

// The text at 10 through the process's channel as the language's send command sends it: its output
// map, then the channel's write; 270 is 1 when that failed (no channel included).
void SelSerialSendText(int16_t, EngineBlock& block) {
  block.error = 0;
  const size_t length = block.text[0];
  if (length == 0) return;
  if (CurrentChannel().outputReference == 0) {
    // The language reports the missing channel to the method that sent; outside a process there is
    // none to tell.
    if (CurrentProcessNumber() >= 1) ReportNoChannel();
    block.error = 1;
    return;
  }
  uint8_t bytes[255];
  const SerialChannelState& channel = CurrentChannel();
  for (size_t i = 0; i < length; ++i) bytes[i] = channel.outputMap[block.text[1 + i]];
  block.error = ChannelWriteBytes(bytes, int32_t(length)) ? 0 : 1;
}

// At most 255 characters from the process's channel into 10, through its input map: what the
// document holds, or what the serial port sent before the channel's time-out; none without a
// channel.
void SelSerialReceiveText(int16_t, EngineBlock& block) {
  block.text[0] = 0;
  const SerialChannelState& channel = CurrentChannel();
  if (channel.outputReference == 0) {
    if (CurrentProcessNumber() >= 1) ReportNoChannel();
    return;
  }
  uint8_t bytes[255];
  const int32_t read = channel.document ? ChannelReadDocumentBytes(bytes, int32_t(sizeof bytes), true)
                                        : ChannelReadSerialBytes(int32_t(sizeof bytes), bytes);
  const int32_t n = read < 0 ? 0 : read > 255 ? 255 : read;
  for (int32_t i = 0; i < n; ++i) block.text[1 + i] = channel.inputMap[bytes[i]];
  block.text[0] = uint8_t(n);
}

// 164: the look of this platform that the structure's 'Look' 2 names (the system's, 6, when it names
// none), for the processes of a structure of format 14 or older; -1 for the others and for a
// process without an interface, whose painters then follow the look manager.
constexpr TbTypeCode kTypeLook = TbFourCC("Look");
constexpr int16_t kThisPlatformsLook = 2;
constexpr int32_t kStructureFormatByte = 5;
constexpr uint8_t kNewestLookFormat = 14;
constexpr uint8_t kLookUnset = 255;
constexpr int16_t kSystemLook = 6;

void SelGetInterfaceLook(int16_t, EngineBlock& block) {
  block.first = -1;
  const LanguageTask* task = CurrentProcessNumber() != 0 ? CurrentLanguageTask() : nullptr;
  if (!task || !task->interfaceFlag) return;
  uint8_t properties[kStructureFormatByte + 1];
  if (ReadResourceData(kStructurePropertiesType, 0, properties, int32_t(sizeof properties), true) != 0 ||
      properties[kStructureFormatByte] > kNewestLookFormat)
    return;
  uint8_t look = kLookUnset;
  ReadResourceData(kTypeLook, kThisPlatformsLook, &look, 1, true);
  block.first = look == kLookUnset ? kSystemLook : look;
}

// The name at 10, the resource type at 272 and its number at 276; the server shows nothing.
void SelAlertObjectAlreadyEdited(int16_t, EngineBlock& block) {
  unsigned char name[256];
  std::memcpy(name, block.text, size_t(block.text[0]) + 1);
  Installed<DesignAlertServices>().alertObjectAlreadyEdited(name, uint32_t(block.first), int16_t(block.second));
}

// 307: the seven edit commands' states from the bits at 272 (a plug-in area with the focus says what
// it can undo, redo, cut, copy, paste, clear and select).
void SelSetCommandStates(int16_t, EngineBlock& block) {
  Installed<ShellSelectorServices>().setEditCommandStates(uint32_t(block.first));
}

// 334: the program's shared resource file (the companion file of its start-up), opened on the first
// request (flag 1 at 8) and its reference at 272, 0 when there is none; each release (flag 0) counts
// down, and the last closes the file when a request opened it (the program's own readers, which open
// it themselves when they find it closed, keep it otherwise).
void SelUseSharedResFile(int16_t, EngineBlock& block) {
  CallBackState& state = TheCallBackState();
  if (block.flag == 0) {
    block.first = 0;
    if (state.sharedResFileUsers == 0 || --state.sharedResFileUsers > 0) return;
    if (state.sharedResFileOpenedHere && AuxiliaryResFile > 0) {
      TbCloseResFile(AuxiliaryResFile);
      AuxiliaryResFile = -1;
    }
    state.sharedResFileOpenedHere = false;
    return;
  }
  if (AuxiliaryResFile <= 0) {
    if (OpenAuxiliaryResourceFile() <= 0) {
      block.first = 0;
      return;
    }
    state.sharedResFileOpenedHere = true;
  }
  ++state.sharedResFileUsers;
  block.first = AuxiliaryResFile;
}

// 402: the picture at 266 of the kind at 284 edited under the title at 10; 272 = what the editor
// holds when it closes (the caller's).
bool NoPictureEditor(TbHandle, uint32_t, const unsigned char*, TbHandle*) { return false; }

void SelOpenPictureEditor(int16_t, EngineBlock& block) {
  TbHandle result = nullptr;
  if (!Installed<PictureEditorServices>().editPicture(reinterpret_cast<TbHandle>(block.handle),
                                                      uint32_t(block.fourth), block.text, &result)) {
    block.error = kEngineNotAvailable;
    return;
  }
  block.first = reinterpret_cast<intptr_t>(result);
}

const SelectorRow kRows[] = {
    {kSelGetUserNames, SelGetUserNames},
    {kSelOpenPictureEditor, SelOpenPictureEditor, SelectorSide::kClient},
    {kSelSetEditMenuState, SelSetCommandStates, SelectorSide::kClient},
    {kSelUseSharedResFile, SelUseSharedResFile},
    {kSelAlertObjectAlreadyEdited, SelAlertObjectAlreadyEdited, SelectorSide::kClient},
    {kSelGetInterfaceLook, SelGetInterfaceLook},
    {kSelSetProcessDrawingRect, SelSetProcessDrawingRect},
    {kSelMarkProcess, SelMarkProcess},
    {kSelGetGroupNames, SelGetGroupNames},
    {kSelInstallHook, SelInstallHook},
    {kSelSetWebHooks, SelSetWebHooks},
    {kSelSetWebHooks2, SelSetWebHooks2},
    {kSelStartWebServer, SelStartWebServer},
    {kSelStopWebServer, SelStopWebServer},
    {kSelGetWebServerState, SelGetWebServerState},
    {kSelSetWebServerPort, SelSetWebServerPort},
    {kSelGetWebConnectionAddresses, SelGetWebConnectionAddresses},
    {kSelWebTimeout, SelWebTimeout},
    {kSelGetCurrentUserId, SelGetCurrentUserId},
    {kSelGetFolderPath, SelGetFolderPath},
    {kSelGetServiceObjects, SelGetServiceObjects},
    {kSelSwapEventHook, SelSwapEventHook, SelectorSide::kClient},
    {kSelGetPathOfFolderKind, SelGetPathOfFolderKind},
    {kSelCallDatabaseParameter13, SelCallDatabaseParameter13},
    {kSelSerialReceiveText, SelSerialReceiveText},
    {kSelSerialSendText, SelSerialSendText},
    {kSelGetHelperLibrary, SelGetHelperLibrary},
};

}  // namespace

std::span<const SelectorRow> SystemServiceSelectorRows() { return kRows; }

void ForgetPluginRoutines(void* library) {
  auto inLibrary = [library](const void* address) {
    return HostModuleHoldsAddress(static_cast<HMODULE>(library), address);
  };
  CallBackState& state = TheCallBackState();
  if (state.progressRoutine && inLibrary(state.progressRoutine)) {
    RemovePluginProgressHook();
    state.progressRoutine = nullptr;
  }
  if (state.formPrintingRoutine && inLibrary(state.formPrintingRoutine)) state.formPrintingRoutine = nullptr;
  if (state.eventHook && inLibrary(state.eventHook)) state.eventHook = nullptr;
  for (void*& hook : state.webHooks)
    if (hook && inLibrary(hook)) hook = nullptr;
  if (state.componentEntry && inLibrary(state.componentEntry)) {
    state.componentEntry = nullptr;
    state.componentEntryFlags = 0;
  }
}

template <>
const DesignAlertServices ServiceHook<DesignAlertServices>::kStandard{
    .alertObjectAlreadyEdited = [](const unsigned char*, uint32_t, int16_t) {},
};

template <>
const PictureEditorServices ServiceHook<PictureEditorServices>::kStandard{
    .editPicture = NoPictureEditor,
};
