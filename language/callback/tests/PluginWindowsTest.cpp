// A plug-in's area in a window of its own, opened and closed through the call-back, driven by
// mouse and key events injected into the headless screen, and removed when the plug-in unloads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginNotifiers.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/VEngine.h"

namespace {

using AreaEventsProc = int32_t (*)(int16_t* kinds, TbPoint* points);
using AreaRefusalsProc = void (*)(int32_t opening, int32_t closing);
using AreaNotificationsProc = int32_t (*)(int32_t* ids, int32_t* count, int32_t* area);

// What the plug-in's notification procedure was called with since the last look.
struct Notified {
  int32_t calls = 0;
  int32_t area = 0;
  std::vector<int32_t> ids;
};

// Each test runs against the real AreaPlugin.so. Its exported functions report what the area was
// sent and set what it refuses, while the windows themselves are opened and closed by the code
// under test.
class PluginWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is loaded twice on purpose. This handle belongs to the test and keeps the
    // exported functions callable after UnloadPlugins has released the other one, which the
    // plug-in entry holds. Without it, Kinds() after an unload could call into unmapped code.
    library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so");
    ASSERT_NE(library, nullptr);
    events = reinterpret_cast<AreaEventsProc>(GetProcAddress(library, "AreaEvents"));
    refusals = reinterpret_cast<AreaRefusalsProc>(GetProcAddress(library, "AreaRefusals"));
    notifications = reinterpret_cast<AreaNotificationsProc>(GetProcAddress(library, "AreaNotifications"));
    notify = GetProcAddress(library, "AreaNotify");
    PluginEntry e{};
    e.resFile = -1;
    e.active = 1;
    e.number = 15001;
    e.library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so");  // released by the unloading
    e.entry = GetProcAddress(library, "Q9Pack");
    plugin = AddPluginEntry(e);
    // Names are length-prefixed: the byte 6 counts the six characters of %Chart.
    // OpenThroughCallBack must give the same name for the window to find this command.
    ASSERT_TRUE(AddPluginCommand(20000, plugin, 1, reinterpret_cast<const unsigned char*>("\x06%Chart")));
    refusals(0, 0);
    Drain();
  }
  // UnloadPlugins comes first because the registered entry still points into the library; the
  // test's own handle goes last. Tests that have already unloaded the plug-ins pass through here a
  // second time.
  void TearDown() override {
    UnloadPlugins();
    ResetPluginWindows();
    FreeLibrary(library);
  }
  // Reading takes the recorded kinds away, so a bare Kinds() in a test throws away what came
  // before the step of interest. The plug-in is not told the size of the arrays: no more than 64
  // events may pile up between two looks. The point of the last event is left in lastPoint, or a
  // zero point when there was none.
  std::vector<int16_t> Kinds() {
    int16_t kinds[64];
    TbPoint points[64];
    const int32_t n = events(kinds, points);
    lastPoint = n > 0 ? points[n - 1] : TbPoint{};
    return std::vector<int16_t>(kinds, kinds + n);
  }
  // The events waiting (a window's update among them) handed to the plug-in windows, a bounded number.
  static void Drain() {
    // The bound keeps a window whose update event comes back again and again from holding the test
    // in an endless loop.
    TbEventRecord e;
    for (int i = 0; i < 64 && TbGetNextEvent(kTbEveryEvent, &e); ++i) DispatchPluginWindowEvent(e);
  }
  // The next injected event of the kind, handed to the plug-in windows.
  static bool DispatchNext(int16_t what) {
    // Events of other kinds that come first are handed on as well, not skipped, but only the
    // answer for the wanted kind is returned. An empty queue or 64 events without a match fails
    // the test and answers false.
    TbEventRecord e;
    for (int i = 0; i < 64 && TbGetNextEvent(kTbEveryEvent, &e); ++i) {
      const bool consumed = DispatchPluginWindowEvent(e);
      if (e.what == what) return consumed;
    }
    ADD_FAILURE() << "no event of kind " << what;
    return false;
  }
  int32_t OpenThroughCallBack() {
    EngineBlock b{};
    const int16_t bounds[4] = {100, 120, 300, 420};
    // The four 16-bit bounds are copied as raw bytes over the field, not passed by address. They
    // take eight bytes, so the field must be that wide.
    std::memcpy(&b.first, bounds, sizeof bounds);
    std::memcpy(b.secondText, "\x06%Chart", 7);
    // The literal is in two pieces because C is a hexadecimal digit: written as one, the escape
    // would swallow it. The % after the escape in the name above needs no such split.
    std::memcpy(b.text, "\x05" "Chart", 6);
    VEngine::GetCallBack()(67, &b);
    EXPECT_EQ(b.error, 0);
    return int32_t(b.handle);
  }
  // Like Kinds(), this empties the plug-in's record: a second look without a new notification
  // gives 0 calls and no ids. The plug-in's array here holds 64 ids.
  Notified TakeNotified() {
    Notified n;
    int32_t ids[64], count = 0;
    n.calls = notifications(ids, &count, &n.area);
    n.ids.assign(ids, ids + count);
    return n;
  }
  // A notifier of the area through the entry: 500 (a variable), 501 (a field), 502 (a selection).
  int16_t AddNotifier(int16_t selector, int32_t area, int32_t id, const char* name, bool interprocess,
                      int16_t table = 0, int16_t field = 0) {
    // One block serves the three selectors: the procedure goes in first, the caller's id in second
    // and the process in third. A field or selection notifier passes an empty name, which becomes
    // a length byte of 0, and uses table and field instead.
    EngineBlock b{};
    b.handle = area;
    b.first = reinterpret_cast<intptr_t>(notify);
    b.second = id;
    b.third = CurrentProcessNumber();
    b.text[0] = uint8_t(std::strlen(name));
    std::memcpy(b.text + 1, name, b.text[0]);
    b.flag = interprocess ? 1 : 0;
    b.table = table;
    b.field = field;
    VEngine::GetCallBack()(selector, &b);
    return b.error;
  }
  // Serves the selectors that name an existing notifier: 503 removes it, 539 resets it. The id
  // travels in first here, where AddNotifier puts the procedure.
  static void ById(int16_t selector, int32_t area, int32_t id) {
    EngineBlock b{};
    b.handle = area;
    b.first = id;
    VEngine::GetCallBack()(selector, &b);
  }
  static void SetShared(const char* name, int32_t number) {
    // The buffer holds the length byte and at most 31 characters. The value is set directly in the
    // interprocess variables, so the change alone tells no notifier; a pass has to find it.
    unsigned char p[32] = {uint8_t(std::strlen(name))};
    std::memcpy(p + 1, name, p[0]);
    LangValue v{};
    v.tag = kLangLong;
    v.longValue = number;
    InterprocessVariables()->SetVariable(p, &v);
  }
  static void Pass() {
    EngineBlock b{};
    VEngine::GetCallBack()(65, &b);
  }
  HMODULE library = nullptr;
  AreaNotificationsProc notifications = nullptr;
  void* notify = nullptr;
  AreaEventsProc events = nullptr;
  AreaRefusalsProc refusals = nullptr;
  int16_t plugin = 0;
  // Written by Kinds() as a side effect, so a test must call Kinds() before it looks here.
  TbPoint lastPoint{};
};

