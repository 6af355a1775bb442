// The structure window as a design window that takes drops: its procedure answers the field row under a
// point as the drop's element and outlines that row by inversion (drawn once, moved, erased at the end),
// and a field dropped on a row makes the relation the drop asks for, or refuses it and changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "design/structure/StructureDrops.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/tests/StructureFixture.h"
#include "design/structure/tests/StructureWindowDrags.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"

namespace {

// Drives a real structure window through its drop messages, and RelateDroppedField directly, on
// two tables whose fields differ in type. SetUp makes the tables before it opens and draws the
// window, then fetches the drop record that belongs to that window. The helpers write a point, or
// a mode and an element, into this shared record, call StructureWindowProc and read the result
// from the record or from the window's pixels. TearDown closes the window before the base fixture
// takes down the structure it shows.
class StructureDrop : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    one = Table("One", 20, 20);
    many = Table("Many", 300, 20);
    key = Field(one, "Key", kFieldLong);
    label = Field(one, "Label", kFieldAlpha);
    link = Field(many, "Link", kFieldLong);
    note = Field(many, "Note", kFieldText);
    other = Field(many, "Other", kFieldText);
    // Pending input and events are dropped before the window opens and again after it closes, so
    // nothing left over carries from one test into the next.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    static const unsigned char kTitle[] = "\x09" "Structure";
    ASSERT_TRUE(OpenStructureWindow(TbRect{60, 20, 560, 820}, kTitle));
    DrawStructure();
    record = StructureDropRecordOf(TbGetWindowHWND(TheStructureView().window));
    ASSERT_NE(record, nullptr);
  }
  void TearDown() override {
    CloseStructureWindow();
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    StructureFixture::TearDown();
  }
  TableBox& Box(int16_t table) { return *BoxOfTable(table); }
  // Drop elements are built from a box's place in the view's list, not from its table number, so
  // tests translate here; -1 means the table has no box.
  int16_t IndexOf(int16_t table) const {
    const auto& boxes = TheStructureView().boxes;
    for (size_t n = 0; n < boxes.size(); ++n)
      if (boxes[n]->table == table) return int16_t(n);
    return -1;
  }
  int32_t ElementAt(TbPoint p) {
    record->point = p;
    // The -1 shows that the procedure really answered: 0 is a valid answer, meaning no row under
    // the point.
    record->element = -1;
    StructureWindowProc(record, kDesignMsgElementAt);
    return record->element;
  }
  void Feedback(int16_t mode, int32_t element) {
    TbPort* saved = TbGetPort();
    // The window's port is current while the procedure draws the outline, and the caller's port is
    // put back afterwards.
    TbSetPort(&TheStructureView().window->port);
    record->mode = mode;
    record->element = element;
    StructureWindowProc(record, kDesignMsgDropFeedback);
    TbSetPort(saved);
  }
  // The pixels of a row's band that differ from the window's own drawing.
  int Marked(const TbRect& r, const std::vector<COLORREF>& before) const {
    HDC dc = TbGetPortHDCOf(&TheStructureView().window->port);
    // n walks through the saved pixels in the order Pixels stored them, row by row over the same
    // band with its margin of 2. Both loops must keep the same bounds and order, or unrelated
    // pixels would be compared.
    int marked = 0, n = 0;
    for (int y = r.top - 2; y < r.bottom + 2; ++y)
      for (int x = r.left - 2; x < r.right + 2; ++x) marked += GetPixel(dc, x, y) != before[size_t(n++)];
    return marked;
  }
  std::vector<COLORREF> Pixels(const TbRect& r) const {
    HDC dc = TbGetPortHDCOf(&TheStructureView().window->port);
    std::vector<COLORREF> out;
    for (int y = r.top - 2; y < r.bottom + 2; ++y)
      for (int x = r.left - 2; x < r.right + 2; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }

  DesignWindowDropRecord* record = nullptr;
  int16_t one = 0, many = 0, key = 0, label = 0, link = 0, note = 0, other = 0;
};

