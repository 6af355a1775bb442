// CallBackState: the program values that plug-ins read and set through the call-back and that no
// other subsystem owns: the help-tips flag, the two settings whose addresses are handed out, the
// backup flags a plug-in raises for the backup journal, the process marks and drawing rectangles,
// the hooks and the component entry a plug-in installed, the table of 16-bit settings and the
// structure's plug-in list. One record, one accessor, one reset for the test fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "language/callback/ModuleMgr.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginMenuLists.h"
#include "language/callback/PluginNotifiers.h"
#include "language/callback/PluginWindows.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogContexts.h"

constexpr int16_t kSettingWordCount = 64;
constexpr uint8_t kStructurePluginNameLimit = 61;

// A record of the structure's plug-in list: the name and the resource file of the loaded plug-in.
struct StructurePluginRecord {
  unsigned char name[kStructurePluginNameLimit + 1];
  int16_t resFile;
};

// A form area a plug-in draws in: its plug-in, its process and its flag.
struct PluginFormArea {
  int16_t plugin = 0;
  int16_t process = 0;
  bool flag = false;
};

// The notifier lists of the plug-in areas, by the area's data word.
struct PluginNotifierLists {
  std::map<int32_t, PluginFormArea> formAreas;
  std::map<int32_t, std::unique_ptr<VPlugInNotifierList>> lists;
  std::map<int32_t, std::unique_ptr<AreaDragDropRecord>> dragDrop;
};

// A process's pass through a form event's method, which may give the scheduler a turn to another.
struct FormEventPass {
  int32_t depth = 0;
  bool asked = false;
};

class VEngineTaskRunner;

struct CompiledPackage;

struct CallBackState {
  int16_t pictureSetting = 0;   // read by the picture code; its address goes to plug-ins (159)
  int32_t startupSetting = 0;   // set at start-up; its address goes to plug-ins (163)
  int16_t backupRaised = 0;     // the two flags a plug-in raises for the backup journal (114)
  uint8_t backupRaisedByte = 0;
  int16_t processMark = 0;      // -1 once a plug-in marked every process (135)
  std::array<int16_t, kSettingWordCount> settingWords{};
  std::set<int16_t> markedProcesses;           // processes a plug-in marked one by one (135)
  std::map<int16_t, TbRect> drawingRects;      // the rectangle plug-in areas draw in, per process (121)
  // Routines of a plug-in's code, forgotten when its library unloads: the progress display's hook,
  // the form-printing hook with its value, the design environment's event hook (168, 436).
  void* progressRoutine = nullptr;
  void* formPrintingRoutine = nullptr;
  int16_t formPrintingValue = 0;
  bool printingForm = false;                   // a form is being printed: the hook stays as it is
  void* eventHook = nullptr;
  void* componentEntry = nullptr;              // the component entry a plug-in registered (440)
  int32_t componentEntryFlags = 0;
  // The web server's hooks a plug-in gave (170's five routines, then 171's three), 170's sixth
  // (a 32-bit word, no address) and 171's value.
  std::array<void*, 8> webHooks{};
  int32_t webHookWord = 0;
  int32_t webHookValue = 0;
  std::vector<StructurePluginRecord> structurePlugins;  // the structure's plug-in list ('CPEL')
  std::set<DialogScopeSave*> liveSaveAreas;    // the dialog save areas handed out and not yet taken back
  std::unique_ptr<ModuleMgr> moduleMgr;        // the components loaded at start-up
  intptr_t pluginSharedWord = 0;               // the word plug-ins share among themselves, pointer-wide
  std::vector<PluginCommand> pluginCommands;
  PluginMenuLists pluginMenuLists;
  PluginNotifierLists notifierLists;
  std::map<int16_t, FormEventPass> formEventPasses;  // by process
  PluginWindowState pluginWindows;
  int16_t printerHolder = 0;                   // the process holding the printer, negative while it prints
  int32_t sharedResFileUsers = 0;              // plug-ins that took the program's shared resource file (334)
  bool sharedResFileOpenedHere = false;        // and whether their first request opened it
  intptr_t addressCell = -1;                   // the cell whose address a plug-in gets: a copy of the server address reached, or -1 after a cancel
  // The engine's array of record counts, one 32-bit count per table from table 1, made again at each
  // call from the current database; and the 12-byte block handed out beside it, which no caller of
  // this program reads.
  TbHandle recordCounts = nullptr;
  std::array<uint8_t, 12> engineTablesBlock{};
  int16_t taskResFile = 0;                     // the resource file the tasks run in
  VEngineTaskRunner* volatile runningTask = nullptr;
  SelectorTables selectorTables;               // built once at start; the reset keeps them
  // The compiled code linked for the open database (CompiledCodeLoader), null while it runs interpreted.
  std::shared_ptr<CompiledPackage> compiledPackage;
  std::string compiledLoadError;               // why the last load failed
};

CallBackState& TheCallBackState();
void ResetCallBackState();
// The routines kept here that lie in the library are dropped, before it is unloaded.
void ForgetPluginRoutines(void* library);
