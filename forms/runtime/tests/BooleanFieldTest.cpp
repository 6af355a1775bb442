// Boolean fields of a form read from its resource, shown on the headless screen: a pair of radio
// buttons when the format holds two labels (the first is true), the default labels when it holds
// none, a single check box for one label; clicks and Space set the record's value, which the entry
// stores as a Boolean, and a change raises the click event.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int16_t kPairField = 1, kDefaultField = 2, kCheckField = 3, kLockedField = 4;

// An entry whose record holds the fields' values; a write marks the field changed.
class RecordEntry : public RecordingEntry {
 public:
  bool ReadFieldValue(const RuntimeObjectRecord& r, LangValue& value) override {
    const auto found = fields.find(r.fieldNumber);
    if (found == fields.end()) return false;
    value = found->second;
    return true;
  }
  bool WriteFieldValue(const RuntimeObjectRecord& r, const LangValue& value) override {
    fields[r.fieldNumber] = value;
    changed.push_back(r.fieldNumber);
    return true;
  }
  std::map<int16_t, LangValue> fields;
  std::vector<int16_t> changed;
};

using RecordContext = EntryContextOf<RecordEntry>;

LangValue Boolean(bool on) {
  LangValue v;
  v.tag = kLangBoolean;
  v.boolean = on ? 1 : 0;
  return v;
}

// The table of four Boolean fields the forms show.
void DescribeBooleanTable() {
  TbHandle d = NewTableDescriptor(kTable, 4);
  for (int16_t f = 1; f <= 4; ++f) SetFieldType(d, f, kFieldBoolean);
  SetTableDescriptor(kTable, d);
}

void ForgetBooleanTable() {
  DisposeMemHandle(GetTableDescriptor(kTable));
  ForgetTableDescriptors();
}

class BooleanFieldTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    DescribeBooleanTable();
    for (int16_t f = 1; f <= 4; ++f) context.entry.fields[f] = Boolean(false);
    FormBytes bytes;
    bytes.Head(1)
        .Field(10, 10, 30, 220, kTable, kPairField, nullptr, std::string(), "Paid;Owed")
        .Field(40, 10, 60, 220, kTable, kDefaultField)
        .Field(70, 10, 90, 220, kTable, kCheckField, nullptr, std::string(), "Urgent")
        .Field(100, 10, 120, 220, kTable, kLockedField, nullptr, std::string(), "Locked", 0)
        .End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(bytes.bytes.data(), int64_t(bytes.bytes.size()), kTable, &form), 0);
    // A button whose action clears the object being entered.
    form->pages[1].push_back(ActiveRecord(kActiveButton, ObjectRect{130, 10, 150, 100}, "vClear", "clear", "Clear"));
    form->pages[1].back()->action = kActionClear;
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    context.SetFormLook(kLook2000);
    window = new VFormWindow(&task, &context, 40, 40, "Booleans");
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    delete window;
    ForgetBooleanTable();
    WindowScreen::TearDown();
  }
  VFormObject_Control* FieldObject(int16_t field) {
    for (VFormObject* o : context.CurrentObjects())
      if (o->GetRecord()->fieldNumber == field) return dynamic_cast<VFormObject_Control*>(o);
    return nullptr;
  }
  bool On(int16_t field) {
    const LangValue& v = context.entry.fields[field];
    EXPECT_EQ(v.tag, kLangBoolean) << "field " << field << " is stored as a Boolean";
    return v.boolean != 0;
  }
  void ClickAt(int16_t v, int16_t h) { Click(int16_t(sx + h), int16_t(sy + v)); }
  std::vector<COLORREF> Pixels(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    window->GetView()->Invalidate(kRedrawNow);
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    std::vector<COLORREF> out;
    for (int16_t y = top; y < bottom; ++y)
      for (int16_t x = left; x < right; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }
  int32_t Clicks(const std::string& name = std::string()) {
    int32_t n = 0;
    for (const auto& e : context.entry.events) n += e.second == kEventClicked && (name.empty() || e.first == name);
    return n;
  }

  RecordContext context;
  VFormWindow* window = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(BooleanFieldTest, TheyHaveNoTextToEnterAndTakeTheFocusAsTheirFlagsSay) {
  for (int16_t f : {kPairField, kDefaultField, kCheckField, kLockedField}) {
    VFormObject_Control* o = FieldObject(f);
    ASSERT_NE(o, nullptr) << f;
    EXPECT_TRUE(o->IsBooleanField()) << f;
    EXPECT_FALSE(o->HasEntryArea()) << f;
  }
  EXPECT_TRUE(FieldObject(kPairField)->CanTakeFocus(kFocusByTab));
  EXPECT_FALSE(FieldObject(kLockedField)->CanTakeFocus(kFocusByClick)) << "without the focusable flag";
}

// A click on the second label makes the pair false, on the first true; a click on the label already
// chosen changes nothing and raises no event.
TEST_F(BooleanFieldTest, ThePairsLabelsChooseTrueAndFalse) {
  ClickAt(20, 20);
  EXPECT_TRUE(On(kPairField));
  EXPECT_EQ(Clicks(), 1);
  ClickAt(20, 20);
  EXPECT_TRUE(On(kPairField));
  EXPECT_EQ(Clicks(), 1) << "no change, no click event";
  ClickAt(20, 200);
  EXPECT_FALSE(On(kPairField));
  EXPECT_EQ(Clicks(), 2);
  // The default labels make a pair too.
  ClickAt(50, 20);
  EXPECT_TRUE(On(kDefaultField));
  ClickAt(50, 200);
  EXPECT_FALSE(On(kDefaultField));
  EXPECT_EQ(context.entry.changed, (std::vector<int16_t>{kPairField, kPairField, kPairField, kDefaultField, kDefaultField}));
}

// One label is a check box: each click turns it over; Space does the same to the field holding the focus.
TEST_F(BooleanFieldTest, ACheckBoxTurnsOverByClickAndBySpace) {
  ClickAt(80, 20);
  EXPECT_TRUE(On(kCheckField));
  ClickAt(80, 20);
  EXPECT_FALSE(On(kCheckField));
  EXPECT_EQ(context.GetFocusObject(), FieldObject(kCheckField));
  Key(' ', 0x31);
  EXPECT_TRUE(On(kCheckField));
  Key('a', 0x00);
  EXPECT_TRUE(On(kCheckField)) << "typing sets nothing";
  Key(' ', 0x31);
  EXPECT_FALSE(On(kCheckField));
  EXPECT_EQ(Clicks(), 4);
}

// The clear command sets the Boolean field being entered to false, with the data-change and
// after-edit events; without a field being entered it clears nothing.
TEST_F(BooleanFieldTest, TheClearCommandSetsTheFieldBeingEnteredToFalse) {
  ClickAt(140, 50);
  EXPECT_EQ(context.entry.changed.size(), 0u) << "nothing is being entered";
  ClickAt(80, 20);
  ASSERT_TRUE(On(kCheckField));
  ASSERT_EQ(context.GetFocusObject(), FieldObject(kCheckField));
  context.entry.events.clear();
  ClickAt(140, 50);
  EXPECT_FALSE(On(kCheckField));
  EXPECT_EQ(context.GetFocusObject(), FieldObject(kCheckField)) << "the button takes no focus";
  std::vector<int16_t> fieldEvents;
  for (const auto& [name, event] : context.entry.events)
    if (name == FieldObject(kCheckField)->GetRecord()->name && event != kEventMouseEnter && event != kEventMouseLeave &&
        event != kEventMouseMove)
      fieldEvents.push_back(event);
  EXPECT_EQ(fieldEvents, (std::vector<int16_t>{kEventDataChange, kEventAfterEdit}));
}

// Each value draws its own pixels in each look; the sheets are saved beside the test program.
TEST_F(BooleanFieldTest, EachValueIsDrawnInEachLook) {
  const int16_t looks[] = {kLookMacOS, kLook311, kLook2000, kLookPlatinum, kLookSystem};
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "form-sheets";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int16_t look : looks) {
    context.SetFormLook(look);
    for (int16_t f = 1; f <= 4; ++f) context.entry.fields[f] = Boolean(false);
    const std::vector<COLORREF> pairOff = Pixels(10, 10, 30, 220), checkOff = Pixels(70, 10, 90, 220);
    EXPECT_NE(pairOff, std::vector<COLORREF>(pairOff.size(), RGB(255, 255, 255))) << "look " << look << " drew nothing";
    context.entry.fields[kPairField] = Boolean(true);
    context.entry.fields[kCheckField] = Boolean(true);
    EXPECT_NE(Pixels(10, 10, 30, 220), pairOff) << "look " << look;
    EXPECT_NE(Pixels(70, 10, 90, 220), checkOff) << "look " << look;
    const std::string name = "boolean-fields-" + std::to_string(look) + ".png";
    EXPECT_TRUE(DisplaySaveWindowPng(TbGetWindowHWND(window->GetMacWindow()), (folder / name).c_str()));
  }
}

