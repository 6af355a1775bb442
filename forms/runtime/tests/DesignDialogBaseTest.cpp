// The design dialogs' base over a form of the program's resources, in a language process: run modally,
// its hooks come in order, each activated object reaches HandleObject by name, a HandleObject that clears
// "ended" keeps the dialog open, and a cancel answers 0 whatever HandleObject answered; run modelessly,
// the dialog takes its window's events, its keys too, from the dialog chain and goes away with its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/ADialQ9.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/ProcessEventCalls.h"

namespace {

// Writes each hook call into a log that the test owns. The log must outlive the dialog, since even
// the destructor writes to it; that last entry is how the tests learn that a dialog has been
// deleted.
class Recording : public ADialQ9 {
 public:
  explicit Recording(std::vector<std::string>* log, int keepOpen = 0) : ADialQ9("daccord"), fLog(log), fKeep(keepOpen) {}
  ~Recording() override { fLog->push_back("deleted"); }
  void BeforeOpen() override { fLog->push_back("before"); }
  void AfterOpen() override { fLog->push_back("after"); }
  void AfterClose(bool cancelled) override { fLog->push_back(cancelled ? "end cancelled" : "end"); }
  int32_t HandleObject(int16_t, const unsigned char* name, bool, bool* ended) override {
    // The name carries its length in its first byte, with the characters after it. The suffix
    // appears only while IsEventObject recognises "bOK": the modal test expects it, the modeless
    // key test expects the plain name.
    fLog->push_back("object " + std::string(reinterpret_cast<const char*>(name + 1), name[0]) +
                    (IsEventObject("bOK") ? " (bOK)" : ""));
    // An object that would not end the dialog leaves the count alone. With a count of 1, the first
    // accept is held back and the second goes through.
    if (*ended && fKeep > 0) {
      --fKeep;
      *ended = false;
    }
    // Any answer other than 0 would do, as it has to differ from what a cancel gives.
    return 7;
  }

 private:
  std::vector<std::string>* fLog;
  int fKeep;
};

class DesignDialogBase : public DialogProcessFixture {};

TEST_F(DesignDialogBase, ModalRunsGoThroughTheHooksInOrder) {
  RunWithEvents([&] {
    std::vector<std::string> log;
    // The key is queued before DoModal because that call does not return until the dialog has
    // ended.
    TbPostEvent(kTbKeyDown, '\r');
    {
      // The inner block destroys the dialog before the log is compared, which puts "deleted" into
      // the expected list.
      Recording dialog(&log);
      EXPECT_EQ(dialog.DoModal(), 7) << "accepted: HandleObject's answer";
      EXPECT_FALSE(dialog.IsEventObject("bOK")) << "outside the run";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after", "object bOK (bOK)", "end", "deleted"}))
        << "Return accepts by the default button";
    log.clear();
    TbPostEvent(kTbKeyDown, 0x1B);
    {
      Recording dialog(&log);
      EXPECT_EQ(dialog.DoModal(), 0) << "a cancel answers 0";
    }
    // Guards the index of the last entry but one; only the final two entries matter for a cancel.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "deleted");
    EXPECT_EQ(log[log.size() - 2], "end cancelled");
    log.clear();
    TbPostEvent(kTbKeyDown, '\r');
    TbPostEvent(kTbKeyDown, '\r');
    {
      Recording dialog(&log, 1);
      EXPECT_EQ(dialog.DoModal(), 7);
    }
    int ends = 0;
    // Whole entries are compared, so "end cancelled" would not count. The expected 2 means that
    // AfterClose is also called for the accept that was held back.
    for (const std::string& l : log) ends += l == "end";
    EXPECT_EQ(ends, 2) << "kept open once, then ended by the second Return";
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

TEST_F(DesignDialogBase, AModelessDialogTakesItsEventsAndGoesWithItsForm) {
  RunWithEvents([&] {
    std::vector<std::string> log;
    // Allocated on the heap because the dialog is deleted along with its form once it is accepted;
    // the test must neither delete it nor use the pointer after that.
    auto* dialog = new Recording(&log);
    ASSERT_TRUE(dialog->OpenModeless("daccord"));
    ASSERT_NE(TbGetWindowList(), nullptr);
    EXPECT_EQ(FindDialogByWindow(TbGetWindowList()), dialog->GetContext()) << "registered with the chain";
    PostDialogClick(dialog->GetContext(), 106, 310);  // the OK button
    TbEventRecord event{};
    // Events are taken and routed by hand, as no modal loop runs here. The loop stops at the
    // "deleted" entry, and 200 rounds bound the wait if it never comes.
    for (int i = 0; i < 200 && (log.empty() || log.back() != "deleted"); ++i)
      if (WaitNextProcessEvent(kTbEveryEvent, &event, 1)) RouteEventToDialog(&event);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "deleted") << "the accepted form took its dialog with it";
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

TEST_F(DesignDialogBase, ADialogsWindowDescriptionIsItsWindow) {
  RunWithEvents([&] {
    std::vector<std::string> log;
    auto* dialog = new Recording(&log);
    ASSERT_TRUE(dialog->OpenModeless("daccord"));
    {
      // The description lives in a block of its own so that the check after it can show that its
      // end does not dispose of the window.
      ADialWindowDesc description(dialog->GetContext());
      EXPECT_NE(description.GetWindowRecord(), nullptr);
      EXPECT_EQ(description.GetWindowRecord(), GetDialogWindow(dialog->GetContext()));
    }
    EXPECT_TRUE(TbIsWindow(GetDialogWindow(dialog->GetContext()))) << "the window stays the dialog's";
    // No event ended this dialog, so the test has to delete it itself.
    delete dialog;
    EXPECT_EQ(ADialWindowDesc(nullptr).GetWindowRecord(), nullptr);
  });
}

TEST_F(DesignDialogBase, AModelessDialogTakesItsKeys) {
  struct Case {
    uint8_t key;
    const char* object;  // the one the key activates
  };
  for (const Case c : {Case{'\r', "object bOK"}, Case{0x1B, "object bCancel"}}) {
    // Each key gets a process, a log and a dialog of its own, since the first dialog is gone once
    // its key is handled.
    RunWithEvents([&] {
      std::vector<std::string> log;
      auto* dialog = new Recording(&log);
      ASSERT_TRUE(dialog->OpenModeless("daccord"));
      TbPostEvent(kTbKeyDown, c.key);
      TbEventRecord event{};
      for (int i = 0; i < 200 && (log.empty() || log.back() != "deleted"); ++i)
        if (WaitNextProcessEvent(kTbEveryEvent, &event, 1)) RouteEventToDialog(&event);
      ASSERT_GE(log.size(), 2u) << c.object;
      EXPECT_EQ(log.back(), "deleted") << c.object << ": the key reached the dialog in front";
      EXPECT_EQ(log[log.size() - 2], c.object);
      // Only a dialog that no key ended is still there to delete; after "deleted" this would free
      // it twice.
      if (log.back() != "deleted") delete dialog;
    });
  }
}

}  // namespace
