// Subforms of an input form on a client against a real server: a customer's form shows the orders
// that point to it through the relation, drawn with the orders' list form, scrolled by the bars,
// the wheel and the keys; posted mouse clicks and keys open a row in the orders' input form, add
// one (given the customer's key) and delete one after the question, and the server keeps what was
// accepted.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "app/dataentry/DataEntryHooks.h"
#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/MandatoryFields.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/RelatedRecordLookup.h"
#include "app/dataentry/RelatedValues.h"
#include "app/dataentry/SubformRecords.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/SubformServices.h"
#include "forms/runtime/VFormObject_Subform.h"
#include "forms/runtime/VFormScroller.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/FormCommandServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbQuickDraw.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/InputOnceShown.h"
#include "server/shell/tests/SubformTestParts.h"
#include "server/shell/tests/TableGroupWords.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kCustomers = 1, kOrders = 2;
constexpr int16_t kKey = 1, kName = 2;  // both tables: a long integer and a text
const TestServerSettings kSettings{.fieldTypes = {kFieldLong, kFieldText}};
constexpr int16_t kRowsTop = 40, kRowsLeft = 10, kRowsBottom = 140, kRowsRight = 210;
constexpr int16_t kRowHeight = 20;  // the list form's field and its margin
constexpr uint16_t kSubformFlags = kSubformRowsDeletable | kSubformVerticalBar | kSubformFocusable | kSubformEnterable;

// The customer: its key, then the orders' subform (minus the orders' table, the list form "Rows"),
// OK and Cancel, and a button that adds a row in place when asked.
std::vector<uint8_t> CustomerForm(bool addButton = false) {
  FormBytes f;
  f.Head(1).Field(10, 10, 30, 100, kCustomers, kKey);
  f.Entry(kRecordSubform).Rect(kRowsTop, kRowsLeft, kRowsBottom, kRowsRight).Word(kSubformFlags).Byte(0).Byte(0);
  f.Word(-kOrders).Byte(1).Byte(1).Byte(0).Zeros(13).Byte(4);
  f.bytes.insert(f.bytes.end(), {'R', 'o', 'w', 's'});
  f.Zeros(13);
  Button(f, 10, "bOK", "OK", kActionAccept);
  Button(f, 110, "bCancel", "Cancel", kActionCancel);
  if (addButton) Button(f, 210, "bAdd", "Add", uint8_t(kListActionAddRowInPlace));
  return f.End().bytes;
}

// An order: its item, then the two buttons.
std::vector<uint8_t> OrderForm() {
  FormBytes f;
  f.Head(1).Field(10, 10, 30, 200, kOrders, kName);
  Button(f, 10, "bOK", "OK", kActionAccept);
  Button(f, 110, "bCancel", "Cancel", kActionCancel);
  return f.End().bytes;
}

// An order entered with its customer's key first, then its item.
std::vector<uint8_t> OrderWithCustomerForm() {
  FormBytes f;
  f.Head(1).Field(10, 10, 30, 100, kOrders, kKey).Field(40, 10, 60, 200, kOrders, kName);
  Button(f, 10, "bOK", "OK", kActionAccept);
  Button(f, 110, "bCancel", "Cancel", kActionCancel);
  return f.End().bytes;
}

// One row: the order's item.
std::vector<uint8_t> RowsForm() {
  FormBytes f;
  return f.Head(1).Field(0, 0, 18, 200, kOrders, kName).End().bytes;
}

LangValue Typed(const std::string& text, uint8_t type) {
  LangValue value;
  std::string reason;
  EXPECT_TRUE(ConvertEntryText(text, type, nullptr, &value, &reason)) << text << ": " << reason;
  return value;
}

int32_t NewRecord(int16_t table, int32_t key, const std::string& name) {
  MakeNewRecord(table);
  LangValue k = Long(key), n = Typed(name, kFieldText);
  EXPECT_TRUE(WriteCurrentField(table, kKey, k));
  EXPECT_TRUE(WriteCurrentField(table, kName, n));
  DisposeValue(k);
  DisposeValue(n);
  EXPECT_EQ(SaveRecord(table), 0);
  const int32_t record = CurrentRecordOf(table);
  UnloadCurrentRecord(table);
  return record;
}

// The items of the customer's orders, in record order, read from the server.
std::vector<std::string> OrdersOf(int32_t customer) {
  const int32_t count = SelectRecordsWithValue(kOrders, kKey, Long(customer));
  std::vector<std::string> items;
  for (int32_t i = 0; i < count; ++i) {
    LangValue item;
    if (ReadStoredField(kOrders, GetSelectionRecordNumber(i, kOrders), kName, item)) items.push_back(Text(item));
    DisposeValue(item);
  }
  return items;
}

class SubformEntry : public SubformClientFixture {
 protected:
  explicit SubformEntry(const TestServerSettings& settings = kSettings) : SubformClientFixture(settings) {}

  // The body runs in a client process connected to the server, on a structure that holds the
  // forms, with the orders' key field related to the customers' key.
  void RunWithForms(std::function<void()> body) {
    RunConnected([&] {
      const int16_t structure = MakeStructure();
      body();
      ClosePseudoResFile(structure, false);
    });
  }

