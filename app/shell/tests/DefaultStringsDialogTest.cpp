// A list variable's default values: its string list shown one a line in "Dflt Strings", the text
// typed taken back as the list when accepted (an empty text: none), and a cancel changing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/formeditor/DefaultStringsDialog.h"
#include "design/formeditor/LayoutEditor.h"
#include "tests/DialogProcess.h"

namespace {

class AnsweredStrings : public CDefaultStringsDialog {
 public:
  AnsweredStrings(std::string text, std::string typed, bool accept)
      : CDefaultStringsDialog(std::move(text)), fTyped(std::move(typed)), fAccept(accept) {}
  bool AfterOpen() override {
    shown = GetVariableText("vTexte");
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    SetVariableText("vTexte", fTyped);
    if (fAccept) Accept();
    else Cancel();
  }
  std::string shown;

 private:
  std::string fTyped;
  bool fAccept;
};

class DefaultStringsDialogTest : public DialogProcessFixture {};

TEST_F(DefaultStringsDialogTest, TheListIsShownOneALineAndTakenBackWhenAccepted) {
  const std::vector<uint8_t> data = DefaultStringsData("Red\rGreen\rBlue");
  EXPECT_EQ(DefaultStringsText(data), "Red\rGreen\rBlue");
  EXPECT_EQ(data.size(), std::string("Red\rGreen\rBlue").size() + 7) << "the tag, the count and three strings";
  EXPECT_TRUE(DefaultStringsData("").empty());
  std::vector<uint8_t> damaged = data;
  damaged[4] = 50;  // a count past the strings
  EXPECT_EQ(DefaultStringsText(damaged), "Red\rGreen\rBlue");
  damaged.resize(9);  // inside the first string
  EXPECT_EQ(DefaultStringsText(damaged), "Re") << "read as far as the data goes";

  RunWithEvents([&] {
    AnsweredStrings dialog(DefaultStringsText(data), "North\rSouth", true);
    ASSERT_TRUE(dialog.Open(0, 1));
    EXPECT_EQ(dialog.shown, "Red\rGreen\rBlue");
    EXPECT_EQ(dialog.Text(), "North\rSouth");
  });
  RunWithEvents([&] {
    AnsweredStrings dialog("Red", "Other", false);
    EXPECT_FALSE(dialog.Open(0, 1));
    EXPECT_EQ(dialog.Text(), "Red") << "cancelled";
  });
}

}  // namespace
