// A list of a table's selection of 10,000 records on a client of a real server: the rows shown are
// fetched in one request per drawing pass once the form's fields are learned, whatever page is
// shown; keys and clicks posted to the event queue as the user gives them scroll the list, open a
// row in the input form, modify its record there and delete rows.
#include <chrono>
#include <cstring>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "app/dataentry/ANavigator.h"
#include "app/dataentry/DataEntryHooks.h"
#include "app/dataentry/EntryShellServices.h"
#include "app/dataentry/ListEntryContext.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/VDBPrefetcher.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientSearchServices.h"
#include "language/commands/RecordEntryServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/InputOnceShown.h"
#include "server/shell/tests/NumberedRecords.h"
#include "server/shell/tests/StoredFieldText.h"
#include "server/shell/tests/TableGroupWords.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VQ9Event.h"
#include "toolbox/views/TaskWindowEvents.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int16_t kNumber = 1, kName = 2;
constexpr int32_t kRecords = 10000;
constexpr int16_t kListForm = 7;
// The list form: a title above the header marker (20), a row of 20 pixels with the number and the name.
const ListMarkers kMarkers{20, 40, 40, 40};
constexpr int32_t kShownRows = 12;

const TestServerSettings kSettings{.prepare = [] { SaveNumberedRecords(kTable, kRecords); }, .fieldTypes = {kFieldLong, kFieldText}};

std::unique_ptr<RuntimeObjectRecord> Field(int16_t field, int16_t top, int16_t left, int16_t right) {
  auto object = std::make_unique<RuntimeObjectRecord>();
  object->type = kRecordField;
  object->fieldNumber = field;
  object->name = "f" + std::to_string(field);
  object->rect = ObjectRect{top, left, int16_t(top + 18), right};
  return object;
}

std::unique_ptr<FormRecord> ListForm() {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  auto title = std::make_unique<RuntimeObjectRecord>();
  title->type = kRecordText;
  title->text = "Numbers";
  title->rect = ObjectRect{2, 4, 18, 100};
  form->pages[1].push_back(std::move(title));
  form->pages[1].push_back(Field(kNumber, 21, 4, 80));
  form->pages[1].push_back(Field(kName, 21, 90, 260));
  form->LinkChains();
  return form;
}

// The input form: the name, then an accept, a cancel and an accept-and-next button.
std::unique_ptr<FormRecord> InputForm() {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  auto field = Field(kName, 10, 10, 200);
  field->rect.bottom = 30;
  form->pages[1].push_back(std::move(field));
  struct Button { const char* name; uint8_t action; int16_t left; };
  for (const Button& b : {Button{"ok", kActionAccept, 10}, Button{"cancel", kActionCancel, 110},
                          Button{"next", uint8_t(kEntryActionAcceptNext), 210}}) {
    auto button = std::make_unique<RuntimeObjectRecord>();
    button->type = kRecordActive;
    button->kind = kActiveButton;
    button->action = b.action;
    button->name = b.name;
    button->variable = std::string("b") + b.name;
    button->format = b.name;
    button->rect = ObjectRect{50, b.left, 70, int16_t(b.left + 80)};
    form->pages[1].push_back(std::move(button));
  }
  form->LinkChains();
  return form;
}

std::string StoredName(int32_t record) { return StoredFieldText(kTable, record, kName); }

uint64_t RequestsSent() {
  const ServerConnection* c = CurrentServerConnection();
  return c ? c->requestCount : 0;
}

class ListEntryOnAClient : public ClientMethodFixture {
 protected:
  ListEntryOnAClient() : ClientMethodFixture(kSettings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    TbFlushEvents(kTbEveryEvent, 0);
    ClientMethodFixture::TearDown();
  }
  // The right arrow comes with its key code, as the screen gives it: it leaves a field's selected
  // text for the caret after it.
  static void Type(const std::string& keys) {
    constexpr uint32_t kRightArrowCode = 0x7C;
    for (char c : keys) TbPostEvent(kTbKeyDown, (c == '\x1D' ? kRightArrowCode << 8 : 0) | uint8_t(c));
  }
  // Whether a key typed still waits: in the toolbox's queue, or already routed to this process,
  // where it would go to the next window the process opens.
  static bool KeyLeftOver() {
    constexpr uint16_t kKeys = kTbKeyDownMask | kTbAutoKeyMask;
    TbEventRecord event{};
    if (TbOwnEventAvail(kKeys, &event)) return true;
    VQ9Event* routed = GetProcessEvent(CurrentProcessNumber(), kKeys, false);
    const bool left = routed != nullptr;
    ReleaseEvent(&routed);
    return left;
  }
  // Nothing a step left, in either queue, reaches the next step's windows.
  static void FlushInput() {
    FlushProcessInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  // The lists of these tests hold 10^4 records.
  void RunConnected(std::function<void()> body) { ClientMethodFixture::RunConnected(std::move(body), 60); }
  static std::unique_ptr<saisierec_list> OpenList(bool modifiable) {
    auto list = std::make_unique<saisierec_list>(kTable, modifiable);
    list->SetVisibleRows(kShownRows);
    list->SetListForm(ListForm(), kListForm, kMarkers);
    list->SetInputFormSource(InputForm);
    return list;
  }
};

// A window of the list drawn now, with the requests it sent.
struct DrawnList {
  explicit DrawnList(saisierec_list& list) {
    int16_t width = 0, height = 0;
    list.GetFormSize(&width, &height);
    const TbRect bounds{40, 40, int16_t(40 + height), int16_t(40 + width)};
    window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    formWindow = std::make_unique<VFormWindow>(window, &list);
  }
  ~DrawnList() {
    formWindow.reset();
    TbDisposeWindow(window);
  }
  uint64_t Draw() {
    const uint64_t before = RequestsSent();
    PaintWindowUpdate(formWindow.get());
    return RequestsSent() - before;
  }
  TbWindowPtr window = nullptr;
  std::unique_ptr<VFormWindow> formWindow;
};

TEST_F(ListEntryOnAClient, EachPageOfTheListIsFetchedInOneRequestOnceItsFieldsAreLearned) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = OpenList(true);
    DrawnList drawn(*list);
    // The first pass knows no field yet: its rows are loaded one by one, and the fields learned.
    drawn.Draw();
    EXPECT_EQ(list->LastLoadedRows(), kShownRows) << "the first pass loads its rows";
    TbHandle layout = GetPseudoResource(kListLayoutType, kListForm, false);
    ASSERT_NE(layout, nullptr) << "the fields the form read are kept as its layout";
    ListLayout read;
    ASSERT_TRUE(ReadListLayout(reinterpret_cast<const uint8_t*>(*layout), TbGetHandleSize(layout), kTable, &read));
    ASSERT_EQ(read.fields.size(), 2u);
    EXPECT_EQ(read.fields[0].field, kNumber);
    EXPECT_EQ(read.fields[1].field, kName);
    struct Page { const char* what; std::function<void()> move; int32_t top; };
    const Page kPages[] = {
        {"the first page again", [] {}, 0},
        {"a page down", [&] { list->ListKey(0x0C); }, kShownRows},
        {"the wheel three lines down", [&] { list->Wheel(-3); }, kShownRows + 3},
        {"the end", [&] { list->ListKey(0x04); }, kRecords - kShownRows},
        {"a page up from the end", [&] { list->ListKey(0x0B); }, kRecords - 2 * kShownRows},
        {"the middle", [&] { list->ScrollTo(kRecords / 2); }, kRecords / 2},
    };
    for (const Page& p : kPages) {
      p.move();
      EXPECT_EQ(list->TopRow(), p.top) << p.what;
      EXPECT_EQ(drawn.Draw(), 1u) << p.what << ": one request for the page";
      EXPECT_EQ(list->LastCachedRows(), kShownRows) << p.what;
      EXPECT_EQ(list->LastLoadedRows(), 0) << p.what;
    }
    EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord) << "the list holds no record between its passes";
  });
}