  int16_t MakeStructure() {
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "orders.q9b").c_str(), &spec);
    const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    EXPECT_GT(structure, 0);
    UsePseudoResFile(structure);
    const std::vector<uint8_t> customer = CustomerForm(), order = OrderForm(), rows = RowsForm();
    Add(kFormResourceType, 1, customer.data(), customer.size());
    Add(kFormResourceType, 2, order.data(), order.size());
    const std::vector<uint8_t> withCustomer = OrderWithCustomerForm();
    Add(kFormResourceType, 3, rows.data(), rows.size());
    Add(kFormResourceType, 4, withCustomer.data(), withCustomer.size());
    const std::vector<uint8_t> adding = CustomerForm(true);
    Add(kFormResourceType, 5, adding.data(), adding.size());
    AddFormList(GetTableDescriptor(kCustomers), kCustomers, {{"Customer Input", 1}, {"Customer With Add", 5}});
    AddFormList(GetTableDescriptor(kOrders), kOrders, {{"Order Input", 2}, {"Rows", 3}, {"Order And Customer", 4}});
    TbHandle orders = GetTableDescriptor(kOrders);
    SetFieldWord(orders, kKey, kFieldEntryRelatedTable, kCustomers);
    SetFieldWord(orders, kKey, kFieldEntryRelatedField, kKey);
    TbHandle customers = GetTableDescriptor(kCustomers);
    SetFieldWord(customers, kKey, kFieldEntryFlags, int16_t(FieldWord(customers, kKey, kFieldEntryFlags) | kFieldFlagIndexed));
    return structure;
  }

  // The customer's input form opened on the record, without a window.
  static std::unique_ptr<RecordEntryContext> OpenCustomer(int32_t record) {
    auto context = std::make_unique<RecordEntryContext>(kCustomers, record, true);
    std::unique_ptr<FormRecord> form;
    EXPECT_EQ(LoadTableForm(kCustomers, "Customer Input", &form), 0);
    context->SetForm(std::move(form), kCustomers);
    EXPECT_TRUE(context->Open());
    return context;
  }
  // Ada with six orders, her input form open on her record, and the orders' subform by its name.
  struct AdaWithOrders {
    std::unique_ptr<RecordEntryContext> customer;
    VFormObject_Subform* subform = nullptr;
    VFormListContext* rows = nullptr;
    FormObjectDesignation named;
  };
  static AdaWithOrders OpenAdaWithSixOrders() {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    for (const char* item : {"Lamp", "Desk", "Pen", "Chair", "Rug", "Mat"}) NewRecord(kOrders, 1, item);
    AdaWithOrders opened;
    opened.customer = OpenCustomer(ada);
    opened.subform = SubformOf(*opened.customer);
    opened.rows = opened.subform ? opened.subform->GetSubformContext() : nullptr;
    opened.named.byName = true;
    std::memcpy(opened.named.name, "\x04Rows", 5);
    return opened;
  }
  static std::string RowText(VFormListContext& rows, int32_t row) {
    return SubformClientFixture::RowText(rows, row, "<no record>");
  }
};

TEST_F(SubformEntry, TheRowsAreTheRecordsThatPointToTheParentAndTheyScroll) {
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    NewRecord(kCustomers, 2, "Bob");
    const char* items[] = {"Lamp", "Desk", "Pen", "Chair", "Rug", "Mat", "Vase"};
    for (int i = 0; i < 7; ++i) NewRecord(kOrders, i == 2 ? 2 : 1, items[i]);
    auto customer = OpenCustomer(ada);
    VFormObject_Subform* subform = SubformOf(*customer);
    ASSERT_NE(subform, nullptr);
    VFormListContext* rows = subform->GetSubformContext();
    ASSERT_NE(rows, nullptr) << "the orders' list context was made";
    ASSERT_EQ(rows->RowCount(), 6) << "Ada's orders, not Bob's";
    EXPECT_EQ(rows->RowHeight(), kRowHeight);
    const char* shown[] = {"Lamp", "Desk", "Chair", "Rug", "Mat", "Vase"};
    for (int32_t row = 0; row < 6; ++row) EXPECT_EQ(RowText(*rows, row), shown[row]) << "row " << row;
    EXPECT_FALSE(HasCurrentRecord(kOrders)) << "drawing leaves no order loaded";
    {
      // Drawn in a window: the selected row in the selection colour under its field's text, the others as they are.
      const TbRect bounds{60, 60, 260, 300};
      TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
      {
        VFormWindow formWindow(window, customer.get());
        rows->SelectRow(1);
        PaintWindowUpdate(&formWindow);
        HDC dc = TbGetPortHDCOf(&window->port);
        const int16_t h = kRowsLeft + 150;
        EXPECT_EQ(GetPixel(dc, h, kRowsTop + 10), RGB(255, 255, 255)) << "row 0";
        EXPECT_EQ(GetPixel(dc, h, kRowsTop + kRowHeight + 10), RGB(0xB8, 0xD4, 0xF8)) << "row 1, selected";
        EXPECT_EQ(GetPixel(dc, h, kRowsTop + 2 * kRowHeight + 10), RGB(255, 255, 255)) << "row 2";
        // The bar's track shows below its thumb, above the lower arrow.
        const ObjectRect bar = rows->GetScroller()->VerticalBar().rect;
        int coloured = 0;
        for (int16_t dy = 2; dy < 6; ++dy)
          for (int16_t dx = 4; dx < 8; ++dx)
            coloured += GetPixel(dc, int16_t(bar.left + dx), int16_t(bar.bottom - kScrollBarWidth - dy)) !=
                        RGB(255, 255, 255);
        EXPECT_GT(coloured, 0) << "the track is drawn";
      }
      TbDisposeWindow(window);
      rows->SelectRow(-1);
    }

    // Six rows of 20 in 100 pixels: 20 to scroll.
    VFormScroller* scroller = rows->GetScroller();
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->VerticalBar().maximum, 20);
    EXPECT_EQ(scroller->VerticalBar().page, 100);
    EXPECT_FALSE(scroller->HorizontalBar().present);
    EXPECT_EQ(subform->GetOuterRect().right, kRowsRight + kScrollBarWidth) << "the bar lies outside";
    struct Step { std::function<void()> act; int32_t scrolled; const char* what; };
    const Step kSteps[] = {
        {[&] { subform->HandleWheel(-1, 0); }, 10, "a wheel notch down scrolls one step"},
        {[&] { scroller->Act(true, kBarPartDownArrow); }, 20, "the arrow steps to the end"},
        {[&] { scroller->Act(true, kBarPartDownArrow); }, 20, "and no further"},
        {[&] { scroller->Act(true, kBarPartPageUp); }, 0, "a page up stops at the top"},
        {[&] { subform->HandleWheel(-3, 0); }, 20, "three notches, 30 pixels, kept at the end"},
        {[&] { scroller->HandleKey(138); }, 0, "the key to the start"},
        {[&] {
           subform->ScrollToLine(6, true);
           customer->UpdateObjects();  // the request waits for the update pass
         },
         20, "the last line forced to the top, as far as it goes"},
    };
    for (const Step& s : kSteps) {
      s.act();
      EXPECT_EQ(rows->ScrollV(), s.scrolled) << s.what;
      EXPECT_EQ(scroller->VerticalBar().value, s.scrolled) << s.what;
    }
    // A press on the bar's lower arrow, in window coordinates.
    rows->ScrollVerticallyTo(0);
    const ObjectRect bar = scroller->VerticalBar().rect;
    subform->HandleMouseDown(1, int16_t(bar.bottom - 2), int16_t(bar.left + 2));
    EXPECT_EQ(rows->ScrollV(), 10);
    EXPECT_EQ(rows->RowAtPoint(kRowsTop + 1, kRowsLeft + 1), 0) << "the first row is still partly shown";
    EXPECT_EQ(rows->RowAtPoint(kRowsTop + 15, kRowsLeft + 1), 1);

    // Keys move the selection and keep it in view.
    rows->ScrollVerticallyTo(0);
    customer->SetFocusObject(subform, kFocusByTab);
    EXPECT_EQ(rows->SelectedRow(), 0) << "tabbing in starts on the first row";
    for (int i = 0; i < 5; ++i) customer->Key(31, 0);
    EXPECT_EQ(rows->SelectedRow(), 5);
    EXPECT_EQ(rows->ScrollV(), 20) << "the last row scrolled into view";

    // Asking for the bars it has keeps the scroller; a horizontal bar replaces it.
    subform->SetScrollBars(false, true);
    EXPECT_EQ(rows->GetScroller(), scroller);
    subform->SetScrollBars(true, true);
    ASSERT_NE(rows->GetScroller(), nullptr);
    EXPECT_TRUE(rows->GetScroller()->HorizontalBar().present);
    EXPECT_TRUE(rows->GetScroller()->VerticalBar().present);
    EXPECT_EQ(subform->GetOuterRect().bottom, kRowsBottom + kScrollBarWidth);
    // Rows that may not be deleted are never cleared.
    EXPECT_TRUE(subform->CanClear());
    customer->GetForm()->pages[1][1]->subform.flags &= uint16_t(~kSubformRowsDeletable);
    EXPECT_FALSE(subform->CanClear());
    EXPECT_EQ(subform->EditClear(), 0);
    EXPECT_EQ(rows->RowCount(), 6);
    subform->EditSelectAll();
    EXPECT_EQ(rows->SelectedRows().size(), 6u);
    customer->EndWith(kEntryActionCancel);
  });
}

