// ExecuteMethodDialog: the "ExecProc" dialog of File > Execute Method: the project methods the user
// may see, sorted by name, in a list; the one chosen runs in the process that chose it.
#pragma once

#include <cstdint>
#include <string>

struct DialogContext;
struct HierList;

// Runs the dialog in the calling process until it closes, then the method chosen, if any.
void RunExecuteMethodDialog();
// Every method not hidden, sorted by name, each item's reference its method number.
bool FillMethodList(HierList* list);
// Where the dialog runs a method: in the running process or a new one, on the server, or for the
// clients registered under a name.
struct MethodPlace {
  bool debug = false;       // traced from its first line
  bool newProcess = false;
  bool onServer = false;
  int32_t client = 0;       // 1 or more: a registered client
  std::string clientName;   // Mac Roman
};
// Runs the method where asked, once the user is found in its access group; error -9991 said in an
// alert otherwise. Nothing for 0.
void ExecuteMethod(int16_t methodNumber, const MethodPlace& place = {});
// The design process's run of the project method at the position (from 1) of the method list, as the
// process message asks: 'EXND' in the receiving process, 'EXEM' there with the debugger (position 0:
// the Execute Method dialog instead), 'EXEN' in a new process, 'EXDN' in a new process with the
// debugger. False for another message.
bool RunMethodMessage(uint32_t message, uint16_t position);
// A run the method editor asks for, posted to the design process; without one it runs in a process
// of its own.
void PostRunToDesignProcess(uint32_t message, int16_t position);
// The start routine of a process made to run one method (the one pending when it was made).
void RunMethodProcessMain();

// The dialog open now, for the tests that drive it; null when none.
DialogContext* OpenExecuteMethodDialog();
