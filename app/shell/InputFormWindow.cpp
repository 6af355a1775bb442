// InputFormWindow: the form is loaded in the process that shows it, so that its objects' methods
// would run in a language process, as a method's would. The window is placed at the top left of the
// frame's document area (screen coordinates: the client area's origin plus the area's offset).
#include "app/shell/InputFormWindow.h"

#include <chrono>
#include <memory>

#include "design/formeditor/TableForms.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/callback/VTask.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/TaskWindowEvents.h"

namespace {

constexpr uint32_t kSlice = 4;
constexpr uint32_t kStack = 512 * 1024;
constexpr uint32_t kSleepTicks = 6;
constexpr int32_t kDefaultLeft = 40, kDefaultTop = 60;
constexpr std::chrono::seconds kCloseWait{5};

struct InputFormState {
  int16_t process = 0;
  int16_t table = 0;
  std::string name;
  int32_t x = 0, y = 0;
  bool closeAsked = false;
};
InputFormState gInput;

// A system object made now knows the frame, which opened after the program's own was made.
void WindowPlace(int32_t* x, int32_t* y) {
  *x = kDefaultLeft;
  *y = kDefaultTop;
  VSystem system;
  TbRect client{}, area{};
  system.GetMainClientBounds(&client);
  if (client.right <= client.left) return;
  system.GetDocumentArea(ToolbarMargins{}, &area);
  *x = client.left + area.left;
  *y = client.top + area.top;
}

void RunInputForm() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  VFormContext context;
  int16_t error = 0;
  if (!context.LoadFormObjects(gInput.table, gInput.name, &error)) return;
  VTask task(nullptr, 0, CurrentProcessNumber());  // the task of this process, which owns the window
  auto window = std::make_unique<VFormWindow>(&task, &context, gInput.x, gInput.y, gInput.name.c_str());
  context.OpenForm();
  TbEventRecord event{};
  while (!gInput.closeAsked && !ApplicationQuitRequested()) {
    if (!WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks)) continue;
    if (event.what == kTbUpdateEvt && TbWindowFromMessage(event.message) == window->GetMacWindow()) {
      PaintWindowUpdate(window.get());
    } else {
      DeliverTaskEvent(&task, event);
    }
  }
  context.CloseForm();
  window.reset();
}

}  // namespace

bool OpenInputFormWindow(int16_t table, InputFormShown* shown, std::string* failure) {
  const std::vector<TableFormEntry> forms = TableForms(table);
  if (forms.empty()) {
    *failure = "table " + std::to_string(table) + " has no form";
    return false;
  }
  gInput = InputFormState{};
  gInput.table = table;
  gInput.name = forms.front().name;
  WindowPlace(&gInput.x, &gInput.y);
  static const unsigned char kName[] = "\x0A" "Input form";
  gInput.process = NewLanguageProcess(RunInputForm, kSlice, kStack, kName);
  if (gInput.process <= 0) {
    *failure = "the process of the form cannot be made";
    return false;
  }
  *shown = InputFormShown{gInput.name, gInput.x, gInput.y};
  return true;
}

bool InputFormWindowOpen() { return gInput.process > 0 && ProcessIsAlive(gInput.process); }

// The process may be asleep between its events: the passes wait with it, up to a bound in time.
void CloseInputFormWindow() {
  gInput.closeAsked = true;
  const auto limit = std::chrono::steady_clock::now() + kCloseWait;
  while (InputFormWindowOpen() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
}