TEST_F(PluginWindows, OpeningThroughTheCallBackInitialisesTheAreaAndClosingDeinitialisesIt) {
  EXPECT_EQ(OpenThroughCallBack(), 4711);
  ASSERT_EQ(PluginWindowCount(), 1);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaInit, kAreaAfterOpening}));
  EngineBlock b{};
  b.handle = 4711;
  VEngine::GetCallBack()(68, &b);
  // Indexes count from 1, as in PluginWindowAt(1), so the only window answers 1 and 0 remains free
  // to mean none.
  EXPECT_EQ(b.fifth, 1) << "the window's index";
  EXPECT_EQ(PluginWindowCount(), 0);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaDeactivated, kAreaDeinit}));
}

TEST_F(PluginWindows, RefusalsKeepNoWindowOrKeepTheWindow) {
  refusals(1, 0);
  EXPECT_EQ(OpenThroughCallBack(), 0) << "an area left at 0 gets no window";
  EXPECT_EQ(PluginWindowCount(), 0);
  // The direct function answers a null pointer where the call-back answers 0. %Other is a name for
  // which SetUp registers no command.
  EXPECT_EQ(OpenPluginWindow(reinterpret_cast<const unsigned char*>("\x06%Other"), {0, 0, 100, 100}, nullptr, 8,
                             false),
            nullptr);
  refusals(0, 1);
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  Kinds();
  EXPECT_FALSE(ClosePluginWindow(PluginWindowAt(1)->window, true));
  // The area hears of the closing before it can refuse: it is deactivated and asked to
  // deinitialise, and on its refusal activated again. The window is still open when the test ends,
  // and TearDown removes it.
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaDeactivated, kAreaDeinit, kAreaActivated}));
  EXPECT_EQ(PluginWindowCount(), 1);
}