TEST_F(ListEntryOnAClient, TheRowsShowTheirRecordsAndTheCurrentRowIsHighlighted) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = OpenList(false);
    DrawnList drawn(*list);
    drawn.Draw();
    list->ScrollTo(500);
    list->SelectRow(503);
    drawn.Draw();
    VDBPrefetcher prefetcher(kListForm, kTable);
    ASSERT_EQ(prefetcher.Fields().size(), 2u) << "the layout learned before";
    ASSERT_TRUE(prefetcher.Fetch(500, kShownRows));
    for (int32_t row = 500; row < 500 + kShownRows; ++row) {
      LangValue name;
      ASSERT_TRUE(prefetcher.GetValue(kTable, kName, row, &name)) << row;
      const uint8_t* chars = nullptr;
      int32_t length = 0;
      ASSERT_TRUE(LangValueText(name, &chars, &length));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(chars), size_t(length)),
                NameOf(GetSelectionRecordNumber(row, kTable)))
          << row;
      EXPECT_EQ(prefetcher.RowRecord(row, kTable), GetSelectionRecordNumber(row, kTable)) << row;
      DisposeValue(name);
    }
    EXPECT_TRUE(prefetcher.Fetch(kRecords + 50, 5));
    EXPECT_EQ(prefetcher.FirstRow(), kRecords - 1) << "a window past the end fetches the last row only";
    EXPECT_EQ(prefetcher.RowCount(), 1);
    // The highlighted row's band is tinted, the others white: rows are 20 high from the header (20).
    EXPECT_EQ(list->CurrentRow(), 503);
    EXPECT_EQ(list->RowAtPoint(20 + 3 * 20 + 5, 30), 503) << "the fourth row shown";
    EXPECT_EQ(list->RowAtPoint(10, 30), -1) << "the header is no row";
  });
}

// Events as the user gives them: Page Down twice, a double click on a row opens it in the input
// form, a name typed there and accepted is saved; Delete asks and deletes the current row; Escape
// cancels the list.
TEST_F(ListEntryOnAClient, PostedEventsScrollOpenModifyAndDeleteRows) {
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(true);  // the delete question is a real dialog, answered by Return
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = OpenList(true);
    TbPostEvent(kTbKeyDown, 0x0C);
    TbPostEvent(kTbKeyDown, 0x0C);
    // The third row shown (row 26): its window point is the window's corner (40, 40) plus the row's place.
    // The second click a pixel aside: both come at the same tick, which alone would count as one.
    for (int16_t i = 0; i < 2; ++i) {
      const DisplayPoint row{.v = int16_t(40 + 20 + 2 * 20 + 8), .h = int16_t(40 + 120 + i)};
      DisplayInjectMouseDown(row);
      DisplayInjectMouseUp(row);
    }
    Type("\x1D!\t\r");    // in the input form: typed after the name, then the accept button
    Type("\x7F\r");       // Delete in the list, Return says yes
    Type("\x1B");         // Escape cancels the list
    const int32_t opened = GetSelectionRecordNumber(2 * kShownRows + 2, kTable);
    RunListWindow(*list, "Numbers");
    EXPECT_TRUE(list->Cancelled());
    EXPECT_EQ(list->TopRow(), 2 * kShownRows) << "two pages down";
    EXPECT_EQ(StoredName(opened), "<none>") << "the row opened, modified, then deleted";
    EXPECT_EQ(SelectionSizeOf(kTable), kRecords - 1) << "the deleted row left the list";
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the list's and the input form's windows closed";
  });
  SetAlertsAllowed(alerts);
}

TEST_F(ListEntryOnAClient, ARowModifiedInTheInputFormShowsItsNewValue) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = OpenList(true);
    list->SelectRow(7);
    Type("\x1D?\t\r");  // after the selected name
    const int32_t record = GetSelectionRecordNumber(7, kTable);
    EXPECT_TRUE(list->OpenRow(7));
    EXPECT_EQ(StoredName(record), NameOf(record) + "?") << "the accepted input form saved the record";
    EXPECT_EQ(list->CurrentRow(), 7);
    DrawnList drawn(*list);
    drawn.Draw();
    drawn.Draw();
    VDBPrefetcher prefetcher(kListForm, kTable);
    ASSERT_TRUE(prefetcher.Fetch(7, 1));
    LangValue name;
    ASSERT_TRUE(prefetcher.GetValue(kTable, kName, 7, &name));
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(LangValueText(name, &chars, &length));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chars), size_t(length)), NameOf(record) + "?");
    DisposeValue(name);
    // A list that only displays opens its rows without saving what is typed.
    auto shown = OpenList(false);
    Type("#\t\r");
    EXPECT_TRUE(shown->OpenRow(7));
    EXPECT_EQ(StoredName(record), NameOf(record) + "?");
  });
}

// The demo's Customers input and list forms stored in the client's structure as the table's forms,
// its default input form first and its output form second, with the list's markers and the menu
// bars their entries name (0 none).
void StoreDemoCustomerForms(int16_t inputBar = 0, int16_t listBar = 0) {
  struct Stored { int16_t resource; const char* name; int16_t bar; };
  const Stored kForms[] = {{1101, "Customers Input", inputBar}, {1301, "Customers List", listBar}};
  std::vector<uint8_t> list(kFormListHeadSize, 0);
  const int16_t head[3] = {2, 1, 2};
  std::memcpy(list.data(), head, sizeof head);
  for (const Stored& f : kForms) {
    TbHandle source = TbGetResource(TbFourCC("FOQ9"), f.resource);
    ASSERT_NE(source, nullptr) << f.name;
    TbHandle copy = TbNewHandle(TbGetHandleSize(source));
    std::memcpy(*copy, *source, size_t(TbGetHandleSize(source)));
    ASSERT_TRUE(AddPseudoResource(copy, TbFourCC("FOQ9"), f.resource));
    std::vector<uint8_t> entry(kFormListEntrySize, 0);
    entry[0] = uint8_t(std::strlen(f.name));
    std::memcpy(entry.data() + 1, f.name, entry[0]);
    std::memcpy(entry.data() + kFormEntryNumber, &f.resource, 2);
    std::memcpy(entry.data() + kFormEntryMenuBar, &f.bar, 2);
    const int16_t markers[4] = {46, 24, 46, 46};  // footer, header, detail, break
    std::memcpy(entry.data() + kFormEntryMarkers, markers, sizeof markers);
    list.insert(list.end(), entry.begin(), entry.end());
  }
  TbHandle forms = TbNewHandle(int32_t(list.size()));
  std::memcpy(*forms, list.data(), list.size());
  constexpr int16_t kListNumber = 40;
  ASSERT_TRUE(AddPseudoResource(forms, kTableFormListType, kListNumber));
  std::memcpy(*TableDescriptor(kTable) + kDescriptorFieldListNumber, &kListNumber, 2);
}