// Rows of a list, each showing the detail area with a pair and a check box; the entry reads the
// fields of the row being drawn or clicked. The rows keep the states that clicks give them and leave
// the records as they are.
class BooleanRows : public VFormListContext {
 public:
  BooleanRows() : VFormListContext(nullptr) {}
  int32_t RowCount() const override { return int32_t(records.size()); }
  bool ModifyRow(int32_t) override { return true; }
  bool AddRow() override { return false; }
  int32_t DeleteRows(const std::vector<int32_t>&) override { return 0; }
  bool LoadRow(int32_t row) override {
    loaded = row;
    return true;
  }
  FormEntry* GetEntryContext() override { return &entry; }
  void DrawContent(VPainter& painter) override { DrawRows(painter); }
  void Click(int16_t v, int16_t h, int32_t clickCount) override { ClickRows(v, h, clickCount); }

  class RowEntry : public RecordingEntry {
   public:
    explicit RowEntry(BooleanRows* rows) : rows(rows) {}
    bool ReadFieldValue(const RuntimeObjectRecord& r, LangValue& value) override {
      const int32_t row = rows->loaded >= 0 ? rows->loaded : rows->ObjectRow();
      value = Boolean(rows->records[size_t(row)][r.fieldNumber == kPairField ? 0 : 1]);
      return true;
    }
    bool WriteFieldValue(const RuntimeObjectRecord&, const LangValue&) override {
      ++writes;
      return true;
    }
    BooleanRows* rows;
    int32_t writes = 0;
  };
  std::vector<std::array<bool, 2>> records{{true, false}, {false, true}, {false, false}};
  int32_t loaded = -1;
  RowEntry entry{this};
};

class ListBooleanTest : public WindowScreen {
 protected:
  static constexpr int16_t kRowHeight = 30;
  void SetUp() override {
    WindowScreen::SetUp();
    DescribeBooleanTable();
    FormBytes bytes;
    bytes.Head(1)
        .Field(5, 10, 25, 220, kTable, kPairField, nullptr, std::string(), "Paid;Owed")
        .Field(5, 240, 25, 340, kTable, kCheckField, nullptr, std::string(), "Urgent")
        .End();
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(bytes.bytes.data(), int64_t(bytes.bytes.size()), kTable, &form), 0);
    form->width = 360;
    form->height = 3 * kRowHeight;
    rows.SetForm(std::move(form), 1);
    rows.SetFormLook(kLook2000);
    rows.SetDetailArea(0, kRowHeight);
    rows.SetContentRect(ObjectRect{0, 0, int16_t(3 * kRowHeight), 360});
    rows.ResetRows();
    window = new VFormWindow(&task, &rows, 40, 40, "Rows");
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    delete window;
    ForgetBooleanTable();
    WindowScreen::TearDown();
  }
  VFormObject* Field(int16_t field) {
    for (VFormObject* o : rows.CurrentObjects())
      if (o->GetRecord()->fieldNumber == field) return o;
    return nullptr;
  }
  int32_t State(int16_t field, int32_t row) { return rows.BooleanLineState(Field(field), row); }
  void ClickAt(int16_t v, int16_t h) { Click(int16_t(sx + h), int16_t(sy + v)); }
  std::vector<COLORREF> Pixels(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    rows.loaded = -1;
    window->GetView()->Invalidate(kRedrawNow);
    rows.loaded = -1;
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    std::vector<COLORREF> out;
    for (int16_t y = top; y < bottom; ++y)
      for (int16_t x = left; x < right; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }

  BooleanRows rows;
  VFormWindow* window = nullptr;
  int32_t sx = 0, sy = 0;
};