// The object commands reach a subform by its name: bars shown or hidden rebuild its scroller, a
// scroll to an item scrolls its rows, a move takes the rows and their bars along, and it stops
// being enterable.
TEST_F(SubformEntry, TheObjectCommandsGiveTheSubformBarsScrollMoveAndLockIt) {
  RunWithForms([&] {
    AdaWithOrders opened = OpenAdaWithSixOrders();
    auto& customer = opened.customer;
    VFormObject_Subform* subform = opened.subform;
    VFormListContext* rows = opened.rows;
    ASSERT_NE(rows, nullptr);
    const FormObjectDesignation& named = opened.named;
    auto apply = [&](int16_t kind, std::initializer_list<int32_t> values, bool flag) {
      FormObjectChange change;
      change.kind = kind;
      std::copy(values.begin(), values.end(), change.values);
      change.flag = flag;
      return Installed<FormCommandServices>().change(customer.get(), named, change);
    };

    EXPECT_EQ(apply(kChangeScrollBars, {1, 1}, false), 1);
    ASSERT_NE(rows->GetScroller(), nullptr);
    EXPECT_TRUE(rows->GetScroller()->HorizontalBar().present) << "the scroller was rebuilt with both bars";
    EXPECT_EQ(subform->GetOuterRect().bottom, kRowsBottom + kScrollBarWidth);

    EXPECT_EQ(apply(kChangeScrollTo, {6}, true), 1);
    EXPECT_EQ(rows->ScrollV(), 0) << "the scroll waits for the update pass";
    customer->UpdateObjects();
    EXPECT_EQ(rows->ScrollV(), 20) << "the last line scrolled as far up as it goes";

    const ObjectRect before = rows->GetContentRect();
    EXPECT_EQ(apply(kChangeRect, {15, 5, 0, 0}, false), 1);
    const ObjectRect after = rows->GetContentRect();
    EXPECT_EQ(after.left, before.left + 15) << "the rows follow the moved object";
    EXPECT_EQ(after.top, before.top + 5);
    EXPECT_EQ(rows->GetScroller()->VerticalBar().rect.left, after.right) << "and so does the bar";

    ASSERT_TRUE(rows->Enterable());
    EXPECT_EQ(apply(kChangeEnterable, {}, false), 1);
    EXPECT_FALSE(rows->Enterable());
    EXPECT_EQ(customer->GetForm()->pages[1][1]->subform.flags & kSubformEnterable, 0);
    customer->EndWith(kEntryActionCancel);
  });
}


// A size change asks the rows to end their entered row first: it is saved as Tab would save it, and
// the rows and their bar follow the new height. Hiding the subform takes its bars along.
TEST_F(SubformEntry, AResizeEndsTheEnteredRowSavedAndHidingHidesTheBars) {
  RunWithForms([&] {
    AdaWithOrders opened = OpenAdaWithSixOrders();
    ASSERT_NE(opened.rows, nullptr);
    VFormListContext& rows = *opened.rows;
    opened.customer->SetFocusObject(opened.subform, kFocusByTab);
    ASSERT_EQ(rows.EnteredRow(), 0) << "tabbing in enters the first row";
    opened.customer->Key('s', 0);  // replaces the selected "Lamp"
    FormObjectChange taller;
    taller.kind = kChangeRect;
    taller.resize = true;
    taller.values[3] = 40;  // the bottom 40 pixels lower
    EXPECT_EQ(Installed<FormCommandServices>().change(opened.customer.get(), opened.named, taller), 1);
    EXPECT_EQ(rows.EnteredRow(), -1) << "the resize ended the entered row";
    EXPECT_EQ(OrdersOf(1).front(), "s") << "and saved it";
    EXPECT_EQ(rows.VisibleHeight(), kRowsBottom - kRowsTop + 40);
    ASSERT_NE(rows.GetScroller(), nullptr);
    EXPECT_EQ(rows.GetScroller()->VerticalBar().page, rows.VisibleHeight()) << "the bar follows the rows";

    const ObjectRect bar = rows.GetScroller()->VerticalBar().rect;
    EXPECT_TRUE(rows.GetScroller()->IsOnBar(int16_t(bar.top + 2), int16_t(bar.left + 2)));
    opened.subform->SetHidden(true, true);
    EXPECT_FALSE(rows.GetScroller()->VerticalBar().visible);
    EXPECT_FALSE(rows.GetScroller()->IsOnBar(int16_t(bar.top + 2), int16_t(bar.left + 2))) << "a hidden bar takes no press";
    opened.subform->SetHidden(false, true);
    EXPECT_TRUE(rows.GetScroller()->VerticalBar().visible);
    opened.customer->EndWith(kEntryActionCancel);
  });
}

