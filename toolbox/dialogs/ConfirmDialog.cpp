// ConfirmDialog: the form "daccord" where a form can run. Else the dialog is built from a classic item list made here (OK, Cancel, the message)
// and centred on the owner, or placed near the top of the screen without one. Where alerts are not
// allowed the question is written as a line and declined.
#include "toolbox/dialogs/ConfirmDialog.h"

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogItemList.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"

namespace {

constexpr int16_t kWidth = 360;
constexpr int16_t kHeight = 130;
constexpr int16_t kOkItem = 1;

TbHandle ItemList(const unsigned char* message, const unsigned char* kOk, const unsigned char* kCancel) {
  TbHandle items = TbNewHandleClear(2 + 3 * 16 + 3 * 256);
  if (!items) return nullptr;
  uint8_t* at = reinterpret_cast<uint8_t*>(*items);
  PutDialogBig16(at, 2);  // three items
  PutDialogItem(at, kTbButtonItem, TbRect{95, 270, 115, 340}, kOk);
  PutDialogItem(at, kTbButtonItem, TbRect{95, 185, 115, 255}, kCancel);
  PutDialogItem(at, kTbStaticTextItem | kTbItemDisabled, TbRect{15, 20, 85, 340}, message);
  TbSetHandleSize(items, int32_t(at - reinterpret_cast<uint8_t*>(*items)));
  return items;
}

}  // namespace

bool ShowConfirmDialog(TbWindowPtr owner, const unsigned char* message) {
  return ShowConfirmDialog(owner, message, nullptr, nullptr);
}

bool ShowConfirmDialog(TbWindowPtr owner, const unsigned char* message, const unsigned char* acceptTitle,
                       const unsigned char* cancelTitle) {
  static const unsigned char kEmpty[] = "";
  static const unsigned char kOk[] = "\x02OK";
  static const unsigned char kCancel[] = "\x06" "Cancel";
  if (!AlertsAllowed()) {
    WriteMessageLine(message);
    return false;  // nobody can accept
  }
  SystemDialogRun run;
  run.fill = [message](DialogContext* c) { SetDialogVariableText(c, "mess0", message ? message : kEmpty); };
  run.opened = [acceptTitle, cancelTitle](DialogContext* c) {
    SetSystemDialogButtonTitle(c, "bOK", acceptTitle);
    SetSystemDialogButtonTitle(c, "bCancel", cancelTitle);
  };
  if (const std::optional<bool> answer = RunSystemDialog("daccord", run)) return *answer;
  TbHandle items = ItemList(message ? message : kEmpty, ButtonTitleOr(acceptTitle, kOk), ButtonTitleOr(cancelTitle, kCancel));
  if (!items) return false;
  TbRect bounds{60, 60, int16_t(60 + kHeight), int16_t(60 + kWidth)};
  if (owner) {
    const TbRect& frame = owner->port.portRect;
    TbPoint corner{frame.top, frame.left};
    TbPortLocalToGlobal(&owner->port, &corner);
    const int16_t top = int16_t(corner.v + (frame.bottom - frame.top - kHeight) / 2);
    const int16_t left = int16_t(corner.h + (frame.right - frame.left - kWidth) / 2);
    bounds = TbRect{top, left, int16_t(top + kHeight), int16_t(left + kWidth)};
  }
  TbDialogPtr dialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
  TbDisposeHandle(items);
  if (!dialog) return false;
  int16_t hit = 0;  // the message is disabled: only the buttons end the dialog
  TbModalDialog(nullptr, &hit);
  TbDisposeDialog(dialog);
  return hit == kOkItem;
}
