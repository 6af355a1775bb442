// The form "Ask2" where a form can run; else a dialog of the porting layer built from an item list.
#include "toolbox/dialogs/RequestDialog.h"

#include <cstring>

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogItemList.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"

namespace {

constexpr int16_t kWidth = 380;
constexpr int16_t kHeight = 150;
constexpr int16_t kAcceptItem = 1;
constexpr int16_t kEntryItem = 4;
constexpr int16_t kExtraItem = 5;

// Items are numbered in the order put: accept 1, cancel 2, prompt 3, entry 4, extra 5. The
// constants above depend on it.
TbHandle ItemList(const unsigned char* prompt, const unsigned char* text, const unsigned char* accept,
                  const unsigned char* cancel, const unsigned char* extra) {
  // Room for the count and five items of 16 bytes and a full text each, 1362 bytes; the handle is
  // cut to the used size at the end.
  TbHandle items = TbNewHandleClear(2 + 5 * 16 + 5 * 256);
  if (!items) return nullptr;
  uint8_t* at = reinterpret_cast<uint8_t*>(*items);
  PutDialogBig16(at, extra ? 4 : 3);  // four items, five with the extra button
  PutDialogItem(at, kTbButtonItem, TbRect{115, 290, 135, 360}, accept);
  PutDialogItem(at, kTbButtonItem, TbRect{115, 205, 135, 275}, cancel);
  PutDialogItem(at, kTbStaticTextItem | kTbItemDisabled, TbRect{12, 20, 72, 360}, prompt);
  PutDialogItem(at, kTbEditTextItem, TbRect{80, 20, 100, 360}, text);
  // Put last, so the other four keep their numbers with or without it.
  if (extra) PutDialogItem(at, kTbButtonItem, TbRect{115, 20, 135, 120}, extra);
  TbSetHandleSize(items, int32_t(at - reinterpret_cast<uint8_t*>(*items)));
  return items;
}

bool IsExtraButton(const unsigned char* name) {
  static const unsigned char kExtra[] = "\x06" "bExtra";
  // Compares seven bytes, the length and the six letters; with the length included, a longer name
  // that begins with "bExtra" does not match.
  return name && std::memcmp(name, kExtra, sizeof kExtra - 1) == 0;
}

// Does the work of both public functions. The form is tried first through the callbacks in run,
// and the dialog from ItemList serves when no form answers. A null text is allowed: the entry then
// starts empty and nothing is read back.
bool RunRequest(const unsigned char* prompt, unsigned char* text, const unsigned char* acceptTitle,
                const unsigned char* cancelTitle, const unsigned char* extraTitle, bool* extraChosen) {
  static const unsigned char kEmpty[] = "";
  static const unsigned char kOk[] = "\x02OK";
  static const unsigned char kCancel[] = "\x06" "Cancel";
  // Cleared ahead of every return, so a cancelled or failed request never leaves an old true
  // behind.
  if (extraChosen) *extraChosen = false;
  if (!prompt) prompt = kEmpty;
  if (!AlertsAllowed()) {
    WriteMessageLine(prompt);
    return false;  // nobody can answer
  }
  SystemDialogRun run;
  run.fill = [prompt, text](DialogContext* c) {
    SetDialogVariableText(c, "Ent0", text ? text : kEmpty);
    SetDialogVariableText(c, "mess0", prompt);
  };
  // The extra title is set only when given, matching the choice of form below: "AskWithButton"
  // with the button, "Ask2" without.
  run.opened = [acceptTitle, cancelTitle, extraTitle](DialogContext* c) {
    SetSystemDialogButtonTitle(c, "bOK", acceptTitle);
    SetSystemDialogButtonTitle(c, "bCancel", cancelTitle);
    if (extraTitle) SetSystemDialogButtonTitle(c, "bExtra", extraTitle);
  };
  // Only the extra button is handled here; the flag is set before the accept is requested, so the
  // caller finds it when the form ends.
  run.object = [extraChosen](DialogContext* c, const unsigned char* name) {
    if (!IsExtraButton(name)) return;
    if (extraChosen) *extraChosen = true;
    AcceptDialogLater(c);  // an end between steps would be undone by the next one
  };
  run.read = [text](DialogContext* c) {
    if (text) GetDialogVariableText(c, "Ent0", text);
  };
  // An empty optional means that the form gave no answer; only then is the dialog below built.
  if (const std::optional<bool> answer = RunSystemDialog(extraTitle ? "AskWithButton" : "Ask2", run)) return *answer;
  TbHandle items = ItemList(prompt, text ? text : kEmpty, ButtonTitleOr(acceptTitle, kOk),
                            ButtonTitleOr(cancelTitle, kCancel), extraTitle);
  if (!items) return false;
  const TbRect bounds{60, 60, int16_t(60 + kHeight), int16_t(60 + kWidth)};
  TbDialogPtr dialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
  // Done before the null check, so the list is released also when no dialog could be made.
  TbDisposeHandle(items);
  if (!dialog) return false;
  int16_t hit = 0;
  // TbModalDialog returns at each hit, and a hit in the entry must not end the request. Any other
  // value does, including 0.
  do TbModalDialog(nullptr, &hit);
  while (hit == kEntryItem);  // typing into the field goes on
  // Read while the dialog still exists, and before the hit is judged, so text is overwritten after
  // a cancel too.
  if (text) TbGetDialogItemText(dialog, kEntryItem, text);
  TbDisposeDialog(dialog);
  // Counts as accepted, so the caller needs extraChosen to tell this button from the accept
  // button.
  if (hit == kExtraItem && extraTitle) {
    if (extraChosen) *extraChosen = true;
    return true;
  }
  return hit == kAcceptItem;
}

}  // namespace

// With a null extra title no third button is made, and the null flag pointer is never written.
bool ShowRequestDialog(const unsigned char* prompt, unsigned char* text, const unsigned char* acceptTitle,
                       const unsigned char* cancelTitle) {
  return RunRequest(prompt, text, acceptTitle, cancelTitle, nullptr, nullptr);
}

// extraChosen may be null; the extra button then looks like a plain accept.
bool ShowRequestDialogWithButton(const unsigned char* prompt, unsigned char* text, const unsigned char* acceptTitle,
                                 const unsigned char* cancelTitle, const unsigned char* extraTitle, bool* extraChosen) {
  return RunRequest(prompt, text, acceptTitle, cancelTitle, extraTitle, extraChosen);
}