// Entered in place, the first row shows its field as the editor has it, not blacked out.
TEST_F(SubformEntry, TheRowEnteredInPlaceIsNotBlackedOut) {
  RunWithForms([&] {
    AdaWithOrders opened = OpenAdaWithSixOrders();
    ASSERT_NE(opened.rows, nullptr);
    const TbRect bounds{60, 60, 260, 300};
    TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    {
      VFormWindow formWindow(window, opened.customer.get());
      HDC dc = TbGetPortHDCOf(&window->port);
      opened.customer->SetFocusObject(opened.subform, kFocusByTab);
      ASSERT_EQ(opened.rows->EnteredRow(), 0) << "tabbing in enters the first row";
      PaintWindowUpdate(&formWindow);
      // The black pixels of the row's name area: the text alone, not the area.
      int black = 0;
      for (int16_t y = kRowsTop + 2; y < kRowsTop + 16; ++y)
        for (int16_t x = kRowsLeft + 2; x < kRowsLeft + 120; ++x) black += GetPixel(dc, x, y) == RGB(0, 0, 0);
      EXPECT_LT(black, 14 * 118 / 4) << "the entered row is not blacked out";
    }
    TbDisposeWindow(window);
    opened.customer->EndWith(kEntryActionCancel);
  });
}

// The area typed in is drawn in every row: the rows not entered show their own values, unfocused,
// as they did before the first row was entered.
TEST_F(SubformEntry, TheRowsNotEnteredShowTheirValuesWhileARowIsEntered) {
  RunWithForms([&] {
    AdaWithOrders opened = OpenAdaWithSixOrders();
    ASSERT_NE(opened.rows, nullptr);
    const TbRect bounds{60, 60, 260, 300};
    TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    {
      VFormWindow formWindow(window, opened.customer.get());
      HDC dc = TbGetPortHDCOf(&window->port);
      const auto secondRow = [&] {
        std::vector<COLORREF> pixels;
        for (int16_t y = kRowsTop + kRowHeight; y < kRowsTop + 2 * kRowHeight; ++y)
          for (int16_t x = kRowsLeft; x < kRowsLeft + 120; ++x) pixels.push_back(GetPixel(dc, x, y));
        return pixels;
      };
      PaintWindowUpdate(&formWindow);
      const std::vector<COLORREF> before = secondRow();
      int dark = 0;
      for (COLORREF c : before) dark += c == RGB(0, 0, 0);
      ASSERT_GT(dark, 40) << "the second order's item and its area's frame show";
      opened.customer->SetFocusObject(opened.subform, kFocusByTab);
      ASSERT_EQ(opened.rows->EnteredRow(), 0);
      PaintWindowUpdate(&formWindow);
      EXPECT_EQ(secondRow(), before) << "the second row is drawn as it was, its item shown, no focus frame";
    }
    TbDisposeWindow(window);
    opened.customer->EndWith(kEntryActionCancel);
  });
}

TEST_F(SubformEntry, ClicksAndKeysModifyAddAndDeleteRelatedRecords) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);  // the delete question is a real dialog, answered by the keys
  RunWithForms([&] {
    NewRecord(kCustomers, 1, "Ada");
    const int32_t bob = NewRecord(kCustomers, 2, "Bob");
    NewRecord(kOrders, 1, "Lamp");
    NewRecord(kOrders, 2, "Pen");
    int16_t left = 0;
    {
      RecordEntryContext probe(kCustomers, bob, true);
      probe.ShowNavigator();
      left = probe.GetContentLeft();
    }
    const int16_t h = kRowsLeft + 20;
    InputOnceShown input([&] {
      Click(At(left, kRowsTop + 5, h), 2);               // a double click opens Bob's order
      Type("\x1Ds\t\r");                                 // "Pens", accepted in the order's form
      Click(At(left, kRowsTop + 3 * kRowHeight, h), 2);  // below the rows: a new order
      Type("Mug\t\r");
      Click(At(left, kRowsTop + kRowHeight + 5, h));     // the new row chosen
      Type("\x08\r");                                    // deleted, the question answered yes
      Click(At(left, kRowsTop + 5, h));
      Type("\x08\x1B");                                  // the question answered no
      Type("\x1B");                                      // the customer's entry cancelled
    });
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kCustomers, "Customer Input", &form), 0);
    EXPECT_FALSE(EnterRecordWithForm(std::move(form), kCustomers, bob, true));
    EXPECT_EQ(TbGetWindowList(), nullptr) << "every window closed";
    EXPECT_EQ(OrdersOf(2), std::vector<std::string>{"Pens"}) << "modified, added and deleted on the server";
    EXPECT_EQ(OrdersOf(1), std::vector<std::string>{"Lamp"}) << "another customer's orders untouched";
    EXPECT_EQ(RecordCountOf(kOrders), 2);
  });
  SetAlertsAllowed(alerts);
}

// Tab from the customer's key into the subform enters its first row in place: what is typed goes to
// the row's item, the next Tab saves it and enters the next row, and past the last row the subform
// is left with that row saved too. Escape in an entered row drops what was typed there.
TEST_F(SubformEntry, TabEntersTheRowsInPlaceAndEachIsSavedWhenLeft) {
  RunWithForms([&] {
    NewRecord(kCustomers, 1, "Ada");
    const int32_t bob = NewRecord(kCustomers, 2, "Bob");
    NewRecord(kOrders, 2, "Pen");
    NewRecord(kOrders, 2, "Pad");
    NewRecord(kOrders, 1, "Lamp");
    InputOnceShown input([&] {
      Type("\t\x1Ds\t\x1Ds\t");  // into row 0, after its selected name, on to row 1, out of the subform
      Type("\x1B");         // the customer's entry cancelled: the rows were saved on their own
    });
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kCustomers, "Customer Input", &form), 0);
    EXPECT_FALSE(EnterRecordWithForm(std::move(form), kCustomers, bob, true));
    EXPECT_EQ(OrdersOf(2), (std::vector<std::string>{"Pens", "Pads"})) << "each row saved as it was left";
    EXPECT_EQ(OrdersOf(1), std::vector<std::string>{"Lamp"});
    EXPECT_EQ(TbGetWindowList(), nullptr);
    {
      InputOnceShown again([&] { Type("\tx\x1B\x1B"); });  // typed in row 0, dropped by Escape
      ASSERT_EQ(LoadTableForm(kCustomers, "Customer Input", &form), 0);
      EXPECT_FALSE(EnterRecordWithForm(std::move(form), kCustomers, bob, true));
    }
    EXPECT_EQ(OrdersOf(2), (std::vector<std::string>{"Pens", "Pads"})) << "Escape dropped the row's change";
  });
}