// The table's own forms from the structure (the demo's Customers forms, stored in the client's
// structure here): a selection of one record goes straight to the input form, modifiable or only
// displayed, unless the list is forced; a larger one shows the list.
TEST_F(ListEntryOnAClient, ASelectionOfOneRecordGoesStraightToTheInputFormUnlessTheListIsForced) {
  RunConnected([&] {
    StoreDemoCustomerForms();
    const int32_t record = 5;
    const auto click = [](int16_t top, int16_t left) {
      // The demo input form's OK button (278, 288), the window's corner at (60, 60).
      const DisplayPoint at{.v = int16_t(60 + top + 8), .h = int16_t(60 + left + 8)};
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
    };
    struct Case { const char* what; bool modify; bool force; const char* keys; bool ok; int16_t answer; int32_t stored; };
    const Case kCases[] = {
        {"modified in the input form", true, false, "\x1D" "9", true, 1, 59},
        {"only displayed", false, false, "7", true, 1, 59},
        {"the list forced, Escape", true, true, "\x1B", false, 0, 59},
    };
    for (const Case& c : kCases) {
      SelectOnlyRecord(kTable, record);
      ASSERT_EQ(SelectionSizeOf(kTable), 1);
      Type(c.keys);
      if (c.ok) click(280, 290);
      EXPECT_EQ(ListSelection(kTable, c.modify, c.force, true, 2, 0), c.answer) << c.what;
      LangValue stored;
      ASSERT_TRUE(ReadStoredField(kTable, record, kNumber, stored)) << c.what;
      EXPECT_EQ(+stored.longValue, c.stored) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what << ": the windows closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    Type("\x0C\x1B");
    EXPECT_EQ(ListSelection(kTable, true, false, true, 2, 0), 0) << "the whole selection listed, then cancelled";
  });
}

// What the entries asked of the shell's form bars, a repeat of the same request counted once
// ("+4" shown, "-4" taken away). A bar shown again right after it was taken away, as a window's
// activation coming twice on a loaded machine does, counts once too: the order of the bars is what
// is checked.
std::string gFormBarCalls;
void NoteFormBar(int16_t bar, bool shown) {
  const std::string call = (shown ? "+" : "-") + std::to_string(bar) + ";";
  const auto endsWith = [](const std::string& calls, const std::string& tail) {
    return calls.size() >= tail.size() && calls.compare(calls.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (endsWith(gFormBarCalls, call)) return;
  const std::string pair = "+" + std::to_string(bar) + ";-" + std::to_string(bar) + ";";
  if (shown && endsWith(gFormBarCalls, pair)) {
    gFormBarCalls.resize(gFormBarCalls.size() - pair.size() / 2);  // the "-bar;" goes, to come again
    return;
  }
  gFormBarCalls += call;
}

// The table's forms name menu bars in their entries (the input form's stored negative, as an
// active bar is): the input form shown alone shows its bar while it runs, the list shows its own,
// which gives way to the input form's while a row is open and comes back after it.
TEST_F(ListEntryOnAClient, EachFormShowsTheMenuBarItsEntryNamesWhileItRuns) {
  const EntryShellServices saved = Installed<EntryShellServices>();
  InstallHook<EntryShellServices>(EntryShellServices{.showFormMenuBar = NoteFormBar});
  RunConnected([&] {
    StoreDemoCustomerForms(-4, 6);
    struct Case { const char* what; bool force; const char* keys; const char* calls; };
    const Case kCases[] = {
        {"one record: the input form alone", false, "\x1B", "+4;-4;"},
        {"the list, cancelled", true, "\x1B", "+6;-6;"},
        {"a row opened from the list, then both cancelled", true, "\r\x1B\x1B", "+6;-6;+4;-4;+6;-6;"},
    };
    for (const Case& c : kCases) {
      SelectOnlyRecord(kTable, 5);
      gFormBarCalls.clear();
      Type(c.keys);
      ListSelection(kTable, true, c.force, true, 2, 0);
      EXPECT_EQ(gFormBarCalls, c.calls) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what << ": the windows closed";
      FlushInput();
    }
  });
  InstallHook<EntryShellServices>(saved);
}

// A record shown alone in the input form gets a window of its own titled with the form's name, as
// the list's window is with its form's.
TEST_F(ListEntryOnAClient, TheWindowOfARecordShownAloneIsTitledWithItsFormsName) {
  RunConnected([&] {
    StoreDemoCustomerForms();
    SelectOnlyRecord(kTable, 5);
    unsigned char title[256] = {0};
    InputOnceShown input([&] {
      TbGetWTitle(TbFrontWindow(), title);
      Type("\x1B");
    });
    EXPECT_EQ(ListSelection(kTable, true, false, true, 2, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Customers Input");
  });
}

// Query by form (command 292) on the table's input form (the demo's Customers Input): what is typed
// into its number field, an operator before the value, selects the records a test of every record
// finds; accepted with nothing typed, nothing is queried and OK is 0.
TEST_F(ListEntryOnAClient, TheInputFormQueriedByFormSelectsWhatEachRecordHolds) {
  AddMethod(9, "qbf", {command_names::Commands("%QUERY EDITOR%([1])"), "<>vOK:=OK"});
  struct Case { const char* typed; std::function<bool(int32_t)> holds; int32_t ok; };
  const Case kCases[] = {
      {">=9990", [](int32_t n) { return n >= 9990; }, 1},
      {"<3", [](int32_t n) { return n < 3; }, 1},
      {"<=3", [](int32_t n) { return n <= 3; }, 1},
      {">9997", [](int32_t n) { return n > 9997; }, 1},
      {"#7", [](int32_t n) { return n != 7; }, 1},
      {"42", [](int32_t n) { return n == 42; }, 1},
      {"=", [](int32_t n) { return n == 0; }, 1},
      {"", nullptr, 0},
  };
  RunConnected([&] {
    StoreDemoCustomerForms();
    for (const Case& c : kCases) {
      ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
      InputOnceShown input([&] {
        Type(c.typed);
        // The demo input form's OK button (278, 288), the window's corner at (60, 60).
        const DisplayPoint accept{.v = int16_t(60 + 280 + 8), .h = int16_t(60 + 290 + 8)};
        DisplayInjectMouseDown(accept);
        DisplayInjectMouseUp(accept);
      });
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x03qbf"), &started);
      EXPECT_TRUE(started) << c.typed;
      EXPECT_EQ(PendingRuntimeError(), 0) << c.typed;
      EXPECT_EQ(InterprocessLong("<>vOK"), c.ok) << c.typed;
      int32_t expected = kRecords;
      if (c.holds) {
        expected = 0;
        for (int32_t n = 0; n < kRecords; ++n) expected += c.holds(n) ? 1 : 0;
      }
      ASSERT_EQ(SelectionSizeOf(kTable), expected) << c.typed;
      if (c.holds)
        for (int32_t row = 0; row < expected; ++row) {
          LangValue number;
          ASSERT_TRUE(ReadStoredField(kTable, GetSelectionRecordNumber(row, kTable), kNumber, number)) << c.typed;
          ASSERT_TRUE(c.holds(number.longValue)) << c.typed << ": row " << row << " holds " << number.longValue;
        }
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.typed << ": the search form closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// The input form's own buttons, the window's corner at (60, 60): accept and next, accept.
void ClickButton(int16_t top, int16_t left) {
  const DisplayPoint at{.v = int16_t(60 + top + 8), .h = int16_t(60 + left + 8)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}
constexpr int16_t kButtonsTop = 50, kAcceptLeft = 10, kNextLeft = 210;

// Accept and next in the input form opened from a row saves it and goes on with the next row in the
// same window; the list then shows the row the input form ended on as its current row.
TEST_F(ListEntryOnAClient, TheInputFormMovesThroughTheRowsAndTheListFollows) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = OpenList(true);
    const int32_t third = GetSelectionRecordNumber(3, kTable), fourth = GetSelectionRecordNumber(4, kTable);
    Type("\x1D+");  // after the selected name
    ClickButton(kButtonsTop, kNextLeft);
    Type("\x1D-");
    ClickButton(kButtonsTop, kAcceptLeft);
    EXPECT_TRUE(list->OpenRow(3));
    EXPECT_EQ(StoredName(third), NameOf(third) + "+");
    EXPECT_EQ(StoredName(fourth), NameOf(fourth) + "-");
    EXPECT_EQ(list->CurrentRow(), 4) << "the row the input form ended on";
    EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord) << "the list holds no record after its child";
  });
}

// The list form with a button in its header that adds records.
// The number the next window made gets (windows are numbered in the order they are made).
uint32_t NextWindowNumber() {
  const TbRect bounds{0, 0, 10, 10};
  TbWindowPtr probe = TbNewCWindow(nullptr, &bounds, nullptr, false, 0, kTbInFrontOfAll, false, 0);
  const uint32_t number = TbWindowToMessage(probe);
  TbDisposeWindow(probe);
  return number + 1;
}

std::unique_ptr<FormRecord> ListFormWithAddButton() {
  std::unique_ptr<FormRecord> form = ListForm();
  auto button = std::make_unique<RuntimeObjectRecord>();
  button->type = kRecordActive;
  button->kind = kActiveButton;
  button->action = uint8_t(kListActionAddRecord);
  button->name = "add";
  button->variable = "bAdd";
  button->format = "Add";
  button->rect = ObjectRect{1, 200, 19, 260};
  form->pages[1].push_back(std::move(button));
  form->LinkChains();
  return form;
}


// A button of the list form's footer, below the rows shown, takes its click where it shows: the add
// button there opens the input form on a new record, which the list gets as its new last row.
TEST_F(ListEntryOnAClient, TheFootersAddButtonTakesItsClickBelowTheRows) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = std::make_unique<saisierec_list>(kTable, true);
    list->SetVisibleRows(kShownRows);
    auto form = ListFormWithAddButton();
    form->pages[1].back()->rect = ObjectRect{int16_t(kMarkers.breakArea + 4), 200, int16_t(kMarkers.breakArea + 22), 260};
    const ObjectRect inForm = form->pages[1].back()->rect;
    list->SetListForm(std::move(form), kListForm, kMarkers);
    list->SetInputFormSource(InputForm);
    // The window's content lies at (40, 40); the footer starts below the rows shown.
    const int16_t footerTop = int16_t(kMarkers.header + kShownRows * kMarkers.RowHeight());
    const DisplayPoint at{.v = int16_t(40 + footerTop + (inForm.top - kMarkers.breakArea) + 8), .h = int16_t(40 + 230)};
    InputOnceShown input([&] {
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
      Type("Dee");
      Type("\t\r");  // the accept button: the next new record opens
      Type("\x1B");   // cancels it
      Type("\x1B");   // cancels the list
    });
    RunListWindow(*list, "Numbers");
    ASSERT_EQ(SelectionSizeOf(kTable), kRecords + 1) << "the footer's button added a record";
    EXPECT_EQ(StoredName(GetSelectionRecordNumber(kRecords, kTable)), "Dee");
  });
}

// The list's window widened by its size box within its form's limits: the rows widen, the name's
// field that grows with the width stretches, the footer's add button anchored to the right edge
// moves along and takes its click where it now shows, the title stays; a form with a maximum width
// stops the drag there and one fixed in width keeps it. Narrowed back past the form's own width,
// everything is where the form put it.
TEST_F(ListEntryOnAClient, AWidenedListMovesItsAnchoredObjectsWithinTheFormsLimits) {
  struct Case { const char* what; int16_t moreThanMaximum; bool fixed; int16_t widened; };
  const Case kCases[] = {
      {"a form's default limits", -1, false, 50},
      {"a maximum 30 wider than the form", 30, false, 30},
      {"a width fixed", -1, true, 0},
  };
  struct Shown {
    std::unique_ptr<saisierec_list> list;
    RuntimeObjectRecord *add, *name, *title;
    int16_t width, height;
    DisplayPoint corner;
  };
  const auto open = [](const Case& c) {
    Shown s;
    s.list = std::make_unique<saisierec_list>(kTable, true);
    s.list->SetVisibleRows(kShownRows);
    auto form = ListFormWithAddButton();
    s.add = form->FindByName("add");
    s.name = form->FindByName("f" + std::to_string(kName));
    s.title = form->pages[1].front().get();
    s.add->rect = ObjectRect{int16_t(kMarkers.breakArea + 4), 200, int16_t(kMarkers.breakArea + 22), 260};
    s.add->resizing = kResizeMoveH;
    s.name->resizing = kResizeGrowH;
    form->sizing.fixedH = c.fixed;
    FormRecord* record = form.get();
    s.list->SetListForm(std::move(form), kListForm, kMarkers);
    s.list->SetInputFormSource(InputForm);
    s.list->GetFormSize(&s.width, &s.height);
    if (c.moreThanMaximum >= 0) record->maxWidth = int16_t(s.width + c.moreThanMaximum);
    s.corner = DisplayPoint{.v = int16_t(40 + s.height - 4), .h = int16_t(40 + s.width - 4)};
    return s;
  };
  const auto drag = [](DisplayPoint from, int16_t by) {
    const DisplayPoint to{.v = from.v, .h = int16_t(from.h + by)};
    DisplayInjectMouseDown(from);
    DisplayMoveMouse(to);
    DisplayInjectMouseUp(to);
  };
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    int32_t records = kRecords;
    for (const Case& c : kCases) {
      {
        Shown s = open(c);
        InputOnceShown input([&] {
          drag(s.corner, 50);
          Type("\x1B");
        });
        RunListWindow(*s.list, "Numbers");
        int16_t width = 0, height = 0;
        s.list->GetFormSize(&width, &height);
        EXPECT_EQ(width, s.width + c.widened) << c.what;
        EXPECT_EQ(height, s.height) << c.what;
        EXPECT_EQ(s.add->rect.left, 200 + c.widened) << c.what << ": anchored to the right edge";
        EXPECT_EQ(s.add->rect.right, 260 + c.widened) << c.what;
        EXPECT_EQ(s.name->rect.left, 90) << c.what << ": growing, it keeps its left edge";
        EXPECT_EQ(s.name->rect.right, 260 + c.widened) << c.what;
        EXPECT_EQ(s.title->rect.left, 4) << c.what;
        EXPECT_EQ(s.title->rect.right, 100) << c.what;
      }
      {
        Shown s = open(c);
        const int16_t footerTop = int16_t(kMarkers.header + kShownRows * kMarkers.RowHeight());
        // Past the button's right edge in the form, when it moved.
        const DisplayPoint button{.v = int16_t(40 + footerTop + 4 + 8), .h = int16_t(40 + 255 + c.widened)};
        // Each step once the one before was taken: a drag follows the mouse where it is.
        InputSteps steps({[&] { drag(s.corner, 50); },
                          [&] {
                            DisplayInjectMouseDown(button);
                            DisplayInjectMouseUp(button);
                          },
                          [&] {
                            Type("Dee");
                            Type("\t\r");
                            Type("\x1B");
                          },
                          // 30 pixels narrower than the form's own width.
                          [&] { drag(DisplayPoint{.v = s.corner.v, .h = int16_t(s.corner.h + c.widened)}, int16_t(-c.widened - 30)); },
                          [&] { Type("\x1B"); }},
                         false);
        RunListWindow(*s.list, "Numbers");
        EXPECT_TRUE(steps.AllGiven()) << c.what;
        ++records;
        ASSERT_EQ(SelectionSizeOf(kTable), records) << c.what << ": the button took its click where it shows";
        int16_t width = 0, height = 0;
        s.list->GetFormSize(&width, &height);
        EXPECT_EQ(width, c.fixed ? s.width : s.width - 30) << c.what;
        EXPECT_EQ(s.add->rect.left, 200) << c.what << ": back where the form put it";
        EXPECT_EQ(s.name->rect.right, 260) << c.what;
      }
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// A list form as the form editor stores it, shown with the list palette before its rows: a new form
// widens with its size box; one stored fixed in width keeps the width the form and the strip give,
// the strip counted once.
TEST_F(ListEntryOnAClient, AStoredFixedWidthHoldsTheListsWindowWithItsPaletteStrip) {
  const auto stored = [](bool fixedWidth) {
    FormPages pages;
    pages.Resize(2);
    auto* title = new TextObject;
    title->text = "Numbers";
    title->bounds = {2, 4, 18, 100};
    AppendToChain(pages[1].first, pages[1].last, title, nullptr);
    struct Column { int16_t field, left, right; };
    for (const Column& column : {Column{kNumber, 4, 80}, Column{kName, 90, 260}}) {
      auto* field = new FieldObject;
      field->tableNumber = kTable;
      field->fieldNumber = column.field;
      field->bounds = {21, column.left, 39, column.right};
      AppendToChain(pages[1].first, pages[1].last, field, nullptr);
    }
    FormHeader header;
    header.fixedWidth = fixedWidth;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WriteStoredForm(&bytes, pages, header), 0);
    std::unique_ptr<FormRecord> form;
    EXPECT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), kTable, &form), 0);
    return form;
  };
  struct Case { const char* what; bool fixed; int16_t widened; };
  const Case kCases[] = {{"a new form", false, 50}, {"a width fixed", true, 0}};
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    for (const Case& c : kCases) {
      auto list = std::make_unique<saisierec_list>(kTable, true);
      list->SetVisibleRows(kShownRows);
      std::unique_ptr<FormRecord> form = stored(c.fixed);
      ASSERT_NE(form, nullptr) << c.what;
      EXPECT_EQ(form->sizing.fixedH, c.fixed) << c.what;
      list->SetListForm(std::move(form), kListForm, kMarkers);
      list->SetInputFormSource(InputForm);
      list->ShowNavigator();
      ASSERT_NE(list->Navigator(), nullptr) << c.what << ": a list without buttons of its own";
      int16_t width = 0, height = 0;
      list->GetFormSize(&width, &height);
      const DisplayPoint corner{.v = int16_t(40 + height - 4), .h = int16_t(40 + width - 4)};
      const DisplayPoint to{.v = corner.v, .h = int16_t(corner.h + 50)};
      InputOnceShown input([&] {
        DisplayInjectMouseDown(corner);
        DisplayMoveMouse(to);
        DisplayInjectMouseUp(to);
        Type("\x1B");
      });
      RunListWindow(*list, "Numbers");
      int16_t after = 0, afterHeight = 0;
      list->GetFormSize(&after, &afterHeight);
      EXPECT_EQ(after, width + c.widened) << c.what;
      EXPECT_EQ(afterHeight, height) << c.what;
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

// New records from the list, by command-N or by the header's add button: the input form opens on a
// new record; once it is accepted the next new record opens at once, and Escape cancels that one,
// ending the chain; both are entered in the same window. The accepted record is the list's new last
// row and its current row. The list's form method runs for event 25 once each new record is loaded
// (twice here) and for 26 once the chain's entry ended (once), and for no other event it did not ask
// for.
TEST_F(ListEntryOnAClient, NewRecordsAddedFromTheListBecomeItsLastRows) {
  constexpr int16_t kListMethod = 7001;
  struct Case { const char* what; bool button; int16_t event; int32_t runs; const char* name; };
  const Case kCases[] = {
      {"command-N, event 25", false, kEventRowLoaded, 2, "Ann"},
      {"the add button, event 26 once the chain ended", true, kEventChildClosed, 1, "Bob"},
      {"command-N, event 27 not sent", false, kEventTimer, 0, "Cy"},
  };
  RunConnected([&] {
    const std::vector<uint8_t> code = AssembleMethod({"<>vRuns:=<>vRuns+1"});
    ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), kListMethod, 0));
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    for (const Case& c : kCases) {
      LangValue zero;
      zero.tag = kLangLong;
      zero.longValue = 0;
      SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x07<>vRuns"), zero, 0);
      const int32_t before = SelectionSizeOf(kTable);
      auto list = std::make_unique<saisierec_list>(kTable, true);
      list->SetVisibleRows(kShownRows);
      auto form = ListFormWithAddButton();
      form->methodNumber = kListMethod;
      form->events = FormEventMask::FromStored(1u << c.event, 0);
      list->SetListForm(std::move(form), kListForm, kMarkers);
      list->SetInputFormSource(InputForm);
      InputOnceShown input([&c] {
        if (c.button) {
          const DisplayPoint at{.v = int16_t(40 + 10), .h = int16_t(40 + 230)};
          DisplayInjectMouseDown(at);
          DisplayInjectMouseUp(at);
        } else {
          DisplayInjectKeyDown('n', 0x2D, kTbCmdKey);
          DisplayInjectKeyUp('n', 0x2D, 0);  // let go, as a hand does before typing the name
        }
        Type(c.name);
        Type("\t\r");   // the accept button: the next new record opens
        Type("\x1B");    // cancels it
        Type("\x1B");    // cancels the list
      });
      const uint32_t firstWindow = NextWindowNumber();
      RunListWindow(*list, "Numbers");
      EXPECT_EQ(NextWindowNumber() - firstWindow, 3u) << c.what << ": the list's window and one for the chain";
      EXPECT_TRUE(list->Cancelled()) << c.what;
      ASSERT_EQ(SelectionSizeOf(kTable), before + 1) << c.what << ": one record added, the cancelled one not";
      const int32_t added = GetSelectionRecordNumber(before, kTable);
      EXPECT_EQ(StoredName(added), c.name) << c.what;
      EXPECT_EQ(list->CurrentRow(), before) << c.what << ": the new last row is current";
      EXPECT_EQ(InterprocessLong("<>vRuns"), c.runs) << c.what;
      EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what << ": the windows closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
    EXPECT_EQ(RecordCountOf(kTable), kRecords + 3);
    // A list that only displays adds nothing.
    saisierec_list shown(kTable, false);
    shown.SetListForm(ListForm(), kListForm, kMarkers);
    shown.SetInputFormSource(InputForm);
    EXPECT_EQ(shown.AddRecords(), 0);
    EXPECT_FALSE(shown.RunEntryAction(kListActionAddRecord));
  });
}

// A method of the list's form naming an object of the rows with an element selects that row once
// the event is over (the header's button runs it when clicked); an object outside the rows, an
// element outside the rows or none at all leave the current row as it was.
TEST_F(ListEntryOnAClient, AFocusRequestForAnObjectOfTheRowsSelectsItsElementsRow) {
  struct Case { const char* line; int32_t row; int32_t top; };
  const Case kCases[] = {
      {"%FOCUS OBJECT ITEM%(*;\"f1\";7)", 6, 0},
      {"%FOCUS OBJECT ITEM%(*;\"f2\";40)", 39, 40 - kShownRows},
      {"%FOCUS OBJECT ITEM%(*;\"f@\";3)", 2, 0},
      {"%FOCUS OBJECT%(*;\"f1\")", -2, 0},
      {"%FOCUS OBJECT ITEM%(*;\"zz\";7)", -2, 0},
      {"%FOCUS OBJECT ITEM%(*;\"f1\";0)", -2, 0},
      {"%FOCUS OBJECT ITEM%(*;\"f1\";10001)", -2, 0},
  };
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    int16_t method = 7101;
    for (const Case& c : kCases) {
      const std::vector<uint8_t> code = AssembleMethod({command_names::Commands(c.line)});
      ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), method, 0));
      auto form = ListForm();
      auto button = std::make_unique<RuntimeObjectRecord>();
      button->type = kRecordActive;
      button->kind = kActiveButton;
      button->name = button->variable = button->format = "bGo";
      button->rect = ObjectRect{1, 200, 19, 260};
      button->methodNumber = method++;
      button->eventWords[0] = 1u << kEventClicked;
      form->pages[1].push_back(std::move(button));
      form->LinkChains();
      auto list = std::make_unique<saisierec_list>(kTable, false);
      list->SetVisibleRows(kShownRows);
      list->SetListForm(std::move(form), kListForm, kMarkers);
      list->SetInputFormSource(InputForm);
      const int32_t before = list->CurrentRow();
      InputOnceShown input([] {
        const DisplayPoint at{.v = int16_t(40 + 10), .h = int16_t(40 + 230)};
        DisplayInjectMouseDown(at);
        DisplayInjectMouseUp(at);
        Type("\x1B");  // cancels the list
      });
      RunListWindow(*list, "Numbers");
      EXPECT_TRUE(list->Cancelled()) << c.line;
      EXPECT_EQ(list->CurrentRow(), c.row == -2 ? before : c.row) << c.line;
      EXPECT_EQ(list->TopRow(), c.top) << c.line;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.line;
      FlushInput();
    }
  });
}

