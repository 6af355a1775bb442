// The form editor's align dialog by real clicks on the headless screen: a rule tried with Apply moves
// the selection on the form, each try replacing the last; OK leaves the confirmed rule as one step, a
// cancel leaves the form as it was; a reference object lines the others up on itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/AlignDialog.h"
#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "tests/DialogClicks.h"
#include "tests/DialogProcess.h"
#include "platform/display/DisplayPixels.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/tests/ScriptedInput.h"

namespace {

// The objects' places in the form "Align".
constexpr TbRect kLeftEdges{48, 10, 66, 160}, kRightEdges{88, 10, 106, 160}, kHDistribute{132, 10, 150, 160},
    kUseObject{160, 10, 178, 320}, kSecondName{200, 12, 214, 300}, kApply{222, 340, 242, 420},
    kCancel{268, 370, 288, 450}, kOK{268, 460, 288, 540};

class AlignDialogTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    ResetFormEditorState();
    editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    const int16_t lefts[] = {10, 40, 100};
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
      editor->CreateObject(kToolRect, TbRect{int16_t(20 + 40 * i), lefts[i], int16_t(50 + 40 * i), int16_t(lefts[i] + 30)})
          ->name = names[i];
    editor->SelectAll(true);
  }
  void TearDown() override {
    editor.reset();
    ResetFormEditorState();
    DialogProcessFixture::TearDown();
  }
  std::vector<int16_t> Lefts() const {
    std::vector<int16_t> lefts;
    for (LayoutObject* o = editor->GetLayoutObjectAt(-1); o; o = o->next) lefts.push_back(o->bounds.left);
    return lefts;
  }
  // The dialog run with a click at each wait of its loop (a pause between them lets each be handled).
  bool Run(const std::vector<TbRect>& clicks, std::vector<std::vector<int16_t>>* seen = nullptr) {
    std::vector<std::function<void()>> steps;
    for (const TbRect& r : clicks) {
      steps.push_back([r] { InjectClickInFrontWindow(r); });
      steps.push_back([this, seen] {
        if (seen) seen->push_back(Lefts());
      });
    }
    bool changed = false;
    RunWithEvents([&] {
      ScriptedInput input(steps);
      changed = RunAlignDialog(*editor);
      EXPECT_EQ(input.Overrun(), 0u) << "the dialog stayed open";
    });
    return changed;
  }

  std::unique_ptr<LayoutEditor> editor;
};

TEST_F(AlignDialogTest, ATriedRuleIsTakenBackAndTheConfirmedOneIsOneStep) {
  std::vector<std::vector<int16_t>> seen;
  ASSERT_TRUE(Run({kLeftEdges, kApply, kRightEdges, kApply, kHDistribute, kOK}, &seen));
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[1], (std::vector<int16_t>{10, 10, 10})) << "Apply lined the left edges up";
  EXPECT_EQ(seen[3], (std::vector<int16_t>{100, 100, 100})) << "the second try replaced the first";
  EXPECT_EQ(Lefts(), (std::vector<int16_t>{10, 55, 100})) << "OK distributed the right edges evenly";
  ASSERT_TRUE(editor->Undo(true));
  EXPECT_EQ(Lefts(), (std::vector<int16_t>{10, 40, 100})) << "one step takes it all back";
  EXPECT_FALSE(editor->CanUndo()) << "the tries left no step";
  EXPECT_TRUE(TheFormEditorState().alignSettings.hDistribute) << "the rules are kept for the next time";
  EXPECT_EQ(TheFormEditorState().alignSettings.horizontal, 3);
}

TEST_F(AlignDialogTest, ACancelLeavesTheFormAsItWas) {
  EXPECT_TRUE(Run({kRightEdges, kApply, kApply, kCancel})) << "the form was changed and changed back";
  EXPECT_EQ(Lefts(), (std::vector<int16_t>{10, 40, 100}));
  EXPECT_FALSE(editor->CanUndo());
}

TEST_F(AlignDialogTest, TheObjectChosenIsTheReference) {
  // B, the second name of the list, is the one the others line up on.
  ASSERT_TRUE(Run({kRightEdges, kUseObject, kSecondName, kOK}));
  EXPECT_EQ(Lefts(), (std::vector<int16_t>{40, 40, 40}));
}

TEST_F(AlignDialogTest, ThePreviewShowsTheSamplesLinedUp) {
  TheFormEditorState().alignSettings.horizontal = 1;
  // The preview's samples as drawn: A at (10, 10), D lined up under it, no longer at its place (150, 130).
  uint32_t insideA = 0, movedD = 0, formerD = 0, empty = 0;
  RunWithEvents([&] {
    ScriptedInput input({[] {},
                         [&] {
                           TbRect content{};
                           TbGetWindowContentRect(TbGetWindowList(), &content);
                           auto at = [&](int x, int y) { return DisplayGetScreenPixel(content.left + 340 + x, content.top + 10 + y); };
                           insideA = at(15, 15);
                           movedD = at(30, 160);
                           formerD = at(170, 160);
                           empty = at(190, 5);
                           InjectClickInFrontWindow(kCancel);
                         }});
    EXPECT_FALSE(RunAlignDialog(*editor));
  });
  EXPECT_EQ(movedD, insideA) << "D filled as a sample at the left edge";
  EXPECT_NE(formerD, insideA) << "nothing left where D stood";
  EXPECT_EQ(formerD, empty);
  EXPECT_NE(insideA, empty) << "the samples are filled";
  EXPECT_EQ(Lefts(), (std::vector<int16_t>{10, 40, 100})) << "a preview changes nothing";
}

}  // namespace