// An order's item made mandatory: a row emptied is refused with one alert, whether the Tab leads on
// to the next row or out of the subform, and the row stays entered: Escape then drops the change
// (rather than cancelling the customer) and OK keeps the orders as they were.
TEST_F(SubformEntry, ARowRefusedByItsTablesChecksIsToldOnceAndStaysEntered) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);
  RunWithForms([&] {
    const int32_t bob = NewRecord(kCustomers, 2, "Bob");
    NewRecord(kOrders, 2, "Pen");
    NewRecord(kOrders, 2, "Pad");
    TbHandle orders = GetTableDescriptor(kOrders);
    const int16_t flags = FieldWord(orders, kName, kFieldEntryFlags);
    SetFieldWord(orders, kName, kFieldEntryFlags, int16_t(uint16_t(flags) | kFieldFlagMandatory));
    struct Case {
      const char* keys;
      const char* what;
    };
    const Case kCases[] = {
        {"\t\b\t", "row 0, the Tab on to row 1"},
        {"\t\x1f\b\t", "row 1, the Tab out of the subform"},
    };
    for (const Case& c : kCases) {
      const RefusedRowEntry run = EnterRefusingARow(kCustomers, bob, "Customer Input", c.keys);
      EXPECT_TRUE(run.accepted) << c.what << ": the customer was accepted";
      EXPECT_TRUE(run.allGiven) << c.what;
      EXPECT_EQ(run.alerts, 1) << c.what;
      EXPECT_EQ(OrdersOf(2), (std::vector<std::string>{"Pen", "Pad"})) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what;
    }
    SetFieldWord(orders, kName, kFieldEntryFlags, flags);
  });
  SetAlertsAllowed(alerts);
}

// The add button (action 33) enters a new order in a row after the last, given the customer's key:
// left by Escape nothing is saved, left by Tab it is saved at once and joins the rows.
TEST_F(SubformEntry, TheAddButtonEntersANewRowInPlaceSavedWhenLeft) {
  RunWithForms([&] {
    NewRecord(kCustomers, 1, "Ada");
    const int32_t bob = NewRecord(kCustomers, 2, "Bob");
    NewRecord(kOrders, 2, "Pen");
    int16_t left = 0;
    {
      RecordEntryContext probe(kCustomers, bob, true);
      probe.ShowNavigator();
      left = probe.GetContentLeft();
    }
    const DisplayPoint add = At(left, 160, 230);
    InputOnceShown input([&] {
      Type("\t\t");     // into the subform's row and out again, unchanged
      Type("\x1B");      // the customer cancelled: nothing was focused in the subform
    });
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kCustomers, "Customer With Add", &form), 0);
    EXPECT_FALSE(EnterRecordWithForm(std::move(form), kCustomers, bob, true));
    {
      InputOnceShown again([&] {
        Type("\t");        // into the first row
        Click(add);
        Type("Cap\x1B");   // a new row dropped
        Click(add);
        Type("Pin\t");     // a new row saved as it is left
        Type("\x1B");      // the customer's entry cancelled: the row was saved on its own
      });
      ASSERT_EQ(LoadTableForm(kCustomers, "Customer With Add", &form), 0);
      EXPECT_FALSE(EnterRecordWithForm(std::move(form), kCustomers, bob, true));
    }
    EXPECT_EQ(OrdersOf(2), (std::vector<std::string>{"Pen", "Pin"})) << "the row left by Tab saved with the key";
    EXPECT_EQ(OrdersOf(1), std::vector<std::string>{});
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

// The wheel over the subform in the entry's window scrolls its rows: two notches down, a row of 20
// pixels, and the double click at the top then opens the second order.
TEST_F(SubformEntry, TheWheelInTheEntryWindowScrollsTheRows) {
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    const char* items[] = {"Lamp", "Desk", "Chair", "Rug", "Mat", "Vase"};
    for (const char* item : items) NewRecord(kOrders, 1, item);
    int16_t left = 0;
    {
      RecordEntryContext probe(kCustomers, ada, true);
      probe.ShowNavigator();
      left = probe.GetContentLeft();
    }
    InputOnceShown input([&] {
      DisplayInjectWheel(At(left, kRowsTop + 30, kRowsLeft + 20), -2);
      Click(At(left, kRowsTop + 5, kRowsLeft + 20), 2);
      Type("\x1Ds\t\r\x1B");
    });
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kCustomers, "Customer Input", &form), 0);
    EXPECT_FALSE(EnterRecordWithForm(std::move(form), kCustomers, ada, true));
    EXPECT_EQ(OrdersOf(1), (std::vector<std::string>{"Lamp", "Desks", "Chair", "Rug", "Mat", "Vase"}));
  });
}

// The bar's thumb pressed and dragged to the end of the track, in the entry window: the rows follow
// it, so the row shown at the top once it is released is the second order, which a double click opens.
TEST_F(SubformEntry, TheThumbDraggedScrollsTheRows) {
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    const char* items[] = {"Lamp", "Desk", "Chair", "Rug", "Mat", "Vase"};
    for (const char* item : items) NewRecord(kOrders, 1, item);
    const int16_t left = EntryContentLeft(kCustomers, ada);
    // Six rows of 20 in 100 pixels: the thumb takes 56 of the 68 track pixels and travels 12.
    const DisplayPoint grip = At(left, kRowsTop + kScrollBarWidth + 20, kRowsRight + kScrollBarWidth / 2);
    const DisplayPoint half{.v = int16_t(grip.v + 6), .h = grip.h}, past{.v = int16_t(grip.v + 40), .h = grip.h};
    InputSteps steps({[&] { DisplayInjectMouseDown(grip); },
                      [&] { DisplayMoveMouse(half); },
                      [&] { DisplayMoveMouse(past); },
                      [&] { DisplayInjectMouseUp(past); },
                      [&] { Click(At(left, kRowsTop + 5, kRowsLeft + 20), 2); },
                      [&] { Type("\x1Ds\t\r"); },
                      [&] { Type("\x1B"); }},
                     false);
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kCustomers, "Customer Input", &form), 0);
    EXPECT_FALSE(EnterRecordWithForm(std::move(form), kCustomers, ada, true));
    EXPECT_TRUE(steps.AllGiven());
    EXPECT_EQ(OrdersOf(1), (std::vector<std::string>{"Lamp", "Desks", "Chair", "Rug", "Mat", "Vase"}))
        << "the top row after the drag was the second order";
  });
}