// The table's access groups on a list: a user outside its read group sees the rows but opens no
// input form (error -9991); outside its add group adds nothing; outside its delete group deletes
// nothing. Each step gets the keys of the window it opens: the input form's, or Return for the
// report of a refused read; a key typed for a window that never opens would go to the next one.
TEST_F(ListEntryOnAClient, TheTablesGroupsDecideWhatTheListOpensAddsAndDeletes) {
  struct Case {
    const char* what; int32_t outside; bool opens; bool adds; bool deletes; const char* rowKeys; const char* addKeys;
  };
  // Escape cancels the second new record, opened once the first is accepted.
  const Case kCases[] = {
      {"in every group", 0, true, true, true, "\x1D!\t\r", "Zed\t\r\x1B"},
      {"outside the read group", kReadGroupAt, false, false, true, "\r", "\r"},
      {"outside the add group", kAddGroupAt, true, false, true, "\x1D!\t\r", "Zed\t\r\x1B"},
      {"outside the delete group", kDeleteGroupAt, true, true, false, "\x1D!\t\r", "Zed\t\r\x1B"},
  };
  RunConnected([&] {
    SetTableGroups(kTable, {});
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    UserOutsideGroup user;
    int32_t row = 0;
    for (const Case& c : kCases) {
      SetTableGroups(kTable, {c.outside});
      auto list = OpenList(true);
      {
        DrawnList drawn(*list);
        drawn.Draw();
        EXPECT_EQ(list->LastLoadedRows() + list->LastCachedRows(), kShownRows) << c.what << ": the rows show";
      }
      const int32_t record = GetSelectionRecordNumber(row, kTable);
      {
        InputOnceShown keys([&c] { Type(c.rowKeys); });
        EXPECT_TRUE(list->OpenRow(row));
      }
      EXPECT_EQ(StoredName(record) == NameOf(record) + "!", c.opens) << c.what;
      EXPECT_EQ(PendingRuntimeError(), c.opens ? 0 : kErrorRefusedAccess) << c.what;
      EXPECT_FALSE(KeyLeftOver()) << c.what << ": the keys went to the window that opened";
      PendingRuntimeError() = 0;
      FlushInput();
      const int32_t before = SelectionSizeOf(kTable);
      {
        InputOnceShown keys([&c] { Type(c.addKeys); });
        EXPECT_EQ(list->AddRecords(), c.adds ? 1 : 0) << c.what;
      }
      EXPECT_EQ(SelectionSizeOf(kTable), before + (c.adds ? 1 : 0)) << c.what;
      EXPECT_FALSE(KeyLeftOver()) << c.what << ": the keys went to the window that opened";
      PendingRuntimeError() = 0;
      FlushInput();
      list->SelectRow(row + 1);
      EXPECT_EQ(list->DeleteCurrentRow(false), c.deletes) << c.what;
      row += 2;
    }
    SetTableGroups(kTable, {});
  });
}

