// A dialog whose form holds a list box: the arrays the dialog sets by name are its columns, a click on a
// line selects it in the Boolean array and reports the selection change to the dialog's hook, which
// reads the line back as the arrays' current element. The arrays are the dialog's own variables, not
// the process's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/VDialQ9.h"

namespace {

// The demo form's list box "lines" lies at 10, 10, 160, 330 with a header of 17 and rows of 17 over the
// arrays "keys" and "names", its selection in "chosen".
class LinesDialog : public VDialQ9 {
 public:
  LinesDialog() : VDialQ9(nullptr, "List Box Demo", true) {}
  bool BeforeOpen() override {
    SetTextArray("keys", {"k1", "k2", "k3", "k4"});
    SetTextArray("names", {"Ann", "Bob", "Cy", "Di"});
    return true;
  }
  bool AfterOpen() override {
    TbRect content{};
    TbGetWindowContentRect(GetNativeWindow(), &content);
    // Line 3: below the header, in the middle of its row.
    const DisplayPoint at{.v = int16_t(content.top + 10 + 17 + 2 * 17 + 8), .h = int16_t(content.left + 10 + 120)};
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    SetTimer(30, 0);  // ends a dialog that heard nothing
    return true;
  }
  void TimerFired(int16_t) override {
    seen.push_back("timer");
    Cancel();
  }
  void ObjectClicked(const std::string& name, int16_t) override { seen.push_back("clicked " + name); }
  void ObjectPressed(const std::string& name, int16_t, TbPoint, bool, bool, bool) override {
    seen.push_back("pressed " + name);
  }
  void SelectionChanged(const std::string& name, int16_t page) override {
    seen.push_back("selection " + name + "@" + std::to_string(page));
    line = GetVariableLong("names");
    Cancel();
  }
  std::vector<std::string> seen;
  int32_t line = -1;
};

class DialogListBoxTest : public DialogProcessFixture {};

TEST_F(DialogListBoxTest, AClickOnALineSelectsItAndTellsTheDialog) {
  RunWithEvents([&] {
    LinesDialog dialog;
    ASSERT_NE(dialog.GetContext(), nullptr);
    EXPECT_FALSE(dialog.Open(0, 1)) << "cancelled from the hook";
    ASSERT_EQ(dialog.seen, (std::vector<std::string>{"pressed chosen", "selection chosen@1"}))
        << "the list box read other variables than the dialog's";
    EXPECT_EQ(dialog.line, 3) << "the arrays' current element is the line clicked";
  });
}

}  // namespace