TEST_F(PluginWindows, InjectedClicksAndKeysReachTheAreaAndEditCommandsMapToTheirKinds) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  TbWindowPtr window = PluginWindowAt(1)->window;
  TbRect content;
  TbGetWindowContentRect(window, &content);
  // The events and kinds that the opening caused are cleared away first, so that the exact lists
  // below hold only what was injected.
  Drain();
  Kinds();
  // The press is injected in screen coordinates, 10 below and 20 right of the content's corner.
  // The area must see it as 10 and 20, in the window's own coordinates.
  DisplayInjectMouseDown({.v = int16_t(content.top + 10), .h = int16_t(content.left + 20)});
  EXPECT_TRUE(DispatchNext(kTbMouseDown));
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kTbMouseDown}));
  EXPECT_EQ(lastPoint.v, 10);
  EXPECT_EQ(lastPoint.h, 20);
  Drain();
  DisplayInjectKeyDown('a', 0);
  EXPECT_TRUE(DispatchNext(kTbKeyDown)) << "a key the area takes";
  DisplayInjectKeyDown('x', 0);
  EXPECT_FALSE(DispatchNext(kTbKeyDown)) << "112 leaves the key unconsumed";
  Kinds();
  struct Case { int16_t item; bool sent; int16_t kind; };
  // The command carries 1701 in its high word and the item in its low word: item 3 is sent as
  // 111476736 + 3 and arrives as kind 31. Items 2 and 8 have no kind and must answer false.
  const Case kCases[] = {{1, true, kAreaUndo}, {2, false, 0}, {3, true, 31}, {7, true, kAreaSelectAll}, {8, false, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(SendPluginWindowMenuCommand((1701 << 16) | c.item), c.sent) << "item " << c.item;
    // Read for unsent items too, so that nothing recorded for one item is counted for the next.
    const auto kinds = Kinds();
    if (c.sent) EXPECT_EQ(kinds, (std::vector<int16_t>{c.kind})) << "item " << c.item;
  }
}

TEST_F(PluginWindows, AWindowThatOutlivesItsPluginIsRemovedWhenItUnloads) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  TbWindowPtr window = PluginWindowAt(1)->window;
  Kinds();
  UnloadPlugins();
  EXPECT_EQ(PluginWindowCount(), 0);
  // The pointer is only looked up as a value; after the unload it must not be followed.
  EXPECT_FALSE(TbIsWindow(window));
  // Unlike a closing through 68, removal by the unloading sends no deactivation first. The area
  // still gets its deinitialisation, so the window must go before the plug-in's code does.
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaDeinit}));
}

