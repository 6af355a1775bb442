// The window framework on the headless screen: the class registry from its start to its end, the
// view base's rectangles and styles, a window description's items, focus and clicks, a drag between
// two of its items, a splitter dragged by injected input (checked by its pixels), the scroll bar's
// parts, and the modal loop ended by a key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/tests/SchedulerFixture.h"
#include "toolbox/views/tests/ScriptedInput.h"

namespace {

// Exercises the window framework through small recording views and a recording window, which keep
// what reaches them so that a test can compare it afterwards. The main fixture puts the clock
// under manual control, empties the input and starts the framework; Opened then makes the window
// and description that Add, Deliver and Pixel work on, so it has to run before them. Input goes in
// as injected events at screen points, Deliver carries them from the queue to the event handler,
// and results are read back from the views, the description or the window's pixels. The modal test
// builds on the scheduler's fixture and opens its own window.
constexpr int16_t kWindowTop = 100, kWindowLeft = 100;
constexpr uint32_t kTextKind = TbFourCC("TEXT");

// Makes a length-prefixed string: P("OK") yields the bytes 2, 'O', 'K', with no terminator
// written. Four static buffers are used in turn, so a result holds only until the fourth call
// after it; copy it if it is needed longer. The length is one byte, so the text may have at most
// 255 characters.
const unsigned char* P(const char* text) {
  static unsigned char buffer[4][256];
  static int next = 0;
  unsigned char* b = buffer[next++ % 4];
  b[0] = uint8_t(std::strlen(text));
  std::memcpy(b + 1, text, b[0]);
  return b;
}

// A view that takes the focus and keeps what reaches it.
class Recorder : public AView {
 public:
  // This flag is what lets FocusNext and FocusPrevious stop here; a view that leaves it unset is
  // passed over, as the frame in the Tab test is.
  Recorder() { fFocusable = 1; }
  bool Hit(TbPoint, uint16_t) override {
    ++hits;
    return true;
  }
  // Answering true marks the command as handled, and that is the answer the test expects back from
  // CopyFocused and SelectAllFocused.
  bool DoCommand(int32_t code, intptr_t, intptr_t) override {
    commands.push_back(code);
    return true;
  }
  int hits = 0;
  std::vector<int32_t> commands;
};

// A drag source that offers its text.
class TextSource : public AView {
 public:
  explicit TextSource(std::string text) : fText(std::move(text)) {}
  // The kind has to be declared here, before any target is asked: the handler matches a target's
  // answer against the kinds added at the start of the drag.
  void StartDrag(TbPoint, ADropDataHandler* handler) override {
    handler->AddKind(kTextKind);
    handler->outline = fBounds;
  }
  // A kind other than text is refused before data and length are touched. Otherwise the caller
  // gets a fresh block of exactly the text's size, without a terminator; the source keeps no
  // pointer to it.
  bool GetDragData(uint32_t kind, void** data, int32_t* length) override {
    if (kind != kTextKind) return false;
    *data = std::malloc(fText.size());
    std::memcpy(*data, fText.data(), fText.size());
    *length = int32_t(fText.size());
    return true;
  }
  void EndDrag(TbPoint, ADropDataHandler*) override { ++ended; }
  int ended = 0;

 private:
  std::string fText;
};

// A drop target that answers the kind it was made with.
class TextTarget : public AView {
 public:
  explicit TextTarget(uint32_t answer) : fAnswer(answer) {}
  // The answer is fixed and ignores what the drag offers. A target made with PICT therefore still
  // names PICT for a text drag, which leaves it to the event handler to notice that the kinds do
  // not match.
  uint32_t AcceptDrop(TbPoint, AView*, TbRegion*, ADropDataHandler*) override { return fAnswer; }
  void Drop(AView*, TbPoint, const void* data, int32_t length, uint32_t kind) override {
    // Copied by length, since the dragged bytes carry no terminator, and copied at all so that the
    // test can look at them after the drag has ended.
    dropped.assign(static_cast<const char*>(data), size_t(length));
    droppedKind = kind;
  }
  void DragHilite(ADropDataHandler*) override { ++hilites; }
  std::string dropped;
  uint32_t droppedKind = 0;
  int hilites = 0;

