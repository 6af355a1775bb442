// CallBackState: the program values that plug-ins read and set through the call-back and that no
// other subsystem owns: the help-tips flag, the two settings whose addresses are handed out, the
// backup flags a plug-in raises for the backup journal, the process marks and drawing rectangles,
// the hooks and the component entry a plug-in installed, the table of 16-bit settings and the
// structure's plug-in list. One record, one accessor, one reset for the test fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

constexpr int16_t kSettingWordCount = 64;
constexpr uint8_t kStructurePluginNameLimit = 61;

// A record of the structure's plug-in list: the name and the resource file of the loaded plug-in.
struct StructurePluginRecord {
  unsigned char name[kStructurePluginNameLimit + 1];
  int16_t resFile;
};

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
};

CallBackState& TheCallBackState();
void ResetCallBackState();
// The routines kept here that lie in the library are dropped, before it is unloaded.
void ForgetPluginRoutines(void* library);