// Markers as a damaged structure may give them: the rows still fit a window, at least one shown.
TEST_F(ListEntryOnAClient, MarkersOutOfOrderOrFarApartStillGiveAWindowOfRows) {
  struct Case { ListMarkers markers; int32_t rows; };
  const Case kCases[] = {
      {{20, 40, 40, 40}, kShownRows}, {{40, 20, 0, 0}, kShownRows}, {{-30, 10, 5, 1}, kShownRows},
      {{0, 30000, 30000, 30000}, 1}, {{20, 1020, 1020, 1020}, 3},
  };
  for (const Case& c : kCases) {
    saisierec_list list(kTable, false);
    list.SetVisibleRows(kShownRows);
    list.SetListForm(ListForm(), kListForm, c.markers);
    int16_t width = 0, height = 0;
    list.GetFormSize(&width, &height);
    EXPECT_EQ(list.VisibleRowCount(), c.rows) << c.markers.header << " " << c.markers.detail;
    EXPECT_GT(height, 0) << c.markers.header << " " << c.markers.detail;
    EXPECT_LE(height, 4000) << c.markers.header << " " << c.markers.detail;
    EXPECT_GT(list.Markers().RowHeight(), 0);
  }
}

// A stored layout is used only when it matches its counts and the structure.
TEST_F(ListEntryOnAClient, ALayoutThatDoesNotMatchItsCountsOrItsTableIsIgnored) {
  const ListLayout good{kTable, {kTable}, {{kTable, kNumber, 0}, {kTable, kName, 0}}};
  const std::vector<uint8_t> bytes = WriteListLayout(good);
  ASSERT_EQ(bytes.size(), 8u + 2 + 2 * 6) << "8 + 2d + 6c";
  struct Case { const char* what; std::function<void(std::vector<uint8_t>&)> change; int16_t table; bool used; };
  const auto word = [](std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(b.data() + at, &v, 2); };
  const Case kCases[] = {
      {"as written", [](std::vector<uint8_t>&) {}, kTable, true},
      {"for another table", [](std::vector<uint8_t>&) {}, 2, false},
      {"a byte more", [](std::vector<uint8_t>& b) { b.push_back(0); }, kTable, false},
      {"a field less than it counts", [](std::vector<uint8_t>& b) { b.resize(b.size() - 6); }, kTable, false},
      {"version 2", [&](std::vector<uint8_t>& b) { word(b, 6, 2); }, kTable, false},
      {"no table", [&](std::vector<uint8_t>& b) { word(b, 2, 0); b.erase(b.begin() + 8, b.begin() + 10); }, kTable, false},
      {"a table outside the structure", [&](std::vector<uint8_t>& b) { word(b, 8, 9); }, kTable, false},
      {"a field beyond its table's", [&](std::vector<uint8_t>& b) { word(b, 10 + 2, 40); }, kTable, false},
      {"shorter than its head", [](std::vector<uint8_t>& b) { b.resize(6); }, kTable, false},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> b = bytes;
    c.change(b);
    ListLayout read;
    EXPECT_EQ(ReadListLayout(b.data(), int32_t(b.size()), c.table, &read), c.used) << c.what;
    if (c.used) EXPECT_EQ(read.fields.size(), 2u) << c.what;
  }
}