 private:
  uint32_t fAnswer;
};

// A view that accepts every scroll and counts the questions.
class ScrolledView : public AView {
 public:
  // Records the part and agrees without changing the amount passed by pointer, so the bar's
  // resulting value is the bar's own work.
  bool Scroll(int16_t part, int32_t, int32_t*, bool) override {
    parts.push_back(part);
    return true;
  }
  std::vector<int16_t> parts;
};

// A window that keeps the commands its controls report.
class CommandWindow : public AWindowDesc {
 public:
  bool DoCommand(int32_t code, intptr_t value, intptr_t) override {
    reported.push_back({code, int32_t(value)});
    return true;
  }
  struct Report {
    int32_t code;
    int32_t value;
    // Lets the test compare whole reports with EXPECT_EQ, code and value together.
    bool operator==(const Report&) const = default;
  };
  std::vector<Report> reported;
};

class WindowFramework : public ::testing::Test {
 protected:
  // The input and the event queue are emptied before the framework starts, so that no key or click
  // left by an earlier test reaches this one's window.
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    StartWindowFramework();
  }
  // The description goes first, while its window and the framework still exist. A test that opened
  // nothing has a null desc, and deleting null does nothing. The loop takes the head of the window
  // list until it is empty, so windows that a test made itself are disposed of too.
  void TearDown() override {
    delete desc;
    StopWindowFramework();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    HostClockUseManualTime(false);
  }

  // A shown window of 400 by 300 at (100, 100) with a plain description bound to it.
  AWindowDesc* Opened(AWindowDesc* made = nullptr) {
    // The order is top, left, bottom, right: 400 - 100 gives the height of 300, and 500 - 100 the
    // width of 400.
    const TbRect bounds{kWindowTop, kWindowLeft, 400, 500};
    TbWindowPtr window = TbNewCWindow(nullptr, &bounds, P("Framework"), true, 0, kTbInFrontOfAll, true, 0);
    // TearDown deletes whatever is stored here, so a description passed in must come from new and
    // the test must not delete it without clearing desc. Call Opened once per test, because a
    // second call would overwrite the only pointer to the first description.
    desc = made ? made : new AWindowDesc;
    EXPECT_EQ(desc->Open(window), kItemListMissing) << "a plain description has no item list";
    TbSetPort(&window->port);
    return desc;
  }

  // Binds a view to the description by Init, so Opened has to come first. It returns the view in
  // its own type, which lets a test read the recorder's fields without a cast. Items are numbered
  // from 1 in the order they are added.
  template <typename Kind>
  Kind* Add(Kind* view, TbRect bounds, bool enabled = true) {
    EXPECT_GE(view->Init(desc, bounds, enabled, P(""), nullptr, -1), 0);
    return view;
  }

  // Hands every queued event to the description's event handler.
  void Deliver() {
    // Stops when the queue is empty or after 50 events, so that events which keep producing new
    // ones cannot hang the test. Each event is dispatched together with the description of the
    // window it belongs to.
    TbEventRecord event{};
    for (int guard = 0; guard < 50 && TbGetNextEvent(kTbEveryEvent, &event); ++guard)
      desc->GetEventHandler()->DispatchEvent(&event, WindowDescOfRecord(WindowOfEvent(event)));
  }

  // Turns a point in the window into a screen point, taking the horizontal part first: Global(20,
  // 80) is h 120, v 180. TbPoint literals in these tests are the other way round, vertical first.
  static DisplayPoint Global(int16_t h, int16_t v) {
    return DisplayPoint{.v = int16_t(kWindowTop + v), .h = int16_t(kWindowLeft + h)};
  }

  // Takes window coordinates, not screen ones. The mask keeps the three colour bytes; the tests
  // compare with the grey 0x404040, whose bytes are equal, so their order does not matter.
  uint32_t Pixel(int16_t h, int16_t v) const {
    return GetPixel(TbGetPortHDCOf(&desc->GetWindowRecord()->port), h, v) & 0xFFFFFF;
  }

