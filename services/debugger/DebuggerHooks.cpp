#include "services/debugger/DebuggerHooks.h"

#include <climits>
#include <vector>

#include "design/methods/MethodEditorState.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/MemoryShortage.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/ProcessEndServices.h"
#include "language/commands/DispatcherServices.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/ADebugWindow.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebugRequests.h"
#include "toolbox/system/DebuggerServices.h"

namespace {

// A breakpoint's serial as the method editor's 16-bit mark; 0 for none or one out of its range.
uint16_t EditorMark(int32_t serial) { return uint16_t(serial > 0 && serial <= 0xFFFF ? serial : 0); }

}  // namespace

void InstallDebuggerHooks() {
  InstallHook<DebuggerServices>(DebugRequestServices());
  InstallHook<MethodDebuggerServices>(DebuggerMethodServices());
  // The commands that put up a window of their own, and the one that ends the trace, take the
  // window left up after a stop from the screen.
  DispatcherServices dispatcher = Installed<DispatcherServices>();
  dispatcher.closePendingDebugWindow = HideDebugWindow;
  InstallHook<DispatcherServices>(dispatcher);
  ProcessEndServices ends = Installed<ProcessEndServices>();
  ends.releaseDebuggerWindow = DebugProcessEnded;
  InstallHook<ProcessEndServices>(ends);
  // Each shortage is counted for the runtime explorer; the debugger frees nothing.
  MemoryShortageServices shortage = Installed<MemoryShortageServices>();
  shortage.debuggerCaches = [] { return TheBreakManager().CountMemoryShortage(); };
  InstallHook<MemoryShortageServices>(shortage);
  // The method editor's gutter sets and shows the break manager's breakpoints.
  MethodEditorShellServices editor = Installed<MethodEditorShellServices>();
  editor.methodBreakpoints = [](int16_t method, std::vector<uint16_t>* marks) {
    std::vector<int32_t> serials;
    TheBreakManager().FillLineBreakpoints(method, &serials);
    marks->clear();
    for (int32_t serial : serials) marks->push_back(EditorMark(serial));
  };
  editor.setBreakpoint = [](int16_t method, int32_t line) -> uint16_t {
    if (line < 1 || line > INT16_MAX) return 0;
    const AProcDesc code(method, true);
    return EditorMark(TheBreakManager().AddBreakpoint(code, int16_t(line), true));
  };
  editor.removeMark = [](uint16_t mark) { TheBreakManager().RemoveBreakpoint(mark); };
  editor.registerBreakListener = [](VMsgHandler* handler) { TheBreakManager().AddListener(handler); };
  editor.unregisterBreakListener = [](VMsgHandler* handler) { TheBreakManager().RemoveListener(handler); };
  editor.editMarkProperties = [](uint16_t mark, bool isNew) { return TheBreakManager().EditBreakpoint(mark, isNew); };
  InstallHook<MethodEditorShellServices>(editor);
}
