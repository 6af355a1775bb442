// PluginWindows: the windows that show a plug-in's area on their own. Each entry keeps its
// window, the area's name and command, the area data the plug-in gave it at initialisation and the
// two area flags; every window event, edit-menu command and idle pass of the owning process that
// concerns one becomes an area event handed to the area's command with a five-word block (the
// event, the area rectangle, the name, the area data word, 0). Only the owning process delivers
// events; another one can only mark a window for closing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogRouting.h"

// Area event kinds.
enum : int16_t {
  kAreaIdle = 0,
  kAreaUpdate = 6,
  kAreaInit = 16,
  kAreaDeinit = 17,
  kAreaCursorMoved = 18,
  kAreaAfterOpening = 20,
  kAreaSelected = 21,
  kAreaDeselected = 22,
  kAreaResized = 24,
  kAreaSizeChanged = 25,
  kAreaUndo = 30,
  kAreaCut = 31,
  kAreaCopy = 32,
  kAreaPaste = 33,
  kAreaClear = 34,
  kAreaSelectAll = 35,
  kAreaRedo = 36,
  kAreaActivated = 40,
  kAreaDeactivated = 41,
  kAreaCommand = 42,
  kAreaAdjustCursor = 43,
  kAreaBeforeResize = 50,
};

constexpr int32_t kAreaForcedClose = 130;
constexpr int32_t kAreaRefusesClose = 122;
constexpr uint16_t kAreaKeyNotConsumed = 112;

enum class AreaSendMode : int16_t { kInit = 0, kCurrent = 1, kDeinit = 2, kCursor = 3 };

struct PluginWindowEntry {
  TbWindowPtr window = nullptr;
  unsigned char areaName[32] = {};
  int16_t command = 0;  // global number of the area's plug-in command
  int32_t areaData = 0;
  TbRect sizeRect{};
  uint8_t spareFlag = 0;
  uint8_t buffered = 0;
  uint8_t active = 0;
  uint8_t secondFlag = 0;
  int32_t reserved = 0;
  int32_t state = 0;  // 0 open, 1 closing asked by another process, 2 closing
};

enum : int32_t { kPluginWindowOpen = 0, kPluginWindowCloseAsked = 1, kPluginWindowClosing = 2 };

struct PluginWindowState {
  std::vector<PluginWindowEntry> entries;
  TbEventRecord areaEvent{};  // the event being delivered; the plug-in answers in its message and modifiers
  void* areaEventExtra = nullptr;  // the block's fifth word: an engine call's record (AreaEngineCall), else null
  int16_t lastClosingProcess = 0;
  // The form object whose area gets the event: its form's table, its object name and its variable's
  // name; 0 and empty for an area of no form.
  int16_t areaTable = 0;
  unsigned char areaObjectName[32] = {0};
  unsigned char areaVariableName[32] = {0};
};

PluginWindowState& ThePluginWindows();
void ResetPluginWindows();

int16_t PluginWindowCount();
PluginWindowEntry* PluginWindowAt(int16_t index);  // 1..count, null outside

// The plug-in command of the area name ("%" and the area's name), 0 for none.
int16_t FindPluginAreaCommand(const unsigned char* name);
// Hands the shared area event to the area's command with the five-word block (the event, the area
// rectangle, the name, the area data word, the extra word); the plug-in answers in the event and the
// data word. The extra word is `extra` when given (a web page's record, AreaWebAnswer.h), else the
// engine call's record or null.
void SendPluginAreaEvent(int16_t command, TbRect* rect, unsigned char* name, int32_t* areaData,
                            void* extra = nullptr);

// Null when name is no area command or the plug-in refuses the initialisation.
TbWindowPtr OpenPluginWindow(const unsigned char* areaName, const TbRect& bounds, const unsigned char* title,
                             int16_t kind, bool keepBelowToolbar, bool closeBox = true);
bool ClosePluginWindow(TbWindowPtr window, bool forced);
int16_t CloseAllPluginWindows();
void IdlePluginWindows();
bool DispatchPluginWindowEvent(const TbEventRecord& event);
bool SendPluginWindowMenuCommand(int32_t code);
void AdjustPluginWindowCursor(int32_t argument);
bool UpdatePluginWindow(TbWindowPtr window);
void SendPluginWindowEvent(int16_t index, AreaSendMode mode);
int16_t FindPluginAreaIndex(TbWindowPtr window);
int16_t FindPluginWindowByAreaData(int32_t areaData);
bool IsPluginWindow(TbWindowPtr window);
int16_t PluginWindowOwner(TbWindowPtr window);  // the process whose window it is, 0 for none

// The windows of the plug-in's areas, closed (forced, without a say) and removed before it unloads.
void RemovePluginWindowsOf(int16_t plugin);

// The plug-in windows served by every process loop that routes its events to the dialogs: presses,
// keys (a command-key shortcut as its menu command), updates and activations of the current
// process's plug-in windows, and their idle pass; after each press or key taken, the areas'
// notifiers are checked. Installed by the call-back's hooks.
ProcessWindowRoutes PluginWindowRoutes();
