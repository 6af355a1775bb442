// CompilerCommands: the design menu of the client (Design > Compile, Build Application...) and the
// compiler's error window.
// Compile binds the compiler when the database has none yet, runs a full compile in the compile task
// and waits for it while the other processes run; the errors and warnings then show in the error
// window, where a double click on a message (or Open) opens its method at the line.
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
// The error tree of the compiler's list as the window shows it: one item per method (its reference
// the method's number), under it one per message ("line: message", its reference the method's place
// in the tree times 65536 plus the message's place under it, both from 1).
bool FillCompilerErrorList(HierList* list);
void RunCompilerErrorWindow();
// The error window's dialog while it is open, null otherwise.
DialogContext* OpenCompilerErrorWindow();
