// The form menu's Scale: the dialog's answers as a user gives them (the first choice, the larger one,
// a percentage typed, the pictures switch, a cancel), and every object of every page scaled by them:
// texts without a style sheet in size, pictures moved but kept in size unless asked, list boxes kept,
// groups through their members, page 0 too, the whole as one step of the history.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/ScaleDialog.h"
#include "design/formeditor/TableForms.h"
#include "language/core/TableDescriptors.h"
#include "tests/TemporaryStructure.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "tests/StoredTableForms.h"

namespace {

// Clicks the objects named once the dialog is open, types the percentage, then accepts or cancels.
class AnsweredScale : public CScaleDialog {
 public:
  AnsweredScale(std::vector<std::string> clicks, int32_t typed, bool accept)
      : fClicks(std::move(clicks)), fTyped(typed), fAccept(accept) {}
  bool AfterOpen() override {
    CScaleDialog::AfterOpen();
    // The answers are left to TimerFired, so they are given after AfterOpen has returned, as a
    // user's would be.
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    // The timer is set back to 0 first, so that the answers are given once and not again at a
    // later tick.
    SetTimer(0, 0);
    for (const std::string& name : fClicks) ClickObject(name, 0);
    // 0 means nothing is typed. The number goes in after the clicks and chooses nothing itself:
    // with r3 then r2 clicked, vRatio holds 50 but the expected answer is 75.
    if (fTyped) SetVariableLong("vRatio", fTyped);
    if (fAccept) Accept();
    else Cancel();
  }