  AWindowDesc* desc = nullptr;
};

TEST_F(WindowFramework, TheRegistryAnswersOnlyWhatStartUpRegisteredAndNothingAfterTheEnd) {
  struct Case {
    const char* code;
    bool made;
  };
  const Case kCases[] = {{"chck", true}, {"rdio", true}, {"push", true}, {"Edit", true}, {"List", true},
                         {"sTxt", true}, {"PICT", true}, {"ICON", true}, {"Line", true}, {"Rect", true},
                         {"PopM", true}, {"uItm", true}, {"vScr", true}, {"hScr", true}, {"eSEP", true},
                         {"Pixb", true}, {"zzzz", false}};
  for (const Case& c : kCases) {
    // Packs the first character into the highest byte: "chck" becomes 0x6368636B.
    const uint32_t code = uint32_t(c.code[0]) << 24 | uint32_t(c.code[1]) << 16 | uint32_t(c.code[2]) << 8 | uint32_t(c.code[3]);
    AView* view = CreateViewOfClass(code);
    EXPECT_EQ(view != nullptr, c.made) << c.code;
    delete view;
  }
  AView* vertical = CreateViewOfClass(kViewKindVerticalBar);
  AView* horizontal = CreateViewOfClass(kViewKindHorizontalBar);
  // A cast of null also gives null, so these two checks fail as well if the registry made nothing.
  EXPECT_NE(dynamic_cast<AScrollerView*>(vertical), nullptr);
  EXPECT_NE(dynamic_cast<AScrollerView*>(horizontal), nullptr) << "both codes make a scroll bar";
  delete vertical;
  delete horizontal;
  AWindowDesc* standard = CreateWindowOfClass(kWindowClassStandard);
  EXPECT_NE(standard, nullptr);
  delete standard;
  EXPECT_EQ(FrameworkState().windowManager->third, 90);
  StopWindowFramework();
  EXPECT_EQ(CreateViewOfClass(kViewKindStaticText), nullptr) << "after the end the registry is gone";
  EXPECT_EQ(CreateWindowOfClass(kWindowClassStandard), nullptr);
  // Started again because TearDown stops the framework once more and expects to find it running.
  StartWindowFramework();
}

TEST_F(WindowFramework, TheViewBaseKeepsItsRectanglesAsTheyAreDefined) {
  AView view;
  TbRect frame;
  view.GetFrameRect(&frame);
  EXPECT_EQ(frame.top, -5);
  EXPECT_EQ(frame.left, -5);
  EXPECT_EQ(frame.bottom, 5);
  EXPECT_EQ(frame.right, 5);
  AScrollerView across, down;
  view.SetHorizontalBar(&across);
  view.SetVerticalBar(&down);
  view.GetFrameRect(&frame);
  // The empty view's frame reached 5 past its edge; the bar adds 16, which makes 21.
  EXPECT_EQ(frame.bottom, 21) << "a bar below adds its width";
  EXPECT_EQ(frame.right, 21);
  EXPECT_EQ(across.GetOwner(), &view);
  // Top 10, left 50, bottom 20, right 30: the right edge lies 20 left of the left one on purpose.
  view.SetBounds(TbRect{10, 50, 20, 30}, false);
  EXPECT_EQ(view.GetBounds().left, 50);
  EXPECT_EQ(view.GetBounds().right, 50) << "a right edge left of the left one is clipped to it";
  view.SetTextStyle(3, 48, 1);
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  view.GetTextStyle(&font, &size, &face);
  EXPECT_EQ(font, 3);
  EXPECT_NE(size, 48) << "the size is not stored";
  EXPECT_EQ(face, 1);
  view.SetBounds(TbRect{0, 0, 10, 10}, false);
  EXPECT_TRUE(view.ContainsPoint(TbPoint{5, 5}));
  view.SetEnabled(false, false);
  EXPECT_FALSE(view.ContainsPoint(TbPoint{5, 5})) << "a disabled view is never hit";
  // The bars are declared after the view and so are destroyed before it; unlinking them keeps the
  // view from holding pointers to bars that are gone.
  view.SetHorizontalBar(nullptr);
  view.SetVerticalBar(nullptr);
}

