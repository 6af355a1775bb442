// ExecuteMethodDialog: the "ExecProc" dialog of File > Execute Method: the project methods the user
// may see, sorted by name, in a list; the one chosen runs in the process that chose it.
#pragma once

#include <cstdint>

struct DialogContext;
struct HierList;

// Runs the dialog in the calling process until it closes, then the method chosen, if any.
void RunExecuteMethodDialog();
// Every method not hidden, sorted by name, each item's reference its method number.
bool FillMethodList(HierList* list);
// Runs the method in the running process, once the user is found in its access group; error -9991
// said in an alert otherwise. Nothing for 0.
void ExecuteMethod(int16_t methodNumber);

// The dialog open now, for the tests that drive it; null when none.
DialogContext* OpenExecuteMethodDialog();
