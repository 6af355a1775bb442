#include "app/dataentry/RecordEntryWindow.h"

#include <algorithm>
#include <string>

#include "app/dataentry/BrowserEntryServices.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr uint32_t kSleepTicks = 5;
constexpr uint8_t kEscape = 27;
constexpr int16_t kWindowLeft = 60;
constexpr int16_t kWindowTop = 60;

// Another window's update is answered by its own handler, or it would come back at every wait.
void UpdateOtherWindow(TbWindowPtr window) {
  WindowEntry entry{};
  BeginWindowUpdate(window);
  if (GetWindowEntry(window, &entry) && entry.updateHandler) entry.updateHandler(window, entry.updateData);
  EndWindowUpdate(window);
}

void Dispatch(RecordEntryContext& context, VFormWindow& formWindow, TbEventRecord& event) {
  TbWindowPtr window = formWindow.GetMacWindow();
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      if (under != window) return;
      if (part == kTbInGoAway) {
        context.EndWith(kEntryActionCancel);
      } else if (part == kTbInContent) {
        VClic clic(event, window);
        clic.CountClicks();
        formWindow.HandleClick(clic);
      }
      return;
    }
    case kTbMouseUp: {
      VClic clic(event, window);
      formWindow.HandleClick(clic);
      return;
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      if (event.what == kTbKeyDown && uint8_t(event.message & 0xFF) == kEscape &&
          PressButtonWithAction(context, kActionCancel))
        return;
      VKeySwitch key(event, 0);
      formWindow.HandleKey(key);
      return;
    }
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event.message) == window) {
        PaintWindowUpdate(&formWindow);
      } else {
        UpdateOtherWindow(TbWindowFromMessage(event.message));
      }
      return;
    default: return;
  }
}

}  // namespace

void TellEntryNotice(const std::string& notice) {
  if (notice.empty() || !AlertsAllowed()) return;
  unsigned char text[256];
  text[0] = uint8_t(std::min<size_t>(notice.size(), 255));
  std::copy_n(notice.begin(), text[0], text + 1);
  ShowAttentionAlert(text);
}

bool EnterRecordWithForm(std::unique_ptr<FormRecord> form, int16_t table, int32_t record, bool modifiable) {
  if (!form) return false;
  RecordEntryContext context(table, record, modifiable);
  context.SetForm(std::move(form), table);
  if (Installed<BrowserEntryServices>().servesBrowser()) {
    // A browser's entry has no window: its page is the form, its posts the entry's events.
    if (!context.Open()) return false;
    return Installed<BrowserEntryServices>().enterInBrowser(context);
  }
  context.ShowNavigator();
  if (!context.Open()) return false;
  int16_t width = 0, height = 0;
  context.GetFormSize(&width, &height);
  const TbRect bounds{kWindowTop, kWindowLeft, int16_t(kWindowTop + std::max<int16_t>(height, 1)),
                      int16_t(kWindowLeft + std::max<int16_t>(width, 1))};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
  if (!window) return false;
  bool accepted = false;
  {
    VFormWindow formWindow(window, &context);
    PaintWindowUpdate(&formWindow);
    TellEntryNotice(context.Notice());  // the record-in-use text of a record opened read-only
    for (;;) {
      if (ProcessBeingStopped()) {
        context.EndWith(kEntryActionCancel);
        FinishEntryStep(context);
        break;
      }
      TbEventRecord event{};
      if (WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks) && !RouteEventToDialog(&event)) {
        const std::string before = context.Notice();
        Dispatch(context, formWindow, event);
        // A value refused as the area was left says why at once.
        if (!context.Done() && context.Notice() != before) TellEntryNotice(context.Notice());
      }
      if (!context.Done()) continue;
      const bool cancelled = context.Cancelled();
      if (FinishEntryStep(context)) {
        accepted = !cancelled;
        break;
      }
      // The entry goes on: a refused save says why, a move shows the other record.
      TellEntryNotice(context.Notice());
      PaintWindowUpdate(&formWindow);
    }
  }
  TbDisposeWindow(window);
  return accepted;
}

int16_t EnterRecordWithInputForm(int16_t table, int32_t record, bool modifiable) {
  const std::vector<TableFormEntry> forms = TableForms(table);
  if (forms.empty()) return -1;
  std::unique_ptr<FormRecord> form;
  if (LoadTableForm(table, forms.front().name, &form) != 0 || !form) return -1;
  return EnterRecordWithForm(std::move(form), table, record, modifiable) ? 1 : 0;
}