TEST_F(WindowFramework, TabWalksTheFocusAroundAndAClickOutsideItemsChangesNothing) {
  Opened();
  auto* first = Add(new Recorder, TbRect{10, 10, 30, 100});
  Add(new AFrameView, TbRect{40, 10, 60, 100});  // shapes take no focus
  auto* last = Add(new Recorder, TbRect{70, 10, 90, 100});
  auto* disabled = Add(new Recorder, TbRect{100, 10, 120, 100}, false);
  // Starts from no focus at all, so that the first FocusNext has to find the first focusable item
  // by itself.
  desc->SetFocus(nullptr);
  desc->FocusNext();
  EXPECT_EQ(desc->GetFocusedItem(), first);
  desc->FocusNext();
  EXPECT_EQ(desc->GetFocusedItem(), last) << "the frame and the disabled item are passed over";
  desc->FocusNext();
  EXPECT_EQ(desc->GetFocusedItem(), first) << "after the last focusable item the first";
  desc->FocusPrevious();
  EXPECT_EQ(desc->GetFocusedItem(), last) << "before the first, the last";
  DisplayInjectKeyDown(9, 0x30);
  Deliver();
  EXPECT_EQ(desc->GetFocusedItem(), first) << "Tab through the event handler";
  // This point is inside the window but in none of the items; the next click, at v 110, falls in
  // the disabled item, and the one at v 80 in the last enabled one.
  DisplayInjectMouseDown(Global(200, 200));
  DisplayInjectMouseUp(Global(200, 200));
  Deliver();
  EXPECT_EQ(desc->GetFocusedItem(), first);
  DisplayInjectMouseDown(Global(20, 110));
  DisplayInjectMouseUp(Global(20, 110));
  Deliver();
  EXPECT_EQ(desc->GetFocusedItem(), first) << "a disabled item takes no click";
  EXPECT_EQ(disabled->hits, 0);
  DisplayInjectMouseDown(Global(20, 80));
  DisplayInjectMouseUp(Global(20, 80));
  Deliver();
  EXPECT_EQ(desc->GetFocusedItem(), last);
  EXPECT_EQ(last->hits, 1);
  EXPECT_TRUE(desc->CopyFocused());
  EXPECT_TRUE(desc->SelectAllFocused());
  EXPECT_EQ(last->commands, (std::vector<int32_t>{kEditCommandCopy, kEditCommandSelectAll}));
}

TEST_F(WindowFramework, ItemsByNumberAddReplaceAndKeepTheirPlace) {
  Opened();
  const int16_t text = AddStaticText(desc, TbRect{10, 10, 30, 200}, true, P("Name"), nullptr);
  const int16_t user = AddUserItem(desc, TbRect{40, 10, 60, 200}, false, nullptr);
  EXPECT_EQ(text, 1);
  EXPECT_EQ(user, 2);
  EXPECT_EQ(AddItemOfClass(desc, TbFourCC("zzzz"), TbRect{}, true, nullptr, nullptr), 0) << "an unknown class";
  Recorder stray;
  EXPECT_EQ(desc->AddItem(&stray, 7), 7) << "an index beyond the end is not stored";
  EXPECT_EQ(stray.GetItemIndex(), 7);
  EXPECT_EQ(desc->CountItems(), 2);
  // The view lives on the stack and the description never stored it, so its claim to be item 7 is
  // taken back before it is destroyed.
  stray.SetItemIndex(-1);
  AView* replaced = ReplaceWindowItem(desc, user, kViewKindPicture);
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(desc->GetItem(user), replaced);
  EXPECT_EQ(replaced->GetBounds().top, 40);
  EXPECT_FALSE(replaced->IsEnabled()) << "the enabled state stays";
  EXPECT_EQ(GetWindowItemValue(desc, 9), -1);
  EXPECT_EQ(GetWindowItemRect(desc, 9).bottom, 0);
  const TbRect sized = GetWindowItemRect(desc, text);
  EXPECT_GT(sized.right - sized.left, 5) << "static text is sized to its text";
  EXPECT_LT(sized.right, 200);
}

