// The caret of the text being entered in a dialog blinks while the dialog waits: the request's entry
// field, focused when the form opens, is watched from the dialog's timer until its caret has been
// seen shown and then hidden. Run in a language process on the headless screen.
#include <gtest/gtest.h>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject_Control.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/text/CTxtWinHost.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/VFrameTextEdit.h"

namespace {

constexpr int32_t kWatchLimit = 240;  // timer events: several blinks, well inside the process's bound

CTxtWinHost* FocusedHost(DialogContext* context) {
  auto* form = context ? static_cast<VFormContext*>(context->form) : nullptr;
  auto* control = form ? dynamic_cast<VFormObject_Control*>(form->GetFocusObject()) : nullptr;
  VFrameTextEdit* edit = control ? control->GetEditor() : nullptr;
  return edit && edit->GetNativeEdit() ? edit->GetNativeEdit()->Host() : nullptr;
}

class BlinkWatch : public VDialQ9 {
 public:
  BlinkWatch() : VDialQ9(nullptr, "Ask2", true) {}
  bool AfterOpen() override {
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    if (CTxtWinHost* host = FocusedHost(GetContext())) {
      focused = true;
      if (host->IsCaretVisible()) shown = true;
      else if (shown) hidden = true;
    }
    if (hidden || ++fired > kWatchLimit) Accept();
  }
  bool focused = false, shown = false, hidden = false;
  int32_t fired = 0;
};

class DialogCaretTest : public DialogProcessFixture {};

TEST_F(DialogCaretTest, TheCaretOfTheEntryBeingTypedIntoBlinksWhileTheDialogWaits) {
  RunWithEvents([&] {
    BlinkWatch dialog;
    EXPECT_TRUE(dialog.Open(0, 1));
    EXPECT_TRUE(dialog.focused) << "the entry field holds the focus";
    EXPECT_TRUE(dialog.shown) << "its caret was shown";
    EXPECT_TRUE(dialog.hidden) << "and then hidden by the blink, within " << dialog.fired << " timer events";
  });
}

}  // namespace
