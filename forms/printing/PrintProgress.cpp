#include "forms/printing/PrintProgress.h"

#include <algorithm>
#include <cstring>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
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
void DrawPrintProgress() {
  TbRect area{};
  if (S().pagePosition == S().progress.previousPosition || S().pagePosition < 0 || !PageArea(&area)) return;
  const TbRect printable = GetPrintableRect();
  const int32_t pageHeight = std::max(printable.bottom - printable.top, 1);
  TbWindowPtr window = GetDialogWindow(S().progress.dialog);
  if (!window) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbRect fill = area;
  fill.bottom = int16_t(std::min<int32_t>(area.top + int32_t(S().pagePosition) * (area.bottom - area.top) / pageHeight,
                                          area.bottom));
  if (fill.bottom == area.bottom - 1) fill.bottom = area.bottom;
  TbEraseRect(&area);
  TbRGBForeColor(&kFillColour);
  TbPaintRect(&fill);
  TbRGBForeColor(&kBlack);
  TbFrameRect(&area);
  TbSetPort(saved);
}

void HandlePrintProgressEvents() {
  DialogContext* dialog = S().progress.dialog;
  if (!dialog) return;
  if (S().pagePosition == -2) {
    S().pagePosition = 0;
    S().progress.previousPosition = -1;
  }
  DrawPrintProgress();
  S().progress.previousPosition = S().pagePosition;
  TbEventRecord event{};
  // Other processes run once the slice is over, and the screen's input reaches the queues then.
  YieldIfSliceOver();
  if (!WaitNextProcessEvent(kTbEveryEvent, &event, 0)) return;
  unsigned char name[64] = {0};
  bool done = false;
  if (DispatchDialogEvent(dialog, &event, name, &done, nullptr) && done && !NamedSo(name, "vPict") &&
      !NamedSo(name, "b4")) {
    S().abort = true;
    CancelPrinting();
  }
}

}  // namespace

void OpenPrintProgress() {
  if (++S().progress.nesting > 1 || S().progress.dialog) return;
  S().progress.previousPosition = -1;
  S().progress.dialog = OpenDialog(kProgressForm, kDialogMovableNoClose, 0, nullptr);
  // The job is the user's modal work while its dialog is up: its process takes the events.
  S().progress.savedFrontmost = FrontmostProcessNumber();
  if (S().progress.dialog) SetFrontmostProcessNumber(CurrentProcessNumber());
  PrintIdleProc();
}

void ClosePrintProgress() {
  if (S().progress.nesting > 0) --S().progress.nesting;
  if (S().progress.nesting > 0 || !S().progress.dialog) return;
  CloseDialog(S().progress.dialog, false);
  S().progress.dialog = nullptr;
  SetFrontmostProcessNumber(S().progress.savedFrontmost);
}

void PrintIdleProc() { HandlePrintProgressEvents(); }

DialogContext* PrintProgressDialog() { return S().progress.dialog; }