TEST_F(ListEntryOnAClient, TheSelectionCommandsShowTheList) {
  const RecordEntryServices standard = Installed<RecordEntryServices>();
  EXPECT_EQ(ServiceHook<RecordEntryServices>::kStandard.listSelection, nullptr) << "without data entry no list can run";
  InstallDataEntryHooks();
  EXPECT_EQ(Installed<RecordEntryServices>().listSelection, &ListSelection);
  InstallHook<RecordEntryServices>(standard);
}

}  // namespace

namespace {

// The list form with a header button of the given action.
std::unique_ptr<FormRecord> ListFormWithButton(uint8_t action) {
  std::unique_ptr<FormRecord> form = ListForm();
  auto button = std::make_unique<RuntimeObjectRecord>();
  button->type = kRecordActive;
  button->kind = kActiveButton;
  button->action = action;
  button->name = "act";
  button->variable = "bAct";
  button->format = "Act";
  button->rect = ObjectRect{1, 200, 19, 260};
  form->pages[1].push_back(std::move(button));
  form->LinkChains();
  return form;
}

// A modifiable list of the table's selection whose form has a header button of the action, its rows
// opening in the input form.
std::unique_ptr<saisierec_list> ListWithButton(uint8_t action) {
  auto list = std::make_unique<saisierec_list>(kTable, true);
  list->SetVisibleRows(kShownRows);
  list->SetListForm(ListFormWithButton(action), kListForm, kMarkers);
  list->SetInputFormSource(InputForm);
  return list;
}

void ClickAt(int16_t v, int16_t h) {
  const DisplayPoint at{.v = int16_t(40 + v), .h = int16_t(40 + h)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}

}  // namespace

// A row entered in place (a button's action 29): its fields live in the row; Tab goes from the
// number to the name, and Return past the row's last field saves the row and enters the next one,
// which Escape leaves unchanged.
TEST_F(ListEntryOnAClient, ARowEnteredInPlaceIsSavedWhenItIsLeftForTheNext) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = ListWithButton(kListActionEnterRowInPlace);
    ASSERT_TRUE(list->AllowsEntryInPlace());
    const int32_t second = GetSelectionRecordNumber(2, kTable), third = GetSelectionRecordNumber(3, kTable);
    const std::string secondName = StoredName(second), thirdName = StoredName(third);
    ClickAt(20 + 2 * 20 + 8, 120);  // the row chosen
    ClickAt(10, 230);               // entered in place
    Type("\t\x1D!");                // after the name, which Tab selected
    Type("\r");                     // past the last field: saved, the next row entered
    Type("?\x1B");                  // typed there, then dropped
    Type("\x1B");                   // the list cancelled
    RunListWindow(*list, "Numbers");
    EXPECT_TRUE(list->Cancelled());
    EXPECT_EQ(list->EnteredRow(), -1);
    EXPECT_EQ(StoredName(second), secondName + "!") << "the row entered in place was saved";
    EXPECT_EQ(StoredName(third), thirdName) << "the next row's change was dropped";
    EXPECT_EQ(list->CurrentRow(), 3) << "the row entered last stays current";
    EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord);
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

