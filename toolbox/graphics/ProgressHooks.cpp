/*
 * Routes thermometer requests to a plug-in's routine or to the thermometer module, and keeps the
 * counts that tell whether a display is running. The hooks lie in the started state, the running
 * count and the hooks' private value in the call state, and nesting, gauge and window flag in the
 * current process's record. NoteProgressBegun and EndProgress must be paired, because a count
 * above zero bars a new plug-in routine.
 */
#include "toolbox/graphics/ProgressHooks.h"

#include <cstring>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/GraphicsState.h"
#include "toolbox/graphics/ToolboxPortGeometry.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/values/PStrings.h"

namespace {

GraphicsStartedState& Started() { return CurrentGraphicsState().started; }
GraphicsCallState& Calls() { return CurrentGraphicsState().calls; }

// The block of the process's display; a process-less caller (the scheduler) shares an empty one.
int32_t* ProgressParameters() {
  return gCurrentTaskUser ? gCurrentTaskUser->fProgress.parameters : Calls().noProcessProgress;
}

}  // namespace

bool InstallPluginProgressHook(ProgressHookProc routine, int16_t resourceFile) {
  if (Calls().runningProgress > 0) return false;
  Started().pluginHook = PluginProgressHook{routine, resourceFile};
  return true;
}

void RemovePluginProgressHook() { Started().pluginHook = PluginProgressHook{}; }

void SetThermometerModuleEntry(ProgressHookProc entry) { Started().thermometerEntry = entry; }

bool CallThermometerHook(void* request, int16_t operation, int32_t* first, int32_t* second, int32_t* third,
                       const unsigned char* title) {
  // The code goes into the request's first two bytes, so the request must hold at least those; the
  // caller's values after them stay as they are.
  std::memcpy(request, &operation, sizeof operation);
  if (Started().pluginHook.routine) {
    CallPluginProgressHook(request, title, first, second, third);
    return true;
  }
  if (Started().thermometerEntry) {
    CallThermometerModule(request, title, first, second, third);
    return true;
  }
  return false;
}

void CallPluginProgressHook(void* request, const unsigned char* title, int32_t* first, int32_t* second,
                            int32_t* third) {
  // The routine runs with its own resource file current; the caller's file is put back afterwards.
  int16_t saved = TbCurResFile();
  TbUseResFile(Started().pluginHook.resourceFile);
  Started().pluginHook.routine(request, ProgressParameters(), title, first, second, third, &Calls().hookPrivateValue);
  TbUseResFile(saved);
}

void CallThermometerModule(void* request, const unsigned char* title, int32_t* first, int32_t* second,
                           int32_t* third) {
  // The module gets a copy of the title. The zeroed buffer makes a null title arrive as an empty
  // Pascal string, its length byte being 0.
  unsigned char copy[256] = {0};
  if (title) CopyPString(title, copy, sizeof copy);
  Started().thermometerEntry(request, ProgressParameters(), copy, first, second, third, &Calls().hookPrivateValue);
}

int32_t RunningProgressCount() { return Calls().runningProgress; }

void NoteProgressBegun() { ++Calls().runningProgress; }

void EndProgress() {
  if (gCurrentTaskUser) {
    ProcessProgress& progress = gCurrentTaskUser->fProgress;
    // With nesting 2 an end leaves 1 and the gauge stays; the next reaches 0 and deletes it. An
    // end too many would give -1 and is set back to 0.
    if (--progress.nesting <= 0) {
      progress.gauge.reset();
      progress.nesting = 0;
    }
  }
  // Kept at 0: a count below it would refuse every plug-in's hook for the rest of the run.
  if (Calls().runningProgress > 0) --Calls().runningProgress;
}

void CloseThermometerWindow(TbWindowPtr* gaugeWindow) {
  if (!gCurrentTaskUser || !gCurrentTaskUser->fProgress.windowOpen) return;
  ProcessProgress& progress = gCurrentTaskUser->fProgress;
  TbPort* saved = TbGetPort();
  struct {
    int16_t operation;
  } request{kProgressCloseWindow};
  int32_t first = 0, second = 0, third = 0;
  bool handled = CallThermometerHook(&request, kProgressCloseWindow, &first, &second, &third, nullptr);
  if (!handled && gaugeWindow && *gaugeWindow) {
    // The place has to be read while the window still exists.
    GetPortGlobalRect(*gaugeWindow, &progress.lastWindowRect);
    HideProcessWindow(*gaugeWindow);
    TbDisposeWindow(*gaugeWindow);
  }
  if (gaugeWindow) *gaugeWindow = nullptr;
  TbSetPort(saved);
  progress.windowOpen = 0;
}