TEST_F(StructureDrop, TheElementIsTheFieldRowUnderThePointAndItsOutlineComesAndGoes) {
  EXPECT_EQ(ElementAt(Centre(FieldRowRect(Box(one), key))), StructureDropElement(IndexOf(one), key));
  EXPECT_EQ(ElementAt(Centre(FieldRowRect(Box(many), note))), StructureDropElement(IndexOf(many), note));
  EXPECT_EQ(ElementAt(TbPoint{400, 700}), 0) << "the background holds no row";
  const TbRect keyRow = FieldRowRect(Box(one), key), labelRow = FieldRowRect(Box(one), label);
  // Both rows are saved before the first feedback; later counts are differences from this
  // untouched drawing.
  const std::vector<COLORREF> keyBefore = Pixels(keyRow), labelBefore = Pixels(labelRow);
  Feedback(kDropFeedbackTrack, StructureDropElement(IndexOf(one), key));
  EXPECT_GT(Marked(keyRow, keyBefore), 2 * (keyRow.right - keyRow.left)) << "the row is outlined, 2 pixels";
  EXPECT_EQ(record->feedback.top, keyRow.top);
  EXPECT_EQ(record->feedback.bottom, keyRow.bottom);
  Feedback(kDropFeedbackTrack, StructureDropElement(IndexOf(one), label));
  EXPECT_GT(Marked(labelRow, labelBefore), 2 * (labelRow.right - labelRow.left)) << "the outline moved on";
  // The saved bands reach 2 pixels beyond their rows, so the outline of the neighbouring label row
  // still shows at the edge of the key row's band. That is why the count is compared here and is
  // not expected to be 0 until the end message.
  EXPECT_LT(Marked(keyRow, keyBefore), Marked(labelRow, labelBefore)) << "what is left by the key row is its edge";
  Feedback(kDropFeedbackEnd, StructureDropElement(IndexOf(one), label));
  EXPECT_EQ(Marked(keyRow, keyBefore), 0) << "nothing left where it was";
  EXPECT_EQ(Marked(labelRow, labelBefore), 0) << "and the end takes it away";
}

TEST_F(StructureDrop, AFieldDroppedOnARowIsRelatedOnlyToAFieldOfItsType) {
  struct Case {
    const char* what;
    int16_t droppedTable, droppedField, rowTable, rowField;
    bool shift;
    bool made;
    // Both stay 0 for a refused drop, where the loop goes on before it reads them.
    int16_t sourceTable, sourceField;  // where the relation is stored
  };
  const Case kCases[] = {
      {"a field of another type", many, link, one, label, false, false, 0, 0},
      {"a text field", many, note, many, other, false, false, 0, 0},
      {"onto itself", many, link, many, link, false, false, 0, 0},
      {"the dropped field is the source", many, link, one, key, false, true, many, link},
      {"with Shift the row's field is", one, key, many, link, true, true, many, link},
  };
  for (const Case& c : kCases) {
    TbHandle source = GetTableDescriptor(many);
    // The cases share one structure, so a relation left by the case before is removed first.
    // Without this the fifth case would start with the relation the fourth one made.
    if (FieldWord(source, link, kFieldEntryRelatedTable) != 0) RemoveRelation(source, link);
    const bool made = RelateDroppedField(Box(c.droppedTable), c.droppedField, Box(c.rowTable), c.rowField, c.shift);
    EXPECT_EQ(made, c.made) << c.what;
    // The link field of Many is the source in both cases that succeed: dropped on the key without
    // Shift, or as the row under the dropped key with Shift. One check therefore serves the whole
    // table, with 0 for a refusal.
    EXPECT_EQ(FieldWord(source, link, kFieldEntryRelatedTable), c.made ? one : 0) << c.what;
    if (!c.made) continue;
    EXPECT_EQ(FieldWord(GetTableDescriptor(c.sourceTable), c.sourceField, kFieldEntryRelatedField), key) << c.what;
    EXPECT_EQ(TheStructureView().selection, SelectionKind::kRelation) << c.what;
  }
}

}  // namespace
