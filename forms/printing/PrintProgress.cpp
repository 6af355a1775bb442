#include "forms/printing/PrintProgress.h"

#include <algorithm>
#include <cstring>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "language/callback/CallBackState.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/WindowTraps.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

constexpr unsigned char kProgressForm[] = "\x0e" "Print_Progress";
constexpr const char* kPageArea = "variable1";
constexpr TbRGBColor kFillColour{0x3333, 0x6666, 0xCCCC};
constexpr TbRGBColor kBlack{0, 0, 0};
constexpr int16_t kAreasPerPoll = 16;

bool NamedSo(const unsigned char* name, const char* wanted) {
  return name[0] == std::strlen(wanted) && std::memcmp(name + 1, wanted, name[0]) == 0;
}

// The page area in the dialog window's coordinates; false when the form has none.
bool PageArea(TbRect* area) {
  DialogContext* dialog = S().progress.dialog;
  VFormObject* object = dialog && dialog->form ? dialog->form->FindFormObjectByVariable(kPageArea) : nullptr;
  if (!object) return false;
  const ObjectRect r = object->GetWindowRect();
  *area = TbRect{r.top, r.left, r.bottom, r.right};
  return true;
}

// The fill reaches down the area as the page position goes down the printable page, in the ratio
// of the area's height to the page's.
// A job calls this once a record: a fill that grew paints only the rows it gained, inside the frame,
// at most once a tick (the screen shows no more); one that moved by no pixel draws nothing.
void DrawPrintProgress() {
  TbRect area{};
  if (S().pagePosition == S().progress.previousPosition || S().pagePosition < 0) return;
  // Within the tick of the last drawing nothing is drawn: the area is not even looked up.
  const int16_t drawn = S().progress.drawnFillBottom;
  const uint32_t now = TbTickCount();
  if ((drawn >= 0 && now == S().progress.drawnTick) || !PageArea(&area)) return;
  const TbRect printable = GetPrintableRect();
  const int32_t pageHeight = std::max(printable.bottom - printable.top, 1);
  TbWindowPtr window = GetDialogWindow(S().progress.dialog);
  if (!window) return;
  TbRect fill = area;
  fill.bottom = int16_t(std::min<int32_t>(area.top + int32_t(S().pagePosition) * (area.bottom - area.top) / pageHeight,
                                          area.bottom));
  if (fill.bottom == area.bottom - 1) fill.bottom = area.bottom;
  if (fill.bottom == drawn) return;
  S().progress.drawnFillBottom = fill.bottom;
  S().progress.drawnTick = now;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbRGBForeColor(&kFillColour);
  if (drawn >= area.top && fill.bottom > drawn) {
    TbRect gained{std::max<int16_t>(drawn, int16_t(area.top + 1)), int16_t(area.left + 1),
                  std::min<int16_t>(fill.bottom, int16_t(area.bottom - 1)), int16_t(area.right - 1)};
    if (gained.bottom > gained.top && gained.right > gained.left) TbPaintRect(&gained);
  } else if (drawn >= area.top) {
    // A new page: only the rows the fill gave back turn white again, inside the frame.
    TbRect lost{std::max<int16_t>(fill.bottom, int16_t(area.top + 1)), int16_t(area.left + 1),
                std::min<int16_t>(drawn, int16_t(area.bottom - 1)), int16_t(area.right - 1)};
    if (lost.bottom > lost.top && lost.right > lost.left) TbEraseRect(&lost);
  } else {
    TbEraseRect(&area);
    TbPaintRect(&fill);
    TbRGBForeColor(&kBlack);
    TbFrameRect(&area);
  }
  TbRGBForeColor(&kBlack);
  TbSetPort(saved);
}

PrintHookProc InstalledPrintHook() { return reinterpret_cast<PrintHookProc>(TheCallBackState().formPrintingRoutine); }

// Calls the hook with its resource file and its window's port current; false when it asks the job
// to stop.
bool CallPrintHook(int16_t code, const TbEventRecord* event = nullptr) {
  PrintHookProc hook = InstalledPrintHook();
  if (!hook) return true;
  PrintHookBlock block;
  block.code = code;
  if (event) block.event = *event;
  PrintProgressState& progress = S().progress;
  const int16_t savedFile = TbCurResFile();
  TbPort* savedPort = TbGetPort();
  TbUseResFile(TheCallBackState().formPrintingValue);
  if (progress.hookWindow && TbIsWindow(progress.hookWindow)) TbSetPort(&progress.hookWindow->port);
  const unsigned char empty[1] = {0};
  hook(&block, &progress.hookWindow, empty, &ProgramPrintRecord(), int16_t(S().pageNumber + 1), S().pagePosition, 0, 0,
       &progress.hookPrivate);
  TbSetPort(savedPort);
  TbUseResFile(savedFile);
  return !((code == kPrintHookUpdate || code == kPrintHookWindowEvent) && block.code == 0);
}

