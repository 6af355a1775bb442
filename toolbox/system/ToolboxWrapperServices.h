// ToolboxWrapperServices: what the toolbox wrappers of the older code (colours, menus, windows and
// the confirmation) ask of the folders above the system: the looks' colours and relief, whether
// the current process prints to the printer's port, the confirmation dialog, the shell's window
// titles, menu bars and table names, and the plug-in areas. Each owner installs its part at
// start-up over what is installed.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

class VObject;

struct ToolboxWrapperServices {
  bool (*lookDrawsRelief)();
  // Negative values are look colour codes resolved by the handler (the default one when null),
  // others colour longs.
  void (*setLookColors)(int32_t foreground, int32_t background, VObject* lookHandler, int32_t value);
  void (*setLookColorsForKind)(int32_t foreground, int32_t background, int32_t kind, int32_t value1,
                               int32_t value2);
  bool (*isPrintingToPrinterPort)();
  // Runs the confirmation with the message (length-prefixed, Mac Roman); true when accepted.
  bool (*confirm)(const unsigned char* message);
  void (*setWindowTitle)(TbWindowPtr window, const unsigned char* title);
  // Menu number in the high word, item in the low word; 0 for none.
  int32_t (*selectMenuFromEvent)(const TbEventRecord* event);
  // Installs the runtime menu bar of that number and redraws the menu bar; false when none has it.
  bool (*installRuntimeMenuBar)(int16_t number);
  // The name of the table of that number (32-byte names); false when there is none.
  bool (*tableName)(int16_t table, unsigned char* name);
  // To every plug-in area; the event's first word is its code.
  void (*sendAreaEvent)(const TbEventRecord* event);
};

// Without the folders above: no relief; colour longs set directly and look codes ignored; no
// printing; no confirmation (never accepted); titles set by the porting layer; the porting layer's
// classic bar for a press in the menu band; no menu bars of the structure, tables
// or plug-in areas.
template <>
const ToolboxWrapperServices ServiceHook<ToolboxWrapperServices>::kStandard;
