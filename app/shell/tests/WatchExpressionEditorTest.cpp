// The expression list's "New expression..." written in the formula editor, as a user types it on the
// headless screen: the expression accepted becomes the list's first row with its value; a cancel adds
// nothing; an assignment is not taken (a watch only reads).
#include <gtest/gtest.h>

#include <chrono>

#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "services/debugger/AWatchView.h"
#include "tests/DialogProcess.h"

namespace {

class WatchExpressionEditor : public DialogProcessFixture {
 protected:
  static void Type(const char* text) {
    for (const char* p = text; *p; ++p) TbPostEvent(kTbKeyDown, uint8_t(*p));
  }
};

TEST_F(WatchExpressionEditor, TheEditorsExpressionBecomesTheFirstRowAndACancelAddsNothing) {
  RunWithEvents([&] {
    AWatchView view(nullptr, false, true);
    ASSERT_TRUE(view.InitFromAttributes(nullptr, nullptr));
    view.ClearRows();
    EXPECT_EQ(view.CommandOfMenuEntry(1), kWatchNewExpressionWithEditor) << "the menu's first entry";
    Type("2*21\r");
    EXPECT_TRUE(view.DoCommand(kWatchNewExpressionWithEditor, 0, 0));
    ASSERT_EQ(view.ChildRows(-1).size(), 1u);
    const int32_t row = view.ChildRows(-1).at(0);
    EXPECT_EQ(view.NameOfRow(row), "2*21");
    EXPECT_EQ(view.ValueOfRow(row), "42");
    EXPECT_EQ(view.EditedRow(), -1) << "the row is not opened for typing";
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the editor is gone";
    TbFlushEvents(kTbEveryEvent, 0);
    Type("1+1");
    TbPostEvent(kTbKeyDown, 0x1B);
    EXPECT_TRUE(view.DoCommand(kWatchNewExpressionWithEditor, 0, 0));
    EXPECT_EQ(view.ChildRows(-1).size(), 1u) << "a cancel adds nothing";
    TbFlushEvents(kTbEveryEvent, 0);
    Type("vA:=1\r");
    TbPostEvent(kTbKeyDown, 0x1B);  // ends the editor the Return left open
    EXPECT_TRUE(view.DoCommand(kWatchNewExpressionWithEditor, 0, 0));
    EXPECT_EQ(view.ChildRows(-1).size(), 1u) << "an assignment is refused";
    TbFlushEvents(kTbEveryEvent, 0);
  });
}

// While the editor is up the process counts as in no modal dialog of its own; the mark comes back
// when the editor goes.
TEST_F(WatchExpressionEditor, TheProcesssDialogMarkIsClearedWhileTheEditorIsUpAndPutBackAfter) {
  uint8_t after = 0;
  size_t rows = 0;
  const int16_t n = Spawn([&](LanguageTask* task) {
    AWatchView view(nullptr, false, true);
    ASSERT_TRUE(view.InitFromAttributes(nullptr, nullptr));
    view.ClearRows();
    task->modalDialogMark = 1;
    view.DoCommand(kWatchNewExpressionWithEditor, 0, 0);
    after = task->modalDialogMark;
    rows = view.ChildRows(-1).size();
  });
  ASSERT_GT(n, 0);
  int during = -1;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (during == -1 && TbGetWindowList() != nullptr && LanguageTaskOfProcess(n)) {
      during = LanguageTaskOfProcess(n)->modalDialogMark;
      Type("2*21\r");
    }
  }
  ASSERT_FALSE(ProcessIsAlive(n));
  EXPECT_EQ(during, 0) << "cleared while the editor is up";
  EXPECT_EQ(after, 1) << "and put back";
  EXPECT_EQ(rows, 1u) << "the editor's expression was taken";
  TbFlushEvents(kTbEveryEvent, 0);
}

}  // namespace