// The registry can make this class, yet opening it by class fails for want of an item list. Opened
// gets kItemListMissing from Open as well, but keeps its description and adds the items by code.
TEST_F(WindowFramework, AWindowOfAClassWithoutItsItemListIsNotOpened) {
  const TbRect bounds{kWindowTop, kWindowLeft, 300, 300};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, P("x"), true, 0, kTbInFrontOfAll, true, 0);
  const size_t before = FrameworkState().descriptions.size();
  EXPECT_EQ(OpenWindowOfClass(kWindowClassStandard, window), nullptr);
  EXPECT_EQ(FrameworkState().descriptions.size(), before) << "no description is left behind";
  EXPECT_EQ(OpenWindowOfClass(TbFourCC("none"), window), nullptr);
  EXPECT_EQ(OpenWindowOfClass(kWindowClassStandard, nullptr), nullptr);
}

TEST_F(WindowFramework, ADragHandsTheDataOnlyToATargetThatTakesAnOfferedKind) {
  Opened();
  auto* source = Add(new TextSource("dragged"), TbRect{10, 10, 40, 100});
  auto* refusing = Add(new TextTarget(TbFourCC("PICT")), TbRect{10, 150, 40, 250});
  auto* taking = Add(new TextTarget(kTextKind), TbRect{100, 150, 140, 250});
  AEventHandler* handler = desc->GetEventHandler();
  handler->StartDrag(TbPoint{20, 20}, source);
  EXPECT_TRUE(handler->IsDragging());
  EXPECT_EQ(handler->GetDragCount(), 1);
  // Vertical 20, horizontal 200 lies in the refusing target, which spans 10 to 40 and 150 to 250.
  // The later point at vertical 120 lies in the taking one.
  handler->TrackDrag(TbPoint{20, 200});
  EXPECT_EQ(refusing->hilites, 0) << "a kind the source does not offer is not highlighted";
  handler->TrackDrag(TbPoint{-50, 900});
  EXPECT_EQ(handler->GetDropHandler()->lastPoint.h, 200) << "a point outside the port leaves the outline";
  handler->TrackDrag(TbPoint{120, 200});
  EXPECT_EQ(taking->hilites, 1);
  handler->EndDrag(TbPoint{120, 200});
  EXPECT_EQ(taking->dropped, "dragged");
  EXPECT_EQ(taking->droppedKind, kTextKind);
  EXPECT_TRUE(refusing->dropped.empty());
  EXPECT_EQ(source->ended, 1);
  EXPECT_FALSE(handler->IsDragging());
  EXPECT_EQ(handler->GetDragCount(), 0);
  EXPECT_FALSE(desc->IsTracking());
}

TEST_F(WindowFramework, ASplitterDraggedByTheMouseMovesAlongItsAxisInsideTheWindow) {
  Opened();
  auto* splitter = Add(new ASliderView, TbRect{0, 100, 300, 110});
  EXPECT_EQ(splitter->GetBounds().right - splitter->GetBounds().left, kSliderThickness);
  EXPECT_FALSE(splitter->IsHorizontal());
  desc->DrawItems();
  EXPECT_EQ(Pixel(100, 150), 0x404040u) << "the bar's edge where it starts";
  struct Case {
    int16_t to;
    int16_t expectedLeft;
    const char* why;
  };
  const Case kCases[] = {{250, 250, "a plain move"}, {395, 390, "past the right edge: the limit less the bar"},
                         {-40, 5, "past the left edge"}};
  for (const Case& c : kCases) {
    // The bar is pressed 2 to the right of its left edge and released at the target plus 2, so the
    // offset cancels out. In the first case the mouse goes from 102 to 252 and the left edge from
    // 100 to 250. The mouse also moves down from 150 to 190, which must leave the top at 0.
    const int16_t from = int16_t(splitter->GetBounds().left + 2);
    DisplayInjectMouseDown(Global(from, 150));
    ScriptedInput input({[&] { DisplayMoveMouse(Global(int16_t((from + c.to) / 2), 170)); },
                         [&] { DisplayMoveMouse(Global(int16_t(c.to + 2), 190)); },
                         [&] { DisplayInjectMouseUp(Global(int16_t(c.to + 2), 190)); }});
    Deliver();
    EXPECT_EQ(splitter->GetBounds().left, c.expectedLeft) << c.why;
    EXPECT_EQ(splitter->GetBounds().top, 0) << "it moves along one axis only: " << c.why;
    EXPECT_EQ(Pixel(c.expectedLeft, 150), 0x404040u) << "drawn at its new place: " << c.why;
    if (c.expectedLeft != 100) {
      EXPECT_NE(Pixel(100, 150), 0x404040u) << "gone from its start: " << c.why;
    }
    // Hands over whatever is still queued after the drag, so that the next case begins with its
    // own press.
    Deliver();
  }
}