 private:
  std::vector<std::string> fClicks;
  int32_t fTyped;
  bool fAccept;
};

class ScaleFormTest : public DialogProcessFixture {};

TEST_F(ScaleFormTest, TheDialogAnswersThePercentageAndWhetherPicturesScale) {
  // opened is what Open must return: true when accepted, false when cancelled. percent and
  // pictures are compared for accepted rows alone, so the 134 of the cancelled row is not checked.
  const struct {
    const char* what;
    std::vector<std::string> clicks;
    int32_t typed;
    bool accept, opened;
    int16_t percent;
    bool pictures;
  } kCases[] = {
      {"accepted as it opens", {}, 0, true, true, 75, false},
      {"the larger choice", {"r1"}, 0, true, true, 134, false},
      {"a percentage typed", {"r3"}, 50, true, true, 50, false},
      {"typed but not chosen", {"r3", "r2"}, 50, true, true, 75, false},
      {"pictures too", {"cb4"}, 0, true, true, 75, true},
      {"the switch clicked twice", {"cb4", "cb4"}, 0, true, true, 75, false},
      {"cancelled", {"r1"}, 0, false, false, 134, false},
  };
  for (const auto& c : kCases) {
    RunWithEvents([&] {
      AnsweredScale dialog(c.clicks, c.typed, c.accept);
      EXPECT_EQ(dialog.Open(0, 1), c.opened) << c.what;
      if (c.opened) {
        EXPECT_EQ(dialog.Percent(), c.percent) << c.what;
        EXPECT_EQ(dialog.ScalesPictures(), c.pictures) << c.what;
      }
    });
  }
}

TEST(ScaleForm, EveryObjectOfEveryPageIsScaledAsItsKindScalesAndUndoTakesItBack) {
  LayoutEditor editor(0);
  editor.AddPage();
  editor.AddPage();
  // Puts one object on the current page. The pointer is released because the chain holds the
  // object from here on, and made is passed twice as both the first and the last of the chain
  // inserted. The order of the calls matters: the picture is later found by its position.
  auto add = [&](std::unique_ptr<LayoutObject> o, TbRect r) {
    o->bounds = r;
    LayoutObject* made = o.release();
    editor.InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
    return made;
  };
  editor.SetCurrentPage(1);
  LayoutObject* rect = add(std::make_unique<RectObject>(&editor), TbRect{-10, 20, 110, 221});
  auto* text = static_cast<TextObject*>(add(std::make_unique<TextObject>(&editor), TbRect{0, 0, 20, 100}));
  text->font.size = 9;
  auto* styled = static_cast<TextObject*>(add(std::make_unique<TextObject>(&editor), TbRect{0, 0, 20, 100}));
  styled->font.size = 9;
  styled->font.styleSheet = 2;
  LayoutObject* picture = add(std::make_unique<ImageObject>(&editor), TbRect{100, 100, 140, 180});
  LayoutObject* box = add(std::make_unique<VLayoutGrid>(&editor), TbRect{200, 200, 300, 400});
  // The oval goes on page 0 and page 1 is made current again, so the scaling has to reach a page
  // that is not the current one.
  editor.SetCurrentPage(0);
  LayoutObject* background = add(std::make_unique<OvalObject>(&editor), TbRect{40, 40, 80, 80});
  editor.SetCurrentPage(1);
  editor.SetModified(false);

  editor.ScaleObjects(75, false);
  // At 75 %, -10 gives -7.5 and becomes -7 (rounding down would give -8), 20 gives 15, 110 gives
  // 82.5 and becomes 82, 221 gives 165.75 and becomes 165.
  const TbRect want{-7, 15, 82, 165};  // truncated toward zero
  EXPECT_EQ(rect->bounds.top, want.top);
  EXPECT_EQ(rect->bounds.left, want.left);
  EXPECT_EQ(rect->bounds.bottom, want.bottom);
  EXPECT_EQ(rect->bounds.right, want.right);
  EXPECT_EQ(text->font.size, 6) << "9 at 75 % is 6";
  EXPECT_EQ(styled->font.size, 9) << "a style sheet's size is the sheet's";
  EXPECT_EQ(picture->bounds.top, 75);
  EXPECT_EQ(picture->bounds.left, 75);
  // The corner moves from 100 to 75 but the height stays 40; scaled, it would be 30.
  EXPECT_EQ(picture->bounds.bottom - picture->bounds.top, 40) << "a picture keeps its size";
  EXPECT_EQ(box->bounds.right, 400) << "a list box keeps its place";
  EXPECT_EQ(editor.GetLayoutObjectAt(0)->bounds.right, 60) << "page 0 is scaled too";
  (void)background;
  EXPECT_TRUE(editor.Modified());
  EXPECT_EQ(editor.UndoLabel(true), "Scale");

  editor.ScaleObjects(200, true);
  // Walks page 1 in the order of insertion: rectangle, plain text, styled text, picture. The
  // height was still 40 after the first scaling, so 200 % gives 80.
  picture = editor.GetLayoutObjectAt(1)->next->next->next;
  EXPECT_EQ(picture->bounds.bottom - picture->bounds.top, 80) << "pictures asked to scale do";

  // One Undo for each ScaleObjects call. The right edge went from 221 to 165 to 330, and dividing
  // back would end at 220, so 221 shows that the old bounds are restored, not recomputed.
  ASSERT_TRUE(editor.Undo(true));
  ASSERT_TRUE(editor.Undo(true));
  EXPECT_EQ(editor.GetLayoutObjectAt(1)->bounds.right, 221) << "both steps taken back";
  EXPECT_EQ(editor.GetLayoutObjectAt(0)->bounds.right, 80);
}

TEST(ScaleForm, AGroupScalesItsMembersAndFollowsThem) {
  LayoutEditor editor(0);
  editor.AddPage();
  auto group = std::make_unique<GroupObject>(&editor);
  auto first = std::make_unique<RectObject>(&editor);
  first->bounds = TbRect{0, 0, 100, 100};
  auto second = std::make_unique<RectObject>(&editor);
  second->bounds = TbRect{100, 100, 200, 300};
  LayoutObject* a = first.release();
  LayoutObject* b = second.release();
  // The links must agree in both directions: each member points to the group, the two point to
  // each other, and the group points to its first and last.
  a->group = b->group = group.get();
  a->next = b;
  b->previous = a;
  group->firstMember = a;
  group->lastMember = b;
  // Comes after the linking, since the bounds are taken from the members: here 0, 0 to 200, 300.
  static_cast<GroupObject*>(group.get())->ComputeBounds();
  LayoutObject* made = group.release();
  editor.InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
  editor.ScaleObjects(50, false);
  EXPECT_EQ(b->bounds.right, 150);
  EXPECT_EQ(made->bounds.bottom, 100);
  EXPECT_EQ(made->bounds.right, 150) << "the group's bounds follow its members";
}

}  // namespace

