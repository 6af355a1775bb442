// CompilerCommands: the design menu of the client (Design > Compile, the compiler's window, Build
// Application...) and the switch between compiled and interpreted running. Compile binds the
// compiler when the database has none yet, runs a full compile in the compile task and waits for it
// while the other processes run; the errors and warnings then show in the compiler's window, where a
// double click on a message opens its method at the line, and a clean result in the compiler's
// message window.
#pragma once

#include <cstdint>
#include <string>

struct DialogContext;
struct HierList;

constexpr int16_t kDesignMenuId = 1600;
constexpr int16_t kDesignCompileItem = 1;
constexpr int16_t kDesignRunModeItem = 2;
constexpr int16_t kDesignStructureItem = 3;
constexpr int16_t kDesignDeclarationsItem = 4;
constexpr int16_t kDesignWebServicesWizardItem = 5;
constexpr int16_t kDesignCompilerWindowItem = 7;
constexpr int16_t kDesignGlobalSearchItem = 8;
constexpr int16_t kDesignExplorerItem = 9;
constexpr int16_t kDesignBuildApplicationItem = 10;

// After the database opened: its compiled code loaded when its structure asks to run compiled.
// Answers why the package could not be linked (the database then runs interpreted), empty otherwise.
std::string StartCompiledCodeIfAsked();
// The design menu is shown to the Designer while the structure has menu bars.
bool DesignMenuShown();
// A choice of the design menu; true when it was one.
bool DoDesignMenuChoice(int16_t item);
// The run-mode item: the start choice turned over (from the database's next opening) and the item's
// text set to the switch it now offers.
void SwitchRunMode();
// The compiler methods written from the inferred types: true when the request succeeded.
bool RunDeclarationsCommand();
// Design > Compile: true when the compile succeeded.
bool RunCompileCommand();
// The design menu's compiler item: the compiler's window, when the compiler library is bound.
void OpenCompilerWindowCommand();
// The compiler's process message in the design process: 1 opens the compiler window (also the
// toolbar's compile button), a result of a compile or a syntax check is shown in the message window;
// other values are ignored.
void CompilerProcessMessage(uint16_t value);

// The items that switch between compiled and interpreted running (the design menu's second item):
// their text for the way the database runs now, enabled or not; disabled with the menu's compiler
// item named as the compiler texts name it until a compile or the opening allows the switch.
void SetModeSwitchItemsText(bool runningCompiled);
void EnableModeSwitchItems(bool enabled);
void DisableModeSwitchItems();
bool IsModeSwitchAvailable();
// The items set for the opening or the compile that just ended.
void UpdateModeSwitchItems();
