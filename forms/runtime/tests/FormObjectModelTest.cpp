// What every run-time object answers of itself: its value through the typed accessors, the list
// form's areas it lies in and the rectangle it may draw in, whether it paints its whole rectangle or
// is a splitter, and the keys the form keeps for itself (a text area takes Return, so Return there
// presses no default button).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/ObjectFilter.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormTestEntry.h"

namespace {

// A form shown as a list whose markers are at 20, 40, 60 and 80, 300 wide and 100 high.
class ListShown : public VFormContext {
 public:
  // The cases below show what the four numbers bound: the header ends at 20, the detail at 40, the
  // break at 60 and the footer at 80. With these markers supplied an object lies in areas; over
  // the plain VFormContext used later it lies in none.
  bool GetListMarkers(ListFormMarkers* markers) const override {
    *markers = ListFormMarkers{20, 40, 60, 80};
    return true;
  }
  // An ObjectRect is written top, left, bottom, right, so this one is 100 high and 300 wide. The
  // bottom of 100 lies below the footer marker at 80, which lets the cases tell the footer's end
  // from the content's end.
  ObjectRect GetContentRect() const override { return ObjectRect{0, 0, 100, 300}; }
};

// Left and right are fixed at 10 and 100, so a record is 90 wide and only its vertical place
// varies. The splitter test depends on that width when it compares it with the height.
RuntimeObjectRecord Record(uint8_t type, int16_t top, int16_t bottom) {
  RuntimeObjectRecord r;
  r.type = type;
  r.rect = ObjectRect{top, 10, bottom, 100};
  return r;
}

TEST(FormObjectModel, TheAreasOfAListFormAndTheRectangleAnObjectDrawsIn) {
  struct Case {
    int16_t top, bottom;
    // The paired columns hold the strict and the lenient answer to the same question. An object
    // from 10 to 30 crosses the header marker: strictly it is in neither area, but by its top it
    // is in the header and by overlap it is in the detail.
    bool header, headerByTop, detail, detailOverlapping, breakArea, footer, footerToItsEnd;
    // The clip follows the group of areas, not the single area: detail and break share 20 to 60,
    // and the footer runs on to the content's bottom at 100. An object crossing the header marker
    // gets the full 0 to 100.
    int16_t clipTop, clipBottom;
    const char* what;
  };
  const Case kCases[] = {
      {2, 18, true, true, false, false, false, false, false, 0, 20, "the header, above the rows"},
      {10, 30, false, true, false, true, false, false, false, 0, 100, "across the header marker: not clipped"},
      {22, 38, false, false, true, true, false, false, false, 20, 60, "the detail, within the rows"},
      {42, 58, false, false, false, false, true, false, false, 20, 60, "the break, within the rows"},
      {62, 78, false, false, false, false, false, true, true, 60, 100, "the footer, below the rows"},
      {62, 90, false, false, false, false, false, true, false, 60, 100, "past the footer marker"},
  };
  ListShown list;
  for (const Case& c : kCases) {
    RuntimeObjectRecord record = Record(kRecordField, c.top, c.bottom);
    VFormObject object(&list, &record, 1);
    EXPECT_EQ(object.IsInHeaderArea(false), c.header) << c.what;
    EXPECT_EQ(object.IsInHeaderArea(true), c.headerByTop) << c.what;
    EXPECT_EQ(object.IsInDetailArea(false), c.detail) << c.what;
    EXPECT_EQ(object.IsInDetailArea(true), c.detailOverlapping) << c.what;
    EXPECT_EQ(object.IsInBreakArea(false), c.breakArea) << c.what;
    // The second argument decides whether an object may run past the footer marker. From 62 to 90
    // it is still in the footer when true is passed, and no longer when false is passed, because
    // 90 lies beyond 80.
    EXPECT_EQ(object.IsInFooterArea(false, true), c.footer) << c.what;
    EXPECT_EQ(object.IsInFooterArea(false, false), c.footerToItsEnd) << c.what;
    ObjectRect clip{};
    object.GetClipRect(&clip);
    EXPECT_EQ(clip.top, c.clipTop) << c.what;
    EXPECT_EQ(clip.bottom, c.clipBottom) << c.what;
    EXPECT_EQ(clip.right, 300) << c.what;
  }
  // A form not shown as a list has no areas; its objects draw anywhere in its content, which starts
  // after the palette before it.
  VFormContext plain;
  plain.SetContentLeft(30);
  RuntimeObjectRecord record = Record(kRecordField, 22, 38);
  VFormObject object(&plain, &record, 1);
  // Both questions are asked in their lenient form, which accepts more objects, so a false here
  // cannot come from the object merely crossing a marker.
  EXPECT_FALSE(object.IsInDetailArea(true));
  EXPECT_FALSE(object.IsInHeaderArea(true));
  ObjectRect clip{};
  object.GetClipRect(&clip);
  EXPECT_EQ(clip.left, 30);
}

TEST(FormObjectModel, OpaqueObjectsAndSplitters) {
  struct Case { uint8_t type, kind, action; bool filled, opaque, splitter; const char* what; };
  const Case kCases[] = {
      {kRecordRect, 0, 0, true, true, false, "a filled rectangle"},
      {kRecordOval, 0, 0, false, false, false, "an oval without its fill"},
      {kRecordText, 0, 0, true, false, false, "a static text draws only its characters"},
      {kRecordLine, 0, 0, true, false, false, "a line"},
      {kRecordSubform, 0, 0, true, false, false, "a subform"},
      {kRecordGroupBox, 0, 0, true, false, false, "a group box"},
      {kRecordField, 0, 0, true, true, false, "a field"},
      {kRecordActive, kActiveSplitter, 0, true, true, true, "a splitter"},
      {kRecordActive, kActiveButton, kActionSplitter, true, true, true, "a button acting as a splitter"},
      {kRecordActive, kActiveButton, kActionAccept, true, true, false, "an accepting button"},
      {kRecordActive, kActiveCheckBox, kActionSplitter, true, true, false, "a check box is never a splitter"},
  };
  VFormContext context;
  for (const Case& c : kCases) {
    RuntimeObjectRecord record = Record(c.type, 10, 200);
    record.kind = c.kind;
    record.action = c.action;
    record.fillShown = c.filled;
    VFormObject object(&context, &record, 1);
    EXPECT_EQ(object.IsOpaque(), c.opaque) << c.what;
    // Starting from false lets one comparison serve both outcomes: a splitter must set the flag,
    // since its 190 height exceeds its 90 width, and for any other object it must still be false
    // afterwards.
    bool tall = false;
    EXPECT_EQ(object.IsSplitter(&tall), c.splitter) << c.what;
    EXPECT_EQ(tall, c.splitter) << c.what << ": 190 high and 90 wide";
  }
  // The filter takes an opaque object outside the areas asked for when told to.
  ListShown list;
  // The rectangle lies wholly in the footer, 62 to 78, so the detail bit alone cannot match it.
  // Adding the opaque bit does, and only as long as the fill is shown: turning the fill off makes
  // the same record fail again.
  RuntimeObjectRecord filled = Record(kRecordRect, 62, 78);
  EXPECT_FALSE(MatchesFilter(list, filled, kFilterDetail));
  EXPECT_TRUE(MatchesFilter(list, filled, kFilterDetail | kFilterOpaque));
  filled.fillShown = false;
  EXPECT_FALSE(MatchesFilter(list, filled, kFilterDetail | kFilterOpaque));
}

// Ten rows of 30 pixels, 400 wide, shown 100 wide and 60 high.
class TenRows : public VFormListContext {
 public:
  // The numbers have to agree with each other: a detail area from 0 to 30 makes a row 30 high, and
  // ten such rows give the content height of 300. The visible part is smaller in both directions,
  // so there is something to scroll each way.
  TenRows() : VFormListContext(nullptr) {
    SetDetailArea(0, 30);
    SetContentRect(ObjectRect{0, 0, 60, 100});
    SetContentHeight(300);
    SetContentWidth(400);
  }
  int32_t RowCount() const override { return 10; }
  // The row operations are stubs: loading and modifying report success without doing anything,
  // while adding and deleting report that nothing was done. Scrolling needs just the row count and
  // the sizes.
  bool ModifyRow(int32_t) override { return true; }
  bool AddRow() override { return false; }
  int32_t DeleteRows(const std::vector<int32_t>&) override { return 0; }
  bool LoadRow(int32_t) override { return true; }
};

TEST(FormObjectModel, AnObjectOfARowIsScrolledIntoView) {
  TenRows rows;
  // Rows count from 0, so row 5 spans 150 to 180 and the expected scroll is 180 - 60 = 120. The
  // whole row is brought in, not just the object, whose own bottom at 175 would give 115.
  rows.SelectRow(5);
  RuntimeObjectRecord record = Record(kRecordField, 5, 25);
  record.rect.left = 250;
  record.rect.right = 320;
  VFormObject object(&rows, &record, 1);
  object.ScrollObjectIntoView();
  EXPECT_EQ(rows.ScrollV(), 6 * 30 - 60) << "the selected row's bottom at the bottom";
  EXPECT_EQ(rows.ScrollH(), 320 - 100) << "the object's right edge at the right";
  // The object keeps a pointer to the record, so changing the rectangle here moves it without
  // building a new one. The view is now scrolled past it on both axes, and it must come back by
  // its left edge.
  record.rect.left = 10;
  record.rect.right = 50;
  rows.SelectRow(0);
  object.ScrollObjectIntoView();
  EXPECT_EQ(rows.ScrollV(), 0);
  EXPECT_EQ(rows.ScrollH(), 10) << "the object's left edge at the left";
  VFormContext plain;
  VFormObject still(&plain, &record, 1);
  still.ScrollObjectIntoView();  // a form's own window does not scroll
}

std::unique_ptr<FormRecord> Read(const FormBytes& f) {
  std::unique_ptr<FormRecord> form;
  // EXPECT is used because a fatal ASSERT can only stand in a function returning void. After a
  // failed read the caller therefore still gets the pointer, which may be null.
  EXPECT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
  return form;
}

// Two entry areas over variables, "vNote" holding a text, and a default button.
class FormObjectValues : public ::testing::Test {
 protected:
  void SetUp() override {
    FormBytes f;
    // The two entry areas are recorded alike but for name and place: vLine is 20 high and vNote is
    // 60 high.
    f.Head(1)
        .Active(kActiveEnterable, 10, 10, 30, 150, "vLine", "", 0, 0, 0x30)
        .Active(kActiveEnterable, 40, 10, 100, 150, "vNote", "", 0, 0, 0x30)
        .Active(kActiveDefaultButton, 110, 10, 130, 90, "bOK", "OK", 0, 0, 0x30, kActionAccept)
        .End();
    fContext.SetForm(Read(f), 1);
    fLine = fContext.FindFormObjectByVariable("vLine");
    fNote = dynamic_cast<VFormObject_Control*>(fContext.FindFormObjectByVariable("vNote"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked. The second is also null when the object exists but is not a
    // VFormObject_Control.
    ASSERT_NE(fLine, nullptr);
    ASSERT_NE(fNote, nullptr);
  }

  EntryTestContext fContext;
  VFormObject* fLine = nullptr;
  VFormObject_Control* fNote = nullptr;
};

TEST_F(FormObjectValues, TheTypedAccessorsConvertTheBoundValue) {
  // The text starts with something in it so that the failed read below proves two things: it
  // returns false, and it empties the string instead of leaving the old content.
  std::string text = "unchanged";
  fLine->SetRealValue(2.7);
  EXPECT_EQ(fLine->GetValueType(), kLangReal);
  EXPECT_DOUBLE_EQ(fLine->GetRealValue(), 2.7);
  EXPECT_EQ(fLine->GetLongValue(), 2) << "a real is truncated";
  EXPECT_FALSE(fLine->GetValueString(&text)) << "a number is no string";
  EXPECT_EQ(text, "");
  EXPECT_TRUE(fLine->SetTextValue("a longer note"));
  EXPECT_EQ(fLine->GetValueType(), kLangText);
  ASSERT_TRUE(fLine->GetValueString(&text));
  EXPECT_EQ(text, "a longer note");
  EXPECT_EQ(fLine->GetRealValue(), 0) << "a text is no number";
  // Each setter replaces the variable's type along with its value: the same variable has gone from
  // real to text and is now a Boolean, which reads as the number 1.
  fLine->SetBooleanValue(true);
  EXPECT_EQ(fLine->GetLongValue(), 1);
  EXPECT_EQ(fNote->GetValueType(), kLangUndefined) << "a variable not yet set";
}

TEST_F(FormObjectValues, ReturnInATextAreaStaysThereWhileAOneLineAreaPressesTheDefaultButton) {
  fNote->GetRecord()->entry = EntryControls{};
  ASSERT_TRUE(fNote->SetTextValue("first line"));
  fLine->SetTextValue("one line");
  EXPECT_TRUE(fLine->IsFormKey(kFormKeyReturn));
  EXPECT_TRUE(fNote->IsFormKey(kFormKeyTab)) << "Tab is always the form's";
  EXPECT_FALSE(fNote->IsFormKey(kFormKeyReturn)) << "the text area takes Return";
  EXPECT_FALSE(fNote->IsFormKey(kFormKeyEnter));
  // The form is opened before the focus is set, and closed again at the end. From here the rule
  // checked key by key above is checked through the focus: what Return does depends on which area
  // holds it.
  fContext.OpenForm();
  ASSERT_TRUE(fContext.SetFocusObject(fNote, kFocusByCode));
  EXPECT_FALSE(PressDefaultButtonFromEntry(fContext)) << "Return in the text area pressed the default button";
  ASSERT_TRUE(fContext.SetFocusObject(fLine, kFocusByCode));
  EXPECT_TRUE(PressDefaultButtonFromEntry(fContext));
  fContext.CloseForm();
}

}  // namespace