// Dragging the size box while a row is entered in place ends the row first, saved as leaving it
// would save it; the list then shows more rows.
TEST_F(ListEntryOnAClient, AResizeEndsTheRowEnteredInPlaceSavingIt) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = ListWithButton(kListActionEnterRowInPlace);
    const int32_t second = GetSelectionRecordNumber(2, kTable);
    const std::string secondName = StoredName(second);
    int16_t width = 0, height = 0;
    list->GetFormSize(&width, &height);
    const DisplayPoint corner{.v = int16_t(40 + height - 4), .h = int16_t(40 + width - 4)};
    const DisplayPoint to{.v = int16_t(corner.v + 2 * 20 + 7), .h = corner.h};
    InputOnceShown input([&] {
      ClickAt(20 + 2 * 20 + 8, 120);  // the row chosen
      ClickAt(10, 230);               // entered in place
      Type("\t\x1D!");                // after the name, which Tab selected
      DisplayInjectMouseDown(corner);
      DisplayMoveMouse(to);
      DisplayInjectMouseUp(to);
      Type("\x1B");  // the list cancelled
    });
    RunListWindow(*list, "Numbers");
    EXPECT_EQ(list->EnteredRow(), -1);
    EXPECT_EQ(list->VisibleRowCount(), kShownRows + 2) << "two more rows fit";
    EXPECT_EQ(StoredName(second), secondName + "!") << "the resize saved the row entered in place";
    EXPECT_EQ(TbGetWindowList(), nullptr);
  });
}

// Rows added in place (action 33, and 14 on a list that allows entry in place) join the selection
// as its last row once validated; one left with Escape adds nothing. A list that only displays
// enters nothing in place.
TEST_F(ListEntryOnAClient, RowsAddedInPlaceJoinTheSelectionOnceValidated) {
  struct Case { uint8_t action; const char* keys; bool added; const char* what; };
  const Case kCases[] = {
      {uint8_t(kListActionAddRowInPlace), "7\tZed\r", true, "action 33"},
      {uint8_t(kListActionAddRow), "8\tAmy\r", true, "action 14 adds in place"},
      {uint8_t(kListActionAddRowInPlace), "9\tNot\x1B", false, "Escape drops the new row"},
  };
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    for (const Case& c : kCases) {
      const int32_t before = SelectionSizeOf(kTable);
      auto list = ListWithButton(c.action);
      ClickAt(10, 230);
      Type(c.keys);
      Type("\x1B");
      RunListWindow(*list, "Numbers");
      ASSERT_EQ(SelectionSizeOf(kTable), before + (c.added ? 1 : 0)) << c.what;
      if (c.added) {
        const std::string name = std::string(c.keys).substr(2, 3);
        EXPECT_EQ(StoredName(GetSelectionRecordNumber(before, kTable)), name) << c.what;
        EXPECT_EQ(list->CurrentRow(), before) << c.what << ": the new last row is current";
      }
      EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord) << c.what;
      EXPECT_EQ(TbGetWindowList(), nullptr) << c.what;
      TbFlushEvents(kTbEveryEvent, 0);
    }
    EXPECT_EQ(RecordCountOf(kTable), kRecords + 2);
    saisierec_list shown(kTable, false);
    shown.SetListForm(ListForm(), kListForm, kMarkers);
    EXPECT_FALSE(shown.AllowsEntryInPlace());
    EXPECT_FALSE(shown.RunEntryAction(kListActionEnterRowInPlace));
    EXPECT_FALSE(shown.RunEntryAction(kListActionAddRowInPlace));
  });
}

