#include "platform/porting/PortingState.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbSerialPorts.h"
#include "platform/state/ProgramState.h"

PortingState::PortingState() {
  const char* flag = std::getenv("Q9_DEBUGSTR");
  devices.echoDebugStr = flag && flag[0] == '1';
}

// Here, where the native menus' record is complete. A port still open when the program ends gives
// back its context and its font, which the table of drawings alone held.
PortingState::~PortingState() { TbReleaseAllPortDrawings(); }

namespace {

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("platform/porting", ResetPortingState);

// The native menu bar's band goes with the bar it shows; the menus themselves go after.
void DisposeMenus(TbMenuState& menus) {
  TbClearMenuBar();
  TbDrawMenuBar();
  if (menus.shownBarWindow) TbSetMenu(menus.shownBarWindow, nullptr);
  menus.barWindows.clear();
  menus.nativeMenus.clear();
  menus.trackedWindow = nullptr;
  menus.hilitedTitle = 0;
  menus.trackingBar = false;
  menus.titles.clear();
  menus.current = &menus.ownList;
  menus.ownList = TbMenuListRecord{};
  menus.lists.clear();
  menus.popUps.clear();
  menus.barDrawCount = 0;
}

// Each call takes the window out of the list; one that stays (a close refused) ends the loop.
void DisposeWindows(PortingState& state) {
  while (TbWindowPtr w = state.windows.list) {
    TbDisposeWindow(w);
    if (state.windows.list == w) break;
  }
  while (!state.windows.dialogs.empty()) {
    const size_t before = state.windows.dialogs.size();
    TbDisposeDialog(reinterpret_cast<TbDialogPtr>(state.windows.dialogs.back()));
    if (state.windows.dialogs.size() == before) break;
  }
  while (!state.ports.worlds.empty()) {
    const size_t before = state.ports.worlds.size();
    TbDisposeGWorld(state.ports.worlds.back());
    if (state.ports.worlds.size() == before) break;
  }
  state.windows.active = nullptr;
  state.windows.activateNotes.clear();
  for (TbStr255& text : state.windows.alertTexts) text[0] = 0;
  TbSetMainFrame(nullptr);
}

bool IsModuleResFile(const TbResFile& file, const PortingState& state) {
  return file.memory && file.memory == state.started.moduleImage;
}

// The last resource file opened that is not the program's own module, or null.
TbResFile* LastClosableResFile(PortingState& state) {
  for (auto it = state.resources.chain.rbegin(); it != state.resources.chain.rend(); ++it)
    if (!IsModuleResFile(**it, state)) return it->get();
  return nullptr;
}

// Resource files first: closing one writes its changes and gives its path back to the open files. The
// program's own module resources stay open and current, as the program's start left them.
void CloseFiles(PortingState& state) {
  while (TbResFile* file = LastClosableResFile(state)) {
    const size_t before = state.resources.chain.size();
    TbCloseResFile(file->refNum);
    if (state.resources.chain.size() == before) break;
  }
  int16_t module = -1;
  for (const auto& file : state.resources.chain)
    if (IsModuleResFile(*file, state)) module = file->refNum;
  state.resources.current = module;
  state.resources.load = true;
  state.resources.error = kTbNoErr;
  std::erase_if(state.files.files, [module](auto& entry) {
    if (entry.first == module) return false;
    if (entry.second.fd >= 0) close(entry.second.fd);
    return true;
  });
  state.files.next = kTbFirstFileRefNum;
  state.files.writeFault = nullptr;
  state.files.writeFaultData = nullptr;
}

void ClearDevices(TbDeviceState& devices) {
  devices.events.clear();
  devices.inputInterceptor = nullptr;
  if (devices.scrapHandle) TbDisposeHandle(devices.scrapHandle);
  devices.scrapHandle = nullptr;
  devices.scrapInfo = TbScrapStuff{0, nullptr, 0, 1, nullptr};
  devices.scrapShareKnown = false;  // the screen's clipboard is read again at the next use
  devices.scrapSeenChanges = 0;
  devices.scrapShared.clear();
  devices.scrapSharedItems.clear();
  CloseAllSerialChannels();
  devices.serialTriple = TbSerialErrorTriple{};
  devices.randomSeed = 0;
  devices.intlDateSettings = TbIntlDateSettings{};
  devices.lastDebugStr.clear();
  devices.debugStrCount = 0;
}

}  // namespace

void ResetPortingState() {
  PortingState& state = CurrentPortingState();
  DisposeMenus(state.menus);
  DisposeWindows(state);
  CloseFiles(state);
  ClearDevices(state.devices);
  state.ports.current = nullptr;
  state.ports.hiliteSet = false;
  state.ports.hilite = TbRGBColor{};
  state.heap.lastError = kTbNoErr;
}