// A row whose record another client deletes while it is shown leaves the rows when they are taken
// again; opening it changes nothing and keeps the subform working.
// Opening the form selects the rows once (the loading of the values takes them as the subform's
// opening left them); taking them again later selects afresh.
TEST_F(SubformEntry, OpeningTheFormSelectsTheRowsOnceAndLaterReloadsSelectAfresh) {
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    NewRecord(kOrders, 1, "Lamp");
    NewRecord(kOrders, 2, "Desk");
    const uint64_t& selections = CurrentDataEntryState().subformSelections;
    const uint64_t before = selections;
    auto customer = OpenCustomer(ada);
    VFormListContext* rows = SubformOf(*customer)->GetSubformContext();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(selections - before, 1u) << "one selection as the form opened";
    NewRecord(kOrders, 1, "Pen");
    rows->ResetRows();
    EXPECT_EQ(selections - before, 2u);
    EXPECT_EQ(rows->RowCount(), 2) << "the new order is among the rows taken again";
    EXPECT_EQ(RowText(*rows, 1), "Pen");
    customer->EndWith(kEntryActionCancel);
  });
}

TEST_F(SubformEntry, ARowDeletedElsewhereLeavesTheRows) {
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    NewRecord(kOrders, 1, "Lamp");
    const int32_t desk = NewRecord(kOrders, 1, "Desk");
    auto customer = OpenCustomer(ada);
    VFormListContext* rows = SubformOf(*customer)->GetSubformContext();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->RowCount(), 2);
    // The other client: a process of its own with its own connection.
    bool deleted = false;
    const int16_t other = Spawn([&](LanguageTask*) {
      if (OpenProcessConnection(server.Address().c_str(), "Designer", "") == 0)
        deleted = DeleteRecordNumber(kOrders, desk) == 0;
      ForgetClientTables(CurrentProcessNumber());
    });
    ASSERT_GT(other, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ProcessIsAlive(other) && std::chrono::steady_clock::now() < limit) YieldToScheduler();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(RowText(*rows, 1), "<no record>") << "the gone row draws nothing";
    EXPECT_FALSE(rows->ModifyRow(1)) << "the gone record cannot be entered";
    EXPECT_EQ(rows->RowCount(), 1) << "the rows were taken again";
    EXPECT_EQ(RowText(*rows, 0), "Lamp");
    customer->EndWith(kEntryActionCancel);
  });
}

// Without data entry a subform has no rows; a subform whose table is being entered in the same
// process shows nothing either.
TEST_F(SubformEntry, NoContextWithoutDataEntryOrWhileItsTableIsEntered) {
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    NewRecord(kOrders, 1, "Lamp");
    InstallHook<SubformServices>(ServiceHook<SubformServices>::kStandard);
    {
      auto customer = OpenCustomer(ada);
      EXPECT_EQ(SubformOf(*customer)->GetSubformContext(), nullptr);
      EXPECT_FALSE(SubformOf(*customer)->CanTakeFocus(kFocusByTab));
      customer->EndWith(kEntryActionCancel);
    }
    InstallDataEntryHooks();
    RecordEntryContext order(kOrders, kNewRecord, true);
    auto customer = OpenCustomer(ada);
    EXPECT_EQ(SubformOf(*customer)->GetSubformContext(), nullptr) << "an order is being entered";
    customer->EndWith(kEntryActionCancel);
  });
}

// The related table's groups: outside its read group the subform shows nothing; outside both its
// change and add groups it shows the rows without entering them; outside its delete group its rows
// are not deleted.
TEST_F(SubformEntry, TheRelatedTablesGroupsDecideWhatTheSubformShowsAndEnters) {
  struct Case { const char* what; std::initializer_list<int32_t> outside; bool shown; bool enterable; int32_t deleted; };
  const Case kCases[] = {
      {"in every group", {}, true, true, 1},
      {"outside the read group", {kReadGroupAt}, false, false, 0},
      {"outside the change and add groups", {kChangeGroupAt, kAddGroupAt}, true, false, 1},
      {"outside the change group only", {kChangeGroupAt}, true, true, 1},
      {"outside the delete group", {kDeleteGroupAt}, true, true, 0},
  };
  RunWithForms([&] {
    SetTableGroups(kOrders, {});
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    UserOutsideGroup user;
    for (const Case& c : kCases) {
      NewRecord(kOrders, 1, "Lamp");
      SetTableGroups(kOrders, c.outside);
      auto customer = OpenCustomer(ada);
      VFormListContext* rows = SubformOf(*customer)->GetSubformContext();
      EXPECT_EQ(rows != nullptr, c.shown) << c.what;
      if (rows) {
        EXPECT_EQ(rows->Enterable(), c.enterable) << c.what;
        EXPECT_EQ(rows->DeleteRows({0}), c.deleted) << c.what;
      }
      customer->EndWith(kEntryActionCancel);
    }
    SetTableGroups(kOrders, {});
  });
}