// The list's window grown by its size box shows as many more rows as fit, its height brought to
// whole rows, and its rows as much wider as the window (a form sets no limit to its width unless its
// properties do), and its form method gets event 29 once for both; a resize while a row is open in
// the input form sends event 29 only once that child ended.
TEST_F(ListEntryOnAClient, TheSizeBoxShowsMoreRowsAndEvent29FollowsAnyChildEntry) {
  constexpr int16_t kListMethod = 7002;
  RunConnected([&] {
    const std::vector<uint8_t> code = AssembleMethod({"<>vRuns:=<>vRuns+1"});
    ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), kListMethod, 0));
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    const auto resetRuns = [] {
      LangValue zero;
      zero.tag = kLangLong;
      zero.longValue = 0;
      SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x07<>vRuns"), zero, 0);
    };
    const auto openList = [&] {
      auto list = std::make_unique<saisierec_list>(kTable, true);
      list->SetVisibleRows(kShownRows);
      auto form = ListForm();
      form->methodNumber = kListMethod;
      form->events = FormEventMask::FromStored(1u << kEventResize, 0);
      list->SetListForm(std::move(form), kListForm, kMarkers);
      list->SetInputFormSource(InputForm);
      return list;
    };
    {
      resetRuns();
      auto list = openList();
      int16_t width = 0, height = 0;
      list->GetFormSize(&width, &height);
      const DisplayPoint corner{.v = int16_t(40 + height - 4), .h = int16_t(40 + width - 4)};
      const DisplayPoint to{.v = int16_t(corner.v + 2 * 20 + 7), .h = int16_t(corner.h + 50)};
      InputOnceShown input([&] {
        DisplayInjectMouseDown(corner);
        DisplayMoveMouse(to);
        DisplayInjectMouseUp(to);
        Type("\x1B");
      });
      RunListWindow(*list, "Numbers");
      EXPECT_EQ(list->VisibleRowCount(), kShownRows + 2) << "two more rows fit";
      int16_t grownWidth = 0, grownHeight = 0;
      list->GetFormSize(&grownWidth, &grownHeight);
      EXPECT_EQ(grownHeight, height + 2 * 20) << "whole rows";
      EXPECT_EQ(grownWidth, width + 50) << "the rows widen with the window";
      EXPECT_EQ(InterprocessLong("<>vRuns"), 1) << "event 29 once";
    }
    {
      resetRuns();
      auto list = openList();
      int32_t runsDuringChild = -1;
      InputOnceShown input([&] {
        list->ResizeToHeight(200);
        runsDuringChild = InterprocessLong("<>vRuns");
        Type("\x1B");  // the child cancelled
      });
      EXPECT_TRUE(list->OpenRow(1));
      EXPECT_EQ(runsDuringChild, 0) << "held while the child runs";
      EXPECT_EQ(InterprocessLong("<>vRuns"), 1) << "sent once the child ended";
      EXPECT_EQ(TbGetWindowList(), nullptr);
    }
  });
}

// A list form without buttons of its own gets the list palette: a strip before the rows with one
// button, Done, which accepts the list; the rows and their clicks lie after the strip. A form with
// a button of its own gets none.
TEST_F(ListEntryOnAClient, TheListPaletteHoldsDoneWhichAcceptsTheList) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = OpenList(true);
    list->ShowNavigator();
    ASSERT_NE(list->Navigator(), nullptr);
    const int16_t strip = list->Navigator()->Width();
    EXPECT_GT(strip, 40);
    EXPECT_EQ(list->GetContentLeft(), strip) << "the rows start after the strip";
    ASSERT_EQ(list->Navigator()->Controls().size(), 1u);
    const auto* done = dynamic_cast<const ANvButton*>(list->Navigator()->Controls().front().get());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(done->Title() + 1), done->Title()[0]), "Done");
    EXPECT_EQ(done->Action(), kEntryActionAccept);
    EXPECT_EQ(list->RowAtPoint(int16_t(20 + 20 + 5), int16_t(strip + 10)), 1) << "a point after the strip";
    EXPECT_EQ(list->RowAtPoint(int16_t(20 + 20 + 5), int16_t(strip - 5)), -1) << "a point on the strip";
    {
      DrawnList drawn(*list);
      drawn.Draw();
      HDC dc = TbGetPortHDCOf(&drawn.window->port);
      EXPECT_EQ(GetPixel(dc, 5, 100), RGB(212, 208, 200)) << "the strip's face below its button";
      EXPECT_EQ(GetPixel(dc, int16_t(strip - 1), 100), RGB(128, 128, 128)) << "the strip's edge";
    }
    ClickAt(int16_t(20 + 2 * 20 + 8), int16_t(strip + 120));  // a row chosen, after the strip
    ClickAt(15, 20);                                           // Done
    RunListWindow(*list, "Numbers");
    EXPECT_TRUE(list->Done());
    EXPECT_FALSE(list->Cancelled()) << "Done accepts the list";
    EXPECT_EQ(list->CurrentRow(), 2);
    EXPECT_EQ(TbGetWindowList(), nullptr);

    saisierec_list buttoned(kTable, true);
    buttoned.SetListForm(ListFormWithButton(kListActionAddRecord), kListForm, kMarkers);
    buttoned.ShowNavigator();
    EXPECT_EQ(buttoned.Navigator(), nullptr) << "a form with its own buttons";
  });
}

// When the list closes, the record of its highlighted row is the table's "UserSet", for the methods
// that ask what the user chose; the next list's close replaces it.
TEST_F(ListEntryOnAClient, TheHighlightedRowsRecordIsTheUserSetOnceTheListCloses) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    const ClientSearchServices& sets = Installed<ClientSearchServices>();
    for (int16_t row : {2, 4}) {
      auto list = OpenList(true);
      ClickAt(int16_t(20 + row * 20 + 8), 120);
      Type("\x1B");
      RunListWindow(*list, "Numbers");
      ASSERT_EQ(list->CurrentRow(), row);
      int16_t error = 0;
      EXPECT_EQ(sets.countSet(kUserSetName, &error), 1) << row;
      EXPECT_EQ(error, 0);
      EXPECT_EQ(sets.isInSet(kUserSetName, GetSelectionRecordNumber(row, kTable), &error), 1) << row;
    }
  });
}

// A row whose record another client's process holds is not entered in place: the list says why and
// stays as it was; once the record is given back the row is entered.
TEST_F(ListEntryOnAClient, ARowHeldElsewhereIsNotEnteredInPlace) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    saisierec_list list(kTable, true);
    list.SetListForm(ListFormWithButton(kListActionEnterRowInPlace), kListForm, kMarkers);
    const int32_t record = GetSelectionRecordNumber(1, kTable);
    bool held = false, release = false;
    const int16_t other = Spawn([&](LanguageTask*) {
      if (OpenProcessConnection(server.Address().c_str(), "Designer", "") == 0)
        held = LoadCurrentRecord(record, kTable);
      while (held && !release) YieldToScheduler();
      UnloadCurrentRecord(kTable);
      ForgetClientTables(CurrentProcessNumber());
    });
    ASSERT_GT(other, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!held && ProcessIsAlive(other) && std::chrono::steady_clock::now() < limit) YieldToScheduler();
    ASSERT_TRUE(held);
    list.SelectRow(1);
    EXPECT_FALSE(list.RunEntryAction(kListActionEnterRowInPlace));
    EXPECT_EQ(list.EnteredRow(), -1);
    EXPECT_FALSE(list.Notice().empty()) << "the record-in-use text";
    EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord);
    release = true;
    while (ProcessIsAlive(other) && std::chrono::steady_clock::now() < limit) YieldToScheduler();
    EXPECT_TRUE(list.RunEntryAction(kListActionEnterRowInPlace));
    EXPECT_EQ(list.EnteredRow(), 1);
    EXPECT_TRUE(list.ValidateRow(false));
    EXPECT_EQ(CurrentRecordOf(kTable), kNoRecord);
  });
}