namespace {

// The output markers in use follow the objects, in their order, as one step with them; those not in
// use stay where they are.
TEST(ScaleForm, TheOutputMarkersInUseAreScaledWithTheObjects) {
  TemporaryStructure structure;
  ASSERT_GT(structure.File(), 0);
  TbHandle table = NewTableDescriptor(1, 1);
  SetFieldType(table, 1, kFieldLong);
  const int16_t list = 41;
  // List 41 is written into the descriptor before the table takes it; the form entry is stored
  // under the same number below.
  std::memcpy(*table + kDescriptorFieldListNumber, &list, 2);
  SetTableDescriptor(1, table);
  TableFormEntry entry = FormEntry("Lines", 1);
  // Two breaks put kMarkerFirstBreak and the marker after it in use, so the 999 in the third place
  // must stay; scaled, it would be 749.
  entry.breakCount = 2;
  entry.headerCount = 1;
  entry.markers[kMarkerHeader] = 40;
  entry.markers[kMarkerFirstExtraHeader] = 80;
  entry.markers[kMarkerDetail] = 120;
  entry.markers[kMarkerFirstBreak] = 160;
  entry.markers[kMarkerFirstBreak + 1] = 200;
  entry.markers[kMarkerFirstBreak + 2] = 999;  // not in use
  entry.markers[kMarkerFooter] = 400;
  ASSERT_TRUE(StoreTableFormList(list, {entry}));
  const std::vector<uint8_t> empty = EmptyFormBytes();
  ASSERT_FALSE(empty.empty());
  ASSERT_TRUE(StoreForm(1, empty));
  {
    LayoutEditor editor(1, 1);
    editor.SetForm(1);
    ASSERT_TRUE(editor.LoadForm());
    ASSERT_TRUE(editor.HasFormEntry());
    // Reads the 2-byte marker from the editor's entry at each call, so it shows the values after a
    // scaling and after an undo alike.
    auto marker = [&](int32_t m) { return editor.FormEntryWord(kFormEntryMarkers + 2 * m); };
    editor.ScaleObjects(75, false);
    EXPECT_EQ(marker(kMarkerHeader), 30);
    EXPECT_EQ(marker(kMarkerFirstExtraHeader), 60) << "an additional header stays between the header and the detail";
    EXPECT_EQ(marker(kMarkerDetail), 90);
    EXPECT_EQ(marker(kMarkerFirstBreak), 120);
    EXPECT_EQ(marker(kMarkerFirstBreak + 1), 150);
    EXPECT_EQ(marker(kMarkerFirstBreak + 2), 999) << "a break not in use";
    EXPECT_EQ(marker(kMarkerFooter), 300);
    // 300 at -50 % would be -150, so the marker stops at 0. No factor leads back from 0, so the
    // undo below has to restore stored values.
    editor.ScaleObjects(-50, false);
    EXPECT_EQ(marker(kMarkerFooter), 0) << "no marker above the form";
    ASSERT_TRUE(editor.Undo(true));
    ASSERT_TRUE(editor.Undo(true));
    EXPECT_EQ(marker(kMarkerFooter), 400) << "each scale a step of the history";
    EXPECT_EQ(marker(kMarkerDetail), 120);
  }
  // Done after the block, so that the editor is gone before the table's descriptor is disposed.
  DisposeMemHandle(GetTableDescriptor(1));
  ForgetTableDescriptors();
}

}  // namespace