// The related record of a typed key: one match needs no dialog, none answers -1, several are chosen
// in "Select Record" by keys (or the first of them without a dialog), a key without an index finds
// nothing.
TEST_F(SubformEntry, ARelatedRecordIsFoundOrChosenInSelectRecord) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    const int32_t bob = NewRecord(kCustomers, 2, "Bob");
    const int32_t bea = NewRecord(kCustomers, 2, "Bea");
    struct Case { int32_t key; int16_t display; const char* keys; int32_t found; bool cancelled; const char* what; };
    const Case kCases[] = {
        {1, kChooseDisplayField, "", ada, false, "one match: no dialog"},
        {9, kChooseDisplayField, "", -1, false, "no match"},
        {2, kNoSelectDialog, "", bob, false, "several without a dialog: the first"},
        {2, kChooseDisplayField, "\x1f\x1f\r", bea, false, "the second line chosen by the arrows, Return accepts"},
        {2, kChooseDisplayField, "\x1f\x1B", -1, true, "Escape cancels the choice"},
    };
    for (const Case& c : kCases) {
      Type(c.keys);
      bool cancelled = false;
      EXPECT_EQ(FindRelatedRecord(kKey, kCustomers, c.display, Long(c.key), &cancelled), c.found) << c.what;
      EXPECT_EQ(cancelled, c.cancelled) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what << ": the dialog closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
    EXPECT_EQ(FirstDisplayableField(kCustomers), kKey);
    const RelatedLookup lookup{kKey, kCustomers, kName};
    ASSERT_EQ(SelectRecordsWithValue(kCustomers, kKey, Long(2)), 2);
    EXPECT_EQ(RelatedFieldText(lookup, kName, 1), "Bea");
    EXPECT_EQ(RelatedFieldText(lookup, kKey, 0), "2");
    TbHandle customers = GetTableDescriptor(kCustomers);
    SetFieldWord(customers, kKey, kFieldEntryFlags, int16_t(FieldWord(customers, kKey, kFieldEntryFlags) & ~kFieldFlagIndexed));
    EXPECT_EQ(FindRelatedRecord(kKey, kCustomers, kChooseDisplayField, Long(1)), -1) << "no index on the key";
  });
  SetAlertsAllowed(alerts);
}

// Leaving an order's customer key: the customer is loaded; a key no customer holds offers to create
// one in the customers' input form with the key filled, which saves it; cancelling the question
// keeps the user in the field.
TEST_F(SubformEntry, LeavingARelatedFieldLoadsOrCreatesTheRelatedRecord) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);
  RunWithForms([&] {
    const int32_t ada = NewRecord(kCustomers, 1, "Ada");
    TbHandle orders = GetTableDescriptor(kOrders);
    SetFieldWord(orders, kKey, kFieldEntryFlags, int16_t(FieldWord(orders, kKey, kFieldEntryFlags) | kFieldFlagAutoManyToOne));
    SetFieldWord(orders, kKey, kFieldEntryOptions, int16_t(kFieldOptionAutoCreate));
    auto enterOrder = [] {
      std::unique_ptr<FormRecord> form;
      EXPECT_EQ(LoadTableForm(kOrders, "Order And Customer", &form), 0);
      return EnterRecordWithForm(std::move(form), kOrders, kNewRecord, true);
    };

    Type("1\tLamp\t\r");
    EXPECT_TRUE(enterOrder());
    EXPECT_EQ(CurrentRecordOf(kCustomers), ada) << "the related customer loaded";
    EXPECT_EQ(OrdersOf(1), std::vector<std::string>{"Lamp"});

    // 7: the question, Return creates; the customers' form opens on the key, Tab and Return accept.
    Type("7\t\r\t\rPen\t\r");
    EXPECT_TRUE(enterOrder());
    EXPECT_EQ(TbGetWindowList(), nullptr);
    EXPECT_EQ(OrdersOf(7), std::vector<std::string>{"Pen"});
    ASSERT_EQ(SelectRecordsWithValue(kCustomers, kKey, Long(7)), 1) << "the linked customer was saved";

    // 8: the question cancelled keeps the user in the field; Escape then cancels the order.
    Type("8\t\x1B\x1B");
    EXPECT_FALSE(enterOrder());
    EXPECT_EQ(SelectRecordsWithValue(kCustomers, kKey, Long(8)), 0) << "no customer made";
    EXPECT_TRUE(OrdersOf(8).empty());
    EXPECT_EQ(RecordCountOf(kCustomers), 2);
  });
  SetAlertsAllowed(alerts);
}

// The structure's automatic-transaction option.
void SetAutomaticTransactions(bool on) {
  SetTableGroups(kCustomers, {});  // the properties made when the client has none
  TbHandle properties = StructureProperties();
  ASSERT_NE(properties, nullptr);
  uint16_t flags = 0;
  std::memcpy(&flags, *properties + 2, sizeof flags);
  flags = on ? uint16_t(flags | 0x80) : uint16_t(flags & ~0x80);
  std::memcpy(*properties + 2, &flags, sizeof flags);
}

// With the option on, the creation of a linked record opens a transaction that the order's entry
// ends: validated when the order is saved, cancelled when it is dropped. Without the option none
// is opened, and a transaction the process opened itself is left open for it.
TEST_F(SubformEntry, ALinkedRecordsAutomaticTransactionEndsWithTheEntryThatNeededIt) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);
  RunWithForms([&] {
    TbHandle orders = GetTableDescriptor(kOrders);
    SetFieldWord(orders, kKey, kFieldEntryFlags, int16_t(FieldWord(orders, kKey, kFieldEntryFlags) | kFieldFlagAutoManyToOne));
    SetFieldWord(orders, kKey, kFieldEntryOptions, int16_t(kFieldOptionAutoCreate));
    struct Case {
      const char* what;
      bool option, ownTransaction;
      int16_t end;
      bool openWhileEntered, orderStored, openAfter;
    };
    const Case kCases[] = {
        {"accepted", true, false, kEntryActionAccept, true, true, false},
        {"cancelled", true, false, kEntryActionCancel, true, false, false},
        {"option off", false, false, kEntryActionAccept, false, true, false},
        {"the process's own", true, true, kEntryActionAccept, true, true, true},
    };
    int32_t key = 20;
    for (const Case& c : kCases) {
      ++key;
      SetAutomaticTransactions(c.option);
      if (c.ownTransaction) ASSERT_EQ(StartProcessTransaction(), 0) << c.what;
      auto order = std::make_unique<RecordEntryContext>(kOrders, kNewRecord, true);
      std::unique_ptr<FormRecord> form;
      ASSERT_EQ(LoadTableForm(kOrders, "Order And Customer", &form), 0);
      order->SetForm(std::move(form), kOrders);
      ASSERT_TRUE(order->Open()) << c.what;
      LangValue k = Long(key), n = Typed("Lamp", kFieldText);
      ASSERT_TRUE(WriteCurrentField(kOrders, kKey, k));
      ASSERT_TRUE(WriteCurrentField(kOrders, kName, n));
      DisposeValue(n);
      MarkCurrentRecordChanged(kOrders);
      const RuntimeObjectRecord* keyObject = nullptr;
      for (VFormObject* object : order->CurrentObjects())
        if (object->GetRecord()->fieldNumber == kKey) keyObject = object->GetRecord();
      ASSERT_NE(keyObject, nullptr);
      // The question, Return creates; the customers' form opens on the key, Tab and Return accept.
      Type("\r\t\r");
      EXPECT_TRUE(order->AcceptLeftFieldValue(*keyObject)) << c.what;
      EXPECT_EQ(SelectRecordsWithValue(kCustomers, kKey, k), 1) << c.what << ": the linked customer saved";
      EXPECT_EQ(ProcessInTransaction(), c.openWhileEntered) << c.what;
      order->EndWith(c.end);
      EXPECT_TRUE(FinishEntryStep(*order)) << c.what << ": " << order->Notice();
      order.reset();
      EXPECT_EQ(ProcessInTransaction(), c.openAfter) << c.what;
      if (c.ownTransaction) EXPECT_EQ(ValidateProcessTransaction(), 0);
      EXPECT_EQ(OrdersOf(key), c.orderStored ? std::vector<std::string>{"Lamp"} : std::vector<std::string>{}) << c.what;
      DisposeValue(k);
    }
  });
  SetAlertsAllowed(alerts);
}