TEST_F(WindowFramework, TheScrollBarAsksItsOwnerOnlyForMovesItCanMake) {
  Opened();
  auto* owner = Add(new ScrolledView, TbRect{10, 10, 200, 200});
  const int16_t barNumber = AddScroller(desc, TbRect{10, 200, 200, 216}, true, 0, 10);
  auto* bar = static_cast<AScrollerView*>(desc->GetItem(barNumber));
  // The owner was the first item added, hence its number 1.
  LinkWindowScrollBars(desc, 1, -1, barNumber);
  EXPECT_EQ(owner->GetVerticalBar(), bar);
  bar->ScrollByPart(kScrollLineUp, 0);
  EXPECT_TRUE(owner->parts.empty()) << "at the minimum a line up asks nothing";
  bar->ScrollByPart(kScrollLineDown, 0);
  EXPECT_EQ(bar->GetValue(), 1);
  // 50 is far beyond the range of 0 to 10. The owner is still asked, because the value can move
  // from 1 to 10; the line down after it cannot move anything and so leaves no entry in parts.
  bar->ScrollByPart(kScrollThumb, 50);
  EXPECT_EQ(bar->GetValue(), 10) << "a move is held to the maximum";
  bar->ScrollByPart(kScrollLineDown, 0);
  EXPECT_EQ(owner->parts, (std::vector<int16_t>{kScrollLineDown, kScrollThumb})) << "at the maximum nothing more";
  EXPECT_TRUE(owner->KeyDown(kKeyHome, 0));
  EXPECT_EQ(bar->GetValue(), 0) << "Home scrolls to the start through the bar";
  AScrollerView orphan;
  orphan.SetRange(3, 9);
  orphan.ScrollByPart(kScrollLineDown, 0);
  EXPECT_EQ(orphan.GetValue(), 3) << "a bar without an owner ignores every part";
}