void StopForTheUser() {
  S().abort = true;
  CancelPrinting();
}

// The hook is told of the progress, and of each event that belongs to its window.
void HandlePrintHookEvents() {
  if (!CallPrintHook(kPrintHookUpdate)) return StopForTheUser();
  YieldIfSliceOver();
  TbEventRecord event{};
  if (!S().progress.hookWindow || !WaitNextProcessEvent(kTbEveryEvent, &event, 0)) return;
  TbWindowPtr window = nullptr;
  if (event.what == kTbUpdateEvt || event.what == kTbActivateEvt) window = TbWindowFromMessage(event.message);
  else if (event.what == kTbMouseDown) TbFindWindow(event.where, &window);
  else window = TbFrontWindow();
  if (window == S().progress.hookWindow && !CallPrintHook(kPrintHookWindowEvent, &event)) StopForTheUser();
}

void HandlePrintProgressEvents() {
  if (S().progress.hooked) return HandlePrintHookEvents();
  DialogContext* dialog = S().progress.dialog;
  if (!dialog) return;
  // A new page starts the fill again from the top: the rows it gives back turn white at the next
  // drawing, inside the frame the dialog keeps, without drawing the whole miniature anew.
  if (S().pagePosition == -2) {
    S().pagePosition = 0;
    S().progress.previousPosition = -1;
  }
  DrawPrintProgress();
  S().progress.previousPosition = S().pagePosition;
  TbEventRecord event{};
  // Other processes run once the slice is over, and the screen's input reaches the queues then.
  YieldIfSliceOver();
  // A job calls this for every area it prints, each a few microseconds: looking at the events (which
  // lets the other processes run) once a tick or every few areas keeps Cancel and the screen as quick,
  // at a fraction of the cost.
  const uint32_t now = TbTickCount();
  if (S().progress.polled && now == S().progress.polledTick && ++S().progress.unpolledCalls < kAreasPerPoll) return;
  S().progress.polled = true;
  S().progress.polledTick = now;
  S().progress.unpolledCalls = 0;
  if (!WaitNextProcessEvent(kTbEveryEvent, &event, 0)) return;
  unsigned char name[64] = {0};
  bool done = false;
  // The dialog's own drawing covers the fill: it is drawn again at the next call.
  if (event.what == kTbUpdateEvt) S().progress.drawnFillBottom = -1;
  if (DispatchDialogEvent(dialog, &event, name, &done, nullptr) && done && !NamedSo(name, "vPict") &&
      !NamedSo(name, "b4")) {
    StopForTheUser();
  }
}

}  // namespace

void OpenPrintProgress() {
  if (++S().progress.nesting > 1 || S().progress.dialog || S().progress.hooked) return;
  if (InstalledPrintHook()) {
    // The hook stays as it is while the job runs (the call-back refuses another meanwhile); the
    // job's process takes the events, as with the dialog, so that the hook's window gets its own.
    S().progress.hooked = true;
    TheCallBackState().printingForm = true;
    S().progress.savedFrontmost = FrontmostProcessNumber();
    SetFrontmostProcessNumber(CurrentProcessNumber());
    CallPrintHook(kPrintHookOpen);
    return;
  }
  S().progress.previousPosition = -1;
  S().progress.drawnFillBottom = -1;
  S().progress.polled = false;
  S().progress.dialog = OpenDialog(kProgressForm, kDialogMovableNoClose, 0, nullptr);
  // The job is the user's modal work while its dialog is up: its process takes the events.
  S().progress.savedFrontmost = FrontmostProcessNumber();
  if (S().progress.dialog) SetFrontmostProcessNumber(CurrentProcessNumber());
  PrintIdleProc();
}

void ClosePrintProgress() {
  if (S().progress.nesting > 0) --S().progress.nesting;
  if (S().progress.nesting > 0) return;
  if (S().progress.hooked) {
    CallPrintHook(kPrintHookClose);
    S().progress.hooked = false;
    TheCallBackState().printingForm = false;
    SetFrontmostProcessNumber(S().progress.savedFrontmost);
    return;
  }
  if (!S().progress.dialog) return;
  CloseDialog(S().progress.dialog, false);
  S().progress.dialog = nullptr;
  SetFrontmostProcessNumber(S().progress.savedFrontmost);
}

void PrintIdleProc() { HandlePrintProgressEvents(); }

DialogContext* PrintProgressDialog() { return S().progress.dialog; }