// A related table outside the user's read group is not looked in for a missing record: the typed
// key is emptied and the order goes on without a customer; none is offered for creation.
TEST_F(SubformEntry, ARelatedTableTheUserMayNotReadEmptiesTheKeyInsteadOfCreatingItsRecord) {
  RunWithForms([&] {
    SetTableGroups(kCustomers, {});
    NewRecord(kCustomers, 1, "Ada");
    TbHandle orders = GetTableDescriptor(kOrders);
    SetFieldWord(orders, kKey, kFieldEntryFlags, int16_t(FieldWord(orders, kKey, kFieldEntryFlags) | kFieldFlagAutoManyToOne));
    SetFieldWord(orders, kKey, kFieldEntryOptions, int16_t(kFieldOptionAutoCreate));
    UserOutsideGroup user;
    SetTableGroups(kCustomers, {kReadGroupAt});
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kOrders, "Order And Customer", &form), 0);
    {
      InputOnceShown keys([] { Type("7\tPen\t\r"); });
      EXPECT_TRUE(EnterRecordWithForm(std::move(form), kOrders, kNewRecord, true));
    }
    EXPECT_EQ(TbGetWindowList(), nullptr) << "no customer's form opened";
    EXPECT_TRUE(OrdersOf(7).empty());
    EXPECT_EQ(OrdersOf(0), std::vector<std::string>{"Pen"}) << "the order saved with its key emptied";
    SetTableGroups(kCustomers, {});
    EXPECT_EQ(RecordCountOf(kCustomers), 1) << "no customer made";
  });
}

// With an alpha code beside them: the orders' code points to the customers' code, which offers the
// codes that begin with what was typed.
constexpr int16_t kCode = 3;
const TestServerSettings kCodeSettings{.fieldTypes = {kFieldLong, kFieldText, kFieldAlpha}};

std::vector<uint8_t> OrderByCodeForm() {
  FormBytes f;
  f.Head(1).Field(10, 10, 30, 100, kOrders, kCode).Field(40, 10, 60, 200, kOrders, kName);
  Button(f, 10, "bOK", "OK", kActionAccept);
  Button(f, 110, "bCancel", "Cancel", kActionCancel);
  return f.End().bytes;
}

std::string StoredCode(int32_t record) {
  LangValue code;
  std::string text = ReadStoredField(kOrders, record, kCode, code) ? Text(code) : "<none>";
  DisposeValue(code);
  return text;
}

class CodeEntry : public SubformEntry {
 protected:
  CodeEntry() : SubformEntry(kCodeSettings) {}
};

TEST_F(CodeEntry, AWildcardFindsTheKeysThatBeginWithTheTypedTextAndIsDroppedWhenNoneDoes) {
  RunWithForms([&] {
    for (TbHandle d : {GetTableDescriptor(kCustomers), GetTableDescriptor(kOrders)}) SetFieldWord(d, kCode, kFieldEntryAlphaLength, 20);
    TbHandle customers = GetTableDescriptor(kCustomers);
    SetFieldWord(customers, kCode, kFieldEntryFlags, int16_t(kFieldFlagIndexed));
    TbHandle orders = GetTableDescriptor(kOrders);
    SetFieldWord(orders, kCode, kFieldEntryRelatedTable, kCustomers);
    SetFieldWord(orders, kCode, kFieldEntryRelatedField, kCode);
    SetFieldWord(orders, kCode, kFieldEntryFlags, int16_t(kFieldFlagAutoManyToOne));
    SetFieldWord(orders, kCode, kFieldEntryOptions, int16_t(kFieldOptionAutoWildcard));
    const std::vector<uint8_t> form = OrderByCodeForm();
    Add(kFormResourceType, 5, form.data(), form.size());
    struct Named { const char* code; int32_t record; } customersByCode[] = {{"ABC", -1}, {"XYZ", -1}};
    for (Named& c : customersByCode) {
      MakeNewRecord(kCustomers);
      LangValue code = Typed(c.code, kFieldAlpha);
      EXPECT_TRUE(WriteCurrentField(kCustomers, kCode, code));
      DisposeValue(code);
      EXPECT_EQ(SaveRecord(kCustomers), 0);
      c.record = CurrentRecordOf(kCustomers);
      UnloadCurrentRecord(kCustomers);
    }
    struct Case { const char* keys; const char* stored; int32_t customer; const char* what; };
    const Case kCases[] = {
        {"XY\tVase\t\r", "XY@", customersByCode[1].record, "the wildcard added finds XYZ"},
        {"AB@\tLamp\t\r", "AB@", customersByCode[0].record, "a wildcard typed is not doubled"},
        {"Q\tPen\t\r", "Q", -1, "none begins with Q: the code shown again as typed"},
    };
    for (const Case& c : kCases) {
      Type(c.keys);
      std::unique_ptr<FormRecord> entry;
      ASSERT_EQ(LoadForm(5, kOrders, &entry), 0);
      EXPECT_TRUE(EnterRecordWithForm(std::move(entry), kOrders, kNewRecord, true)) << c.what;
      EXPECT_EQ(StoredCode(CurrentRecordOf(kOrders)), c.stored) << c.what;
      EXPECT_EQ(HasCurrentRecord(kCustomers) ? CurrentRecordOf(kCustomers) : -1, c.customer) << c.what;
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

}  // namespace