TEST_F(WindowFramework, ControlsReportTheirHitsToTheWindowOnlyWhenReleasedInside) {
  auto* window = new CommandWindow;
  Opened(window);
  const int16_t check = AddCheckBox(desc, TbRect{10, 10, 30, 150}, true, P("Checked"), nullptr);
  const int16_t radio = AddRadioButton(desc, TbRect{40, 10, 60, 150}, true, P("Radio"), nullptr);
  const int16_t push = AddPushButton(desc, TbRect{70, 10, 90, 150}, true, P("Push"), nullptr);
  desc->GetItem(check)->SetCommand(11);
  desc->GetItem(radio)->SetCommand(12);
  desc->GetItem(push)->SetCommand(13);
  SetWindowItemValue(desc, check, 2);
  struct Case {
    int16_t item;
    int16_t releaseV;
    bool reports;
    int32_t valueAfter;
    const char* why;
  };
  // The cases run in order on the same controls and build on each other: the check box goes from 2
  // to 1 to 0. Four of the five report, the first being command 11 with value 1 and the last
  // command 13 with value 0.
  const Case kCases[] = {{check, 20, true, 1, "a check box of value 2 becomes 1"},
                         {check, 20, true, 0, "and then 0"},
                         {radio, 50, true, 1, "a radio button becomes 1"},
                         {push, 200, false, 0, "a release outside the button sends nothing"},
                         {push, 80, true, 0, "a release inside sends the command"}};
  size_t expectedReports = 0;
  for (const Case& c : kCases) {
    const TbRect r = GetWindowItemRect(desc, c.item);
    const int16_t v = int16_t((r.top + r.bottom) / 2);
    DisplayInjectMouseDown(Global(20, v));
    ScriptedInput input({[&] { DisplayInjectMouseUp(Global(20, c.releaseV)); }});
    Deliver();
    if (c.reports) ++expectedReports;
    // An assertion rather than an expectation: it ends the test on a mismatch, so front and back
    // below are not called on an empty list.
    ASSERT_EQ(window->reported.size(), expectedReports) << c.why;
    EXPECT_EQ(GetWindowItemValue(desc, c.item), c.valueAfter) << c.why;
    Deliver();
  }
  EXPECT_EQ(window->reported.back(), (CommandWindow::Report{13, 0}));
  EXPECT_EQ(window->reported.front(), (CommandWindow::Report{11, 1}));
}

TEST_F(WindowFramework, TheEditItemTakesKeysButLeavesTabAndReturnToTheWindow) {
  Opened();
  const int16_t first = AddEditText(desc, TbRect{10, 10, 60, 200}, true, nullptr);
  const int16_t second = AddEditText(desc, TbRect{80, 10, 100, 200}, true, nullptr);
  auto* edit = static_cast<ATextEditView*>(desc->GetItem(first));
  const TbRect r = edit->GetBounds();
  ASSERT_NE(GetWindowItemEditRecord(desc, first), nullptr);
  EXPECT_EQ(GetWindowItemEditRecord(desc, 9), nullptr);
  desc->SetActiveEdit(edit);
  desc->SetFocus(edit);
  for (const char* p = "abc"; *p; ++p) DisplayInjectKeyDown(uint8_t(*p), 0);
  Deliver();
  EXPECT_EQ(edit->GetText(), "abc");
  TbEditField* field = edit->GetEditRecord();
  // The arrow keys arrive as the characters 28 to 31 for left, right, up and down, each with its
  // own key code.
  DisplayInjectKeyDown(30, 0x7E);  // up: to the start
  Deliver();
  EXPECT_EQ(field->GetSelectionStart(), 0);
  DisplayInjectKeyDown(28, 0x7B);  // left at the start: a beep, the caret stays
  Deliver();
  EXPECT_EQ(field->GetSelectionStart(), 0);
  DisplayInjectKeyDown(31, 0x7D);
  Deliver();
  EXPECT_EQ(field->GetSelectionStart(), 3) << "down: to the end";
  DisplayInjectKeyDown(9, 0x30);
  Deliver();
  EXPECT_EQ(desc->GetFocusedItem(), desc->GetItem(second)) << "Tab moves the focus through the window";
  edit->Drop(nullptr, TbPoint{}, "", 0, kDragKindText);
  EXPECT_EQ(edit->GetText(), "abc") << "an empty drop changes nothing";
  // The caret stands at 3 since the down key, so the dropped text lands behind "abc".
  edit->Drop(nullptr, TbPoint{}, "de", 2, kDragKindText);
  EXPECT_EQ(edit->GetText(), "abcde");
  EXPECT_GT(r.bottom - r.top, 0);
  // The focus is put back on the first field, as otherwise disabling it would have nothing to hand
  // on.
  desc->SetFocus(edit);
  edit->SetEnabled(false, true);
  EXPECT_EQ(desc->GetFocusedItem(), desc->GetItem(second)) << "the disabled active item gives the focus on first";
}