// Each row draws its own record's value until a click gives it a state: the rows whose records
// agree draw alike, and a click on a row's box changes that row alone.
TEST_F(ListBooleanTest, EachRowDrawsItsOwnStateAndAClickChangesOnlyThatRow) {
  rows.records = {{true, true}, {true, true}, {false, false}};
  const std::vector<COLORREF> first = Pixels(0, 0, kRowHeight, 360);
  EXPECT_EQ(Pixels(kRowHeight, 0, 2 * kRowHeight, 360), first) << "rows of equal records draw alike";
  EXPECT_NE(Pixels(2 * kRowHeight, 0, 3 * kRowHeight, 360), first) << "the third row's values differ";
  // The second row's check box: true goes on to undetermined.
  ClickAt(kRowHeight + 15, 250);
  EXPECT_EQ(State(kCheckField, 1), 0);
  EXPECT_EQ(State(kCheckField, 0), -1) << "the other rows keep no state";
  EXPECT_EQ(rows.SelectedRow(), 1);
  rows.SelectRow(-1);
  EXPECT_EQ(Pixels(0, 0, kRowHeight, 360), first);
  EXPECT_NE(Pixels(kRowHeight, 0, 2 * kRowHeight, 360), first) << "the clicked row shows its new state";
  EXPECT_EQ(rows.entry.writes, 0) << "the records are left as they are";
}

// The pair's labels choose true and false; a click on the label already chosen returns the row to
// undetermined, drawn with neither button on. The box goes false, true, undetermined, false.
TEST_F(ListBooleanTest, ARowCanReturnToUndetermined) {
  ClickAt(15, 20);  // row 0 is true: its true label makes it undetermined
  EXPECT_EQ(State(kPairField, 0), 0);
  ClickAt(15, 200);
  EXPECT_EQ(State(kPairField, 0), 2);
  ClickAt(15, 20);
  EXPECT_EQ(State(kPairField, 0), 1);
  ClickAt(kRowHeight + 15, 200);  // row 1 is false: its false label makes it undetermined
  EXPECT_EQ(State(kPairField, 1), 0);
  const struct {
    int32_t before, after;
  } box[] = {{-1, 1}, {1, 0}, {0, 2}, {2, 1}};  // row 2's box, from its record's false
  for (const auto& step : box) {
    EXPECT_EQ(State(kCheckField, 2), step.before);
    ClickAt(2 * kRowHeight + 15, 250);
    EXPECT_EQ(State(kCheckField, 2), step.after);
  }
  EXPECT_EQ(rows.entry.writes, 0);
  EXPECT_TRUE(rows.entry.clicks.empty()) << "a row's state raises no click event";
}

// Undetermined, true and false draw three different pictures of a row, in each look.
TEST_F(ListBooleanTest, TheThreeStatesDrawApartInEachLook) {
  for (int16_t look : {kLookMacOS, kLook2000, kLookPlatinum, kLookSystem}) {
    rows.SetFormLook(look);
    std::vector<std::vector<COLORREF>> drawn;
    for (int32_t state : {0, 1, 2}) {
      rows.SetBooleanLineState(Field(kPairField), 0, state);
      rows.SetBooleanLineState(Field(kCheckField), 0, state);
      drawn.push_back(Pixels(0, 0, kRowHeight, 360));
    }
    EXPECT_NE(drawn[0], drawn[1]) << "look " << look;
    EXPECT_NE(drawn[0], drawn[2]) << "look " << look;
    EXPECT_NE(drawn[1], drawn[2]) << "look " << look;
    rows.ResetRows();
    EXPECT_EQ(State(kPairField, 0), -1) << "new rows drop the states";
  }
}

}  // namespace
