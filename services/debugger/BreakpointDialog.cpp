#include "services/debugger/BreakpointDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/porting/TbWindows.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/DebuggerState.h"
#include "services/debugger/TraceDescs.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/values/PStrings.h"

namespace {

ABreakpointDialog*& OpenDialog() { return CurrentDebuggerState().breakpointDialog; }


}  // namespace

ABreakpointDialog* OpenBreakpointDialog() { return OpenDialog(); }

void ABreakpointDialog::CreateViews() {
  unsigned char text[256];
  ToPString(fBreak->GetText(), text);
  AddStaticText(this, TbRect{10, 10, 28, 390}, true, text, nullptr);
  // The edit fields take their texts as C strings.
  const unsigned char empty[1] = {0};
  fCondition = new ATextEditView;
  fCondition->Init(this, TbRect{36, 90, 54, 390}, true, empty, nullptr, -1);
  fCondition->SetText(reinterpret_cast<const unsigned char*>(fBreak->GetConditionText().c_str()));
  fSkip = new ATextEditView;
  fSkip->Init(this, TbRect{62, 90, 80, 150}, true, empty, nullptr, -1);
  fSkip->SetText(reinterpret_cast<const unsigned char*>(std::to_string(fBreak->GetSkipCount()).c_str()));
  ToPString("Condition", text);
  AddStaticText(this, TbRect{36, 10, 54, 85}, true, text, nullptr);
  ToPString("Skip count", text);
  AddStaticText(this, TbRect{62, 10, 80, 85}, true, text, nullptr);
  struct Control {
    int32_t command;
    TbRect bounds;
    const char* title;
    int16_t (*add)(AWindowDesc*, const TbRect&, bool, const unsigned char*, const ItemAttributes*);
  };
  const Control kControls[] = {
      {kBreakDialogDisabled, {88, 10, 106, 150}, "Disabled", AddCheckBox},
      {kBreakDialogTemporary, {112, 10, 130, 150}, "Temporary", AddRadioButton},
      {kBreakDialogPersistent, {112, 160, 130, 390}, "Kept with the database", AddRadioButton},
      {kBreakDialogCancel, {140, 230, 160, 300}, "Cancel", AddPushButton},
      {kBreakDialogOK, {140, 310, 160, 390}, "OK", AddPushButton},
  };
  for (const Control& c : kControls) {
    ToPString(c.title, text);
    fItems[c.command] = c.add(this, c.bounds, true, text, nullptr);
    if (AView* view = GetItem(fItems[c.command])) view->SetCommand(c.command);
  }
  SetItemValue(fItems[kBreakDialogDisabled], fBreak->IsDisabled() ? 1 : 0);
  SetItemValue(fItems[kBreakDialogTemporary], fBreak->IsPersistent() ? 0 : 1);
  SetItemValue(fItems[kBreakDialogPersistent], fBreak->IsPersistent() ? 1 : 0);
  if (fNew) EnableWindowItem(this, fItems[kBreakDialogTemporary], false);
  SetFocus(fCondition);
}

TbPoint ABreakpointDialog::ItemPoint(int32_t command) const {
  TbRect r{};
  if (command == 10) r = fCondition->GetBounds();
  else if (command == 11) r = fSkip->GetBounds();
  else if (command >= kBreakDialogOK && command <= kBreakDialogPersistent) r = GetItemRect(fItems[command]);
  return TbPoint{.v = int16_t((r.top + r.bottom) / 2), .h = int16_t((r.left + r.right) / 2)};
}

bool ABreakpointDialog::DoCommand(int32_t command, intptr_t, intptr_t) {
  switch (command) {
    case kBreakDialogOK:
      Apply();
      fAccepted = true;
      SetDismissCode(kDismissClose);
      return true;
    case kBreakDialogCancel:
      SetDismissCode(kDismissClose);
      return true;
    case kBreakDialogTemporary:
    case kBreakDialogPersistent:
      SetItemValue(fItems[command == kBreakDialogTemporary ? kBreakDialogPersistent : kBreakDialogTemporary], 0);
      SetItemValue(fItems[command], 1);
      return true;
    default:
      return command == kBreakDialogDisabled;
  }
}

void ABreakpointDialog::Apply() {
  fBreak->SetCondition(fCondition->GetText());
  const long skip = std::strtol(fSkip->GetText().c_str(), nullptr, 10);
  fBreak->SetSkipCount(int16_t(std::clamp<long>(skip, 0, kMostSkipCount)));
  fBreak->SetDisabled(GetItemValue(fItems[kBreakDialogDisabled]) != 0);
  fBreak->SetPersistent(GetItemValue(fItems[kBreakDialogPersistent]) == 1);
}

bool ABreakManager::EditBreakpoint(int32_t serial, bool isNew) {
  ABreakDesc* breakpoint = FindBreakpoint(serial);
  if (!breakpoint) return false;
  TbPort* saved = TbGetPort();
  const unsigned char title[] = "\x0A" "Breakpoint";
  TbWindowPtr window = NewProcessWindow(TbRect{120, 120, 290, 520}, true, title, true, 0, kTbInFrontOfAll, true, 0);
  if (!window) return false;
  ABreakpointDialog dialog(breakpoint, isNew);
  dialog.Open(window);
  TbSetPort(&window->port);
  dialog.CreateViews();
  OpenDialog() = &dialog;
  RunWindowModal(&dialog);
  OpenDialog() = nullptr;
  if (TbIsWindow(window)) TbDisposeWindow(window);
  TbSetPort(saved);
  if (!dialog.Accepted()) return false;
  if (breakpoint->IsPersistent()) SetLineMarks(breakpoint->GetMethodID(), serial, breakpoint->GetLine());
  NotifyListeners();
  return true;
}