TEST_F(WindowFramework, EachKindOfItemDrawsInItsOwnBoundsThroughTheLookInForce) {
  CreateLookManager();
  Opened();
  struct Case {
    const char* what;
    int16_t number;
  };
  // A braced list is evaluated from left to right, so the items are added, and numbered, in the
  // order written.
  const Case kCases[] = {
      {"push button", AddPushButton(desc, TbRect{10, 10, 30, 110}, true, P("OK"), nullptr)},
      {"check box", AddCheckBox(desc, TbRect{40, 10, 60, 150}, true, P("Checked"), nullptr)},
      {"radio button", AddRadioButton(desc, TbRect{70, 10, 90, 150}, true, P("Radio"), nullptr)},
      {"static text", AddStaticText(desc, TbRect{100, 10, 120, 200}, true, P("Static"), nullptr)},
      {"scroll bar", AddScroller(desc, TbRect{10, 300, 200, 316}, true, 3, 10)},
  };
  desc->DrawItems();
  HDC dc = TbGetPortHDCOf(&desc->GetWindowRecord()->port);
  // Counts the dark pixels of a rectangle, leaving out its bottom row and right column edges as
  // rectangles do. For greys the comparison is one of brightness: 0x404040 counts, 0xC0C0C0 does
  // not.
  const auto ink = [&](const TbRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += (GetPixel(dc, x, y) & 0xFFFFFF) < 0x808080 ? 1 : 0;
    return n;
  };
  for (const Case& c : kCases) EXPECT_GT(ink(GetWindowItemRect(desc, c.number)), 10) << c.what << " draws";
  // This area starts below the lowest item, which ends at 120, and stops left of the scroll bar at
  // 300.
  EXPECT_EQ(ink(TbRect{130, 10, 290, 290}), 0) << "nothing outside the items";
  const TbRect button = GetWindowItemRect(desc, kCases[0].number);
  const int enabledInk = ink(button);
  EnableWindowItem(desc, kCases[0].number, false);
  desc->DrawItems();
  EXPECT_NE(ink(button), enabledInk) << "a disabled button is drawn dimmed";
  // The description is deleted here, while the look manager still exists, and desc is cleared so
  // that TearDown does not delete it a second time.
  delete desc;
  desc = nullptr;
  DisposeLookManager();
}

// The modal loop runs inside the process that opened the window and waits there for its events.
class WindowFrameworkModal : public SchedulerFixture {
 protected:
  // The scheduler is set up before the framework and taken down after it, so the framework runs
  // within the scheduler's lifetime.
  void SetUp() override {
    SchedulerFixture::SetUp();
    StartWindowFramework();
  }
  void TearDown() override {
    StopWindowFramework();
    SchedulerFixture::TearDown();
  }
};

TEST_F(WindowFrameworkModal, TheModalLoopEndsWithTheDismissCodeOfTheKey) {
  struct Case {
    uint8_t character;
    uint8_t keyCode;
    int32_t code;
  };
  const Case kCases[] = {{27, 0x35, kDismissClose}, {13, 0x24, kDismissReturn}};
  for (const Case& c : kCases) {
    // -1 means that the loop has not ended yet, so it must differ from every dismiss code expected
    // here. The process writes both variables by reference, and the test polls them while letting
    // it run.
    int32_t dismissed = -1;
    bool running = false;
    SpawnLanguage([&] {
      const TbRect bounds{kWindowTop, kWindowLeft, 300, 300};
      TbWindowPtr window = TbNewCWindow(nullptr, &bounds, P("Modal"), true, 0, kTbInFrontOfAll, true, 0);
      auto* modal = new AWindowDesc;
      modal->Open(window);
      // Set once the window is open and just before the modal loop, so that the key is injected
      // only when there is a window to receive it.
      running = true;
      RunWindowModal(modal);
      // The code is read from the description, so this has to come before the delete.
      dismissed = GetDismissCode(modal);
      delete modal;
      TbDisposeWindow(window);
    });
    ASSERT_TRUE(PassUntil([&] { return running; }));
    DisplayInjectKeyDown(c.character, c.keyCode);
    EXPECT_TRUE(PassUntil([&] { return dismissed != -1; })) << "the loop ends at the key " << int(c.character);
    EXPECT_EQ(dismissed, c.code) << int(c.character);
  }
}

}  // namespace