TEST_F(PluginWindows, ChangedVariablesAreToldOnceWithEveryIdThatFiredAndResetsSilenceThem) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  SetShared("vWatchA", 1);
  SetShared("vWatchB", 1);
  // Id 7 watches both variables and id 9 only vWatchB. Each notifier starts from the value its
  // variable has when it is added, which is why the first pass finds no change.
  ASSERT_EQ(AddNotifier(500, 4711, 7, "vWatchA", true), 0);
  ASSERT_EQ(AddNotifier(500, 4711, 7, "vWatchB", true), 0);
  ASSERT_EQ(AddNotifier(500, 4711, 9, "vWatchB", true), 0);
  Pass();
  EXPECT_EQ(TakeNotified().calls, 0) << "nothing changed";
  SetShared("vWatchA", 2);
  SetShared("vWatchB", 2);
  Pass();
  Notified n = TakeNotified();
  EXPECT_EQ(n.calls, 1);
  EXPECT_EQ(n.area, 4711);
  // The ids come in the order the notifiers were added: 7 for vWatchA, then 7 and 9 for vWatchB.
  EXPECT_EQ(n.ids, (std::vector<int32_t>{7, 7, 9})) << "one call, the shared id twice";
  SetShared("vWatchB", 3);
  // The reset takes the present value 3 as already seen for id 9. Id 7 was not reset and still
  // compares with 2, so it alone fires.
  ById(539, 4711, 9);
  Pass();
  EXPECT_EQ(TakeNotified().ids, (std::vector<int32_t>{7})) << "the reset notifier stays quiet";
  // Removing id 7 takes both notifiers that share it. Both variables then change, yet only 9 is
  // told.
  ById(503, 4711, 7);
  SetShared("vWatchA", 4);
  SetShared("vWatchB", 4);
  Pass();
  EXPECT_EQ(TakeNotified().ids, (std::vector<int32_t>{9}));
  ById(503, 4711, 9);
  EXPECT_EQ(FindAreaNotifierList(4711), nullptr) << "the emptied list is deleted";
  ASSERT_EQ(AddNotifier(500, 4711, 11, "vWatchA", true), 0);
  SetShared("vWatchA", 5);
  Pass();
  EXPECT_EQ(TakeNotified().ids, (std::vector<int32_t>{11})) << "a new list after the deletion";
}

TEST_F(PluginWindows, NotifiersOfUnknownAreasOrBadTablesAreRefusedAndPluginsTakeTheirListsAlong) {
  // Table 1 gets two fields. That sets the limits tried below: table 2 and field 3 lie just past
  // the end, 0 lies just before the start, and field 2 is the last one accepted.
  TbHandle d = NewTableDescriptor(1, 2);
  SetTableDescriptor(1, d);
  struct Case {
    int16_t selector, table, field, error;
  };
  const Case kCases[] = {{501, 0, 1, kEngineBadTable}, {501, 2, 1, kEngineBadTable}, {501, 1, 3, kEngineBadField},
                         {501, 1, 0, kEngineBadField}, {502, 5, 0, kEngineBadTable}};
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  for (const Case& c : kCases)
    EXPECT_EQ(AddNotifier(c.selector, 4711, 1, "", false, c.table, c.field), c.error)
        << c.selector << " table " << c.table << " field " << c.field;
  EXPECT_EQ(FindAreaNotifierList(4711), nullptr) << "refused notifiers make no list";
  EXPECT_EQ(AddNotifier(500, 999, 1, "vWatchA", true), 0) << "an unknown area is no error";
  EXPECT_EQ(FindAreaNotifierList(999), nullptr);
  EXPECT_EQ(AddNotifier(501, 4711, 2, "", false, 1, 2), 0);
  EXPECT_EQ(AddNotifier(502, 4711, 3, "", false, 1, 0), 0);
  Pass();
  EXPECT_EQ(TakeNotified().calls, 0) << "no record and no selection change";
  // The list must be there before the unload, or finding none afterwards would prove nothing.
  ASSERT_NE(FindAreaNotifierList(4711), nullptr);
  UnloadPlugins();
  EXPECT_EQ(FindAreaNotifierList(4711), nullptr);
  // The descriptor is taken out of the table before its handle is disposed, so that no lookup can
  // reach freed memory.
  ForgetTableDescriptors();
  TbDisposeHandle(d);
}

