// DesignCommands: what the design process does for its menus and its tool commands, the window set it
// keeps per user ('WLQ9', the design windows of the last run, front first) and reopens, the command file
// beside the structure, the saving of every table's descriptor, the structure's version check and its
// change counter ('XCXC' 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/formeditor/StoredObjects.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kWindowSetType = TbFourCC("WLQ9");
constexpr TbTypeCode kStructureCounterType = TbFourCC("XCXC");
// The structure window's place per user: top, left, bottom, right of its content.
constexpr TbTypeCode kStructureWindowPlaceType = TbFourCC("stru");
// The database options word's bit that keeps no window set.
constexpr uint16_t kOptionNoWindowSet = 0x0200;
constexpr uint8_t kStructureVersion = 15;

// The kinds a window set names.
enum : uint8_t {
  kSetFlowchart = 0,
  kSetMethodEditor = 1,
  kSetFormEditor = 2,
  kSetToolkit = 5,
  kSetListEditor = 6,
  kSetExplorer = 9,
};

struct WindowSetEntry {
  uint8_t kind = 0;
  int16_t number = 0;  // -1 for the explorer
  bool operator==(const WindowSetEntry&) const = default;
};

// A command is menu x 65536 + item, or one of the bare numbers below.
constexpr int32_t DesignCommand(int16_t menu, int16_t item) { return int32_t(menu) << 16 | uint16_t(item); }
enum : int32_t {
  kCommandNewForm = 1010,
  kCommandOpenForm = 2020,
  kCommandNewMethod = 3030,
  kCommandOpenMethod = 4040,
};
enum : int16_t {
  kDesignFileMenu = 1400,
  kDesignEditMenu = 1500,
  kDesignModeMenu = 1501,
  kDesignToolsMenu = 1600,
  kDesignWindowMenu = 1601,
  kDesignNewMenu = 141,
  kDesignOpenMenu = 142,
  kFormEditorMenu = 289,  // the form editor's, while one is in front
  kFormPropertiesItem = 2,
};

constexpr int16_t kDesignMenuBar = 265;
// The design process's own bar ('MBAR' 265), shown while one of its windows is in front; removed.
void InstallDesignMenuBar();
void RemoveDesignMenuBar();
// The design menus' checks and enabled items for the window in front.
void UpdateDesignMenus();

// The design menu dispatcher of the design process; false for a command it does not know.
bool DoDesignCommand(int32_t command);
// The same from any process: outside the design process the command waits for the design loop's next
// turn (the design process is entered first).
bool DoDesignMenuCommand(int32_t command);
// The pending command, when one waits, carried out (the design loop after each event).
void RunPendingDesignCommand();
// A tool command (a four-character code with its sub-code) in the design process; false for one
// nothing here serves.
bool DoDesignToolCommand(uint32_t code, uint16_t value);

// The window set of the design windows now open, front first, the explorer last as (9, -1).
std::vector<WindowSetEntry> CurrentWindowSet();
// The current user's set as the structure holds it.
std::vector<WindowSetEntry> ReadWindowSet();
void SaveWindowSet();
// Reopens the user's set, the front window last.
void RestoreWindowSet();
bool RestoringWindowSet();

// The command file beside the structure file (its name followed by ".cmd"), run once and deleted:
// forms and methods opened (the toolkit's command is not part of this program); answers what opened.
// The path is kept: an empty one runs the file of the last path given again.
std::vector<WindowSetEntry> RunCommandFile(const std::string& structurePath);

// Every table's descriptor saved under the server's semaphore "zzzzz_creform", then every design window
// saved and the structure's resources written.
void SaveAllTables(bool regenerateForms);
void SaveTableDescriptor(TbHandle descriptor);
// Every design window but the structure window closed (each saving first); the structure window in front.
void CloseAllDesignWindows();
// The structure head's version: 15 is usable; 9 or less refused silently, any other with a message.
bool CheckStructureVersion(TbHandle head);
// The structure's change counter, one more (created with 0 when absent).
void BumpStructureCounter();
int32_t StructureCounter();
// The current user changed: without design access the design loop ends at its next turn.
void CloseDesignWithoutAccess();
// The open editor of that method (or trigger, or form method), if any, closed after its save.
void CloseObjectEditors(int16_t codeNumber);
// The open editors of the object methods that a form's objects name (a group's members too), closed
// after their save.
void CloseContainedObjectEditors(const std::vector<StoredObject>& objects);
// The user environment's windows to the front.
void ShowUserProcess();