TEST_F(PluginWindows, APressTheWindowTakesChecksTheNotifiersWithout65) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  SetShared("vWatchA", 1);
  ASSERT_EQ(AddNotifier(500, 4711, 5, "vWatchA", true), 0);
  TbWindowPtr window = PluginWindowAt(1)->window;
  TbRect content;
  TbGetWindowContentRect(window, &content);
  Drain();
  // The change comes after the queue was drained, so no earlier event can have reported it. Pass()
  // is not called: the notification can only come from routing the press.
  SetShared("vWatchA", 2);
  DisplayInjectMouseDown({.v = int16_t(content.top + 10), .h = int16_t(content.left + 20)});
  TbEventRecord e;
  bool routed = false;
  for (int i = 0; i < 64 && !routed && TbGetNextEvent(kTbEveryEvent, &e); ++i)
    if (e.what == kTbMouseDown) routed = RouteEventToDialog(&e);
  ASSERT_TRUE(routed);
  EXPECT_EQ(TakeNotified().ids, (std::vector<int32_t>{5}));
}

TEST_F(PluginWindows, Selector46DrawsTheWindowsOfTheProcessWhereAnUpdateWaits) {
  ASSERT_TRUE(CreateWindowTable());
  // A local destructor disposes the table even when a failed ASSERT leaves the test early.
  struct TableGone {
    ~TableGone() { DisposeWindowTable(); }
  } gone;
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  TbWindowPtr window = PluginWindowAt(1)->window;
  RegisterWindow(0, window, CurrentProcessNumber(), false);  // as the programs' window traps do
  // The opening leaves an update of its own waiting. It is served here, so that the first call of
  // 46 finds nothing to draw and the second only the rectangle invalidated below.
  Drain();
  Kinds();
  EngineBlock b{};
  VEngine::GetCallBack()(46, &b);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{})) << "nothing waits";
  const TbRect part{0, 0, 20, 20};
  ASSERT_EQ(InvalidateWindowRect(window, &part), 0);
  ASSERT_TRUE(IsWindowUpdatePending(window));
  VEngine::GetCallBack()(46, &b);
  EXPECT_EQ(b.error, 0);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaUpdate}));
  EXPECT_FALSE(IsWindowUpdatePending(window));
}

// The engine's call (180) while the current port is a plug-in window goes to that window's area;
// another port, with no form running, reaches nobody and leaves 272 as it was.
TEST_F(PluginWindows, TheEnginesCallReachesTheAreaOfTheCurrentPortsWindow) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  Kinds();
  TbPort* saved = TbGetPort();
  TbSetPort(&PluginWindowAt(1)->window->port);
  EngineBlock b{};
  b.handle = intptr_t(TbFourCC("MREC"));
  b.first = 21;
  VEngine::GetCallBack()(180, &b);
  EXPECT_EQ(b.first, 42) << "the area's answer";
  EXPECT_EQ(Kinds(), std::vector<int16_t>{100});
  // The window's port must not stay current, because TearDown destroys the window it belongs to.
  TbSetPort(saved);
  EngineBlock other{};
  other.first = 21;
  // The block names the area, but the number does not route the call: the current port decides,
  // and first keeps its 21.
  other.fifth = 4711;
  VEngine::GetCallBack()(180, &other);
  EXPECT_EQ(other.first, 21);
  EXPECT_TRUE(Kinds().empty());
}

}  // namespace

TEST_F(PluginWindows, APassAskedDuringAFormEventWaitsForTheOutermostEventsEnd) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  SetShared("vWatchA", 1);
  ASSERT_EQ(AddNotifier(500, 4711, 7, "vWatchA", true), 0);
  {
    FormEventNotifierScope formEvent;
    SetShared("vWatchA", 2);
    {
      FormEventNotifierScope objectEvent;
      // Two requests inside the inner event merge into one pass. The end of the inner scope does
      // not run it, since the outer scope is still open.
      Pass();
      Pass();
    }
    EXPECT_EQ(TakeNotified().calls, 0) << "the form's event still runs";
  }
  Notified n = TakeNotified();
  EXPECT_EQ(n.calls, 1) << "told once when the event ends";
  EXPECT_EQ(n.ids, (std::vector<int32_t>{7}));
  {
    FormEventNotifierScope formEvent;
    SetShared("vWatchA", 3);
  }
  EXPECT_EQ(TakeNotified().calls, 0) << "an event that asked no pass makes none";
  // The change to 3 was made in the last event and never reported; this pass finds it.
  Pass();
  EXPECT_EQ(TakeNotified().calls, 1) << "outside an event the pass runs at once";
}

TEST_F(PluginWindows, AreasKeepTheirOwnCopyOfTheDragAndDropPropertiesAndFormAreasAFlag) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  AddFormPluginArea(5150, plugin, CurrentProcessNumber());
  // The selectors read these two fields differently: 524 takes the record in handle and the area
  // in first, 525 reads only the area from first, and 597 expects the area in handle.
  auto call = [](int16_t selector, intptr_t at266, intptr_t at272, uint8_t flag = 0) {
    EngineBlock b{};
    b.handle = at266;
    b.first = at272;
    b.flag = flag;
    VEngine::GetCallBack()(selector, &b);
    return b;
  };
  struct Case { int32_t area; int16_t version; int16_t error; bool kept; };
  // The order matters: the first case deletes its copy at the end, so the version 2 case on the
  // same area starts with nothing kept and must find nothing.
  const Case kCases[] = {
      {4711, 1, 0, true},     // the plug-in window's area
      {5150, 1, 0, true},     // a form area of this process
      {4711, 2, 0, false},    // another version changes nothing
      {999, 1, -1, false},    // no such area
  };
  for (const Case& c : kCases) {
    AreaDragDropRecord record;
    record.version = c.version;
    record.left = 3;
    record.dropArea = 1;
    EXPECT_EQ(call(524, reinterpret_cast<intptr_t>(&record), c.area).error, c.error) << c.area;
    // Changing the caller's record after the call shows whether it was copied: a kept pointer
    // would read 9, a copy still reads 3.
    record.left = 9;
    const EngineBlock got = call(525, 0, c.area);
    const auto* kept = reinterpret_cast<const AreaDragDropRecord*>(got.handle);
    EXPECT_EQ(kept != nullptr, c.kept) << c.area << " version " << c.version;
    if (kept) EXPECT_EQ(kept->left, 3) << "the area's own copy";
    EXPECT_EQ(got.error, c.area == 999 ? -1 : 0);
    if (c.kept) {
      EXPECT_EQ(call(524, 0, c.area).error, 0) << "a null record deletes the copy";
      EXPECT_EQ(call(525, 0, c.area).handle, 0);
    }
  }
  EXPECT_EQ(call(597, 5150, 0, 1).error, 0);
  EXPECT_TRUE(FormAreaFlag(5150));
  EXPECT_EQ(call(597, 5150, 0, 0).error, 0);
  EXPECT_FALSE(FormAreaFlag(5150));
  EXPECT_EQ(call(597, 4711, 0, 1).error, -1) << "a plug-in window is no form area";
  AddFormPluginArea(6160, plugin, int16_t(CurrentProcessNumber() + 1));
  EXPECT_EQ(call(597, 6160, 0, 1).error, -1) << "another process's form";
  AreaDragDropRecord record;
  EXPECT_EQ(call(524, reinterpret_cast<intptr_t>(&record), 6160).error, -1);
  ASSERT_EQ(call(524, reinterpret_cast<intptr_t>(&record), 5150).error, 0);
  RemoveFormPluginArea(5150);
  RemoveFormPluginArea(6160);
  // The same number is registered anew, so properties kept under the number alone would show up
  // again here.
  AddFormPluginArea(5150, plugin, CurrentProcessNumber());
  EXPECT_EQ(call(525, 0, 5150).handle, 0) << "an area that ended takes its properties along";
  RemoveFormPluginArea(5150);
}
