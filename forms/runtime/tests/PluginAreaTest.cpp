// A plug-in area in a form window on the headless screen, driven by a real plug-in (a shared
// object of the tests): the area is started when the form opens and ended when it closes, each
// drawing is an update event, clicks and keys reach the plug-in at their points, and an area that
// takes no clicks raises the click event.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/callback/EngineCallBack.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/views/tests/WindowScreen.h"
#include "toolbox/grids/tests/InputScript.h"
#include "language/callback/PluginNotifiers.h"

namespace {

using AreaEventsProc = int32_t (*)(int16_t* kinds, TbPoint* points, uint32_t* messages);
using OpeningAnswerProc = void (*)(uint32_t answer);

struct Seen {
  int16_t kind;
  TbPoint point;
  uint32_t message;
};

class PluginAreaTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    library = LoadLibraryA(Q9_TEST_PLUGINS "FormAreaPlugin.so");
    ASSERT_NE(library, nullptr);
    events = reinterpret_cast<AreaEventsProc>(GetProcAddress(library, "AreaEvents"));
    answer = reinterpret_cast<OpeningAnswerProc>(GetProcAddress(library, "SetOpeningAnswer"));
    leaveAnswer = reinterpret_cast<OpeningAnswerProc>(GetProcAddress(library, "SetLeaveAnswer"));
    leaveAnswer(0);
    PluginEntry e{};
    e.resFile = -1;
    e.active = 1;
    e.number = 15002;
    e.library = LoadLibraryA(Q9_TEST_PLUGINS "FormAreaPlugin.so");  // released by the unloading
    e.entry = GetProcAddress(library, "Q9Pack");
    ASSERT_TRUE(AddPluginCommand(20000, AddPluginEntry(e), 1, reinterpret_cast<const unsigned char*>("\x05%Dial")));
    // What the plug-in kept of an earlier test (its area's end among them) is not this test's.
    Take();
    seen.clear();
  }
  void TearDown() override {
    delete window;
    window = nullptr;
    UnloadPlugins();
    ResetPluginWindows();
    FreeLibrary(library);
    WindowScreen::TearDown();
  }
  void Open(const std::string& format, uint32_t openingAnswer) {
    OpenOn(context, 1, format, openingAnswer);
    window->GetView()->GetScreenPosition(&sx, &sy);
    ASSERT_NE(area, nullptr);
  }
  // The area's form of that many pages opened in a window on the context.
  void OpenOn(EntryTestContext& on, int16_t pages, const std::string& format, uint32_t openingAnswer,
              int16_t areaPage = 1) {
    answer(openingAnswer);
    auto form = EmptyForm(pages, 160, 100);
    form->pages[size_t(areaPage)].push_back(ActiveRecord(kActivePluginArea, ObjectRect{20, 30, 80, 130}, "aDial", "dial", format));
    form->LinkChains();
    on.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &on, 50, 50, "Area");
    on.OpenForm();
    for (VFormObject* o : on.AllObjects())
      if (o->GetRecord()->name == "dial") area = dynamic_cast<VFormObject_Plugin*>(o);
  }
  void Take() {
    int16_t kinds[64];
    TbPoint points[64];
    uint32_t messages[64];
    const int32_t n = events(kinds, points, messages);
    for (int32_t i = 0; i < n; ++i) seen.push_back({kinds[i], points[i], messages[i]});
  }
  std::vector<int16_t> Kinds() {
    Take();
    std::vector<int16_t> out;
    for (const Seen& s : seen) out.push_back(s.kind);
    seen.clear();
    return out;
  }
  void ClickForm(int16_t v, int16_t h) { Click(int16_t(sx + h), int16_t(sy + v)); }

  HMODULE library = nullptr;
  AreaEventsProc events = nullptr;
  OpeningAnswerProc answer = nullptr;
  OpeningAnswerProc leaveAnswer = nullptr;
  std::vector<Seen> seen;
  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject_Plugin* area = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(PluginAreaTest, TheAreaStartsWithTheFormIsDrawnByUpdatesAndEndsWithTheForm) {
  Open("Dial", 101 | (1 << 8));
  EXPECT_TRUE(area->IsActive());
  EXPECT_TRUE(area->TakesClicks());
  EXPECT_TRUE(area->TakesKeyboard());
  EXPECT_EQ(area->AreaData(), 99) << "the data the plug-in gave at its start";
  Take();
  std::vector<int16_t> kinds;
  for (const Seen& s : seen) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<int16_t>{16, 20, 71, 21, 40}))
      << "started, told it is open, told of the page shown, then given the focus";
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].point.h, 1) << "the start names the area's page";
  EXPECT_EQ(seen[0].message, 1u) << "and the form's table as the area's reference";
  EXPECT_EQ(seen[2].message, 1u) << "the page shown";
  seen.clear();
  window->GetView()->Invalidate(kRedrawNow);
  Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().kind, 6);
  EXPECT_EQ(seen.back().message, TbWindowToMessage(window->GetMacWindow())) << "the window by its number";
  seen.clear();
  context.CloseForm();
  Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().kind, 17);
  EXPECT_EQ(seen.back().message, 130u);
  EXPECT_FALSE(area->IsActive());
}

// The pages the area was told of since the last look (the times of its events 71).
std::vector<uint32_t> PagesTold(const std::vector<Seen>& seen) {
  std::vector<uint32_t> out;
  for (const Seen& s : seen)
    if (s.kind == 71) out.push_back(s.message);
  return out;
}

// An area on the second page starts with its page named and is told which page the form shows as it
// opens, as the page changes and as the form closes; hidden, it is told of no page (0), and shown
// again, of the page shown.
TEST_F(PluginAreaTest, TheAreaIsToldOfThePageShownAndOfNoneWhileHidden) {
  OpenOn(context, 2, "Dial", 101, 2);
  ASSERT_NE(area, nullptr);
  Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].kind, 16);
  EXPECT_EQ(seen[0].point.h, 2) << "the area's page";
  EXPECT_EQ(PagesTold(seen), (std::vector<uint32_t>{1})) << "the form opens on its first page";
  seen.clear();

  context.ShowPage(2);
  Take();
  EXPECT_EQ(PagesTold(seen), (std::vector<uint32_t>{1, 2})) << "the page left, then the page shown";
  seen.clear();

  area->SetHidden(true);
  Take();
  EXPECT_EQ(PagesTold(seen), (std::vector<uint32_t>{0})) << "hidden: no page";
  seen.clear();
  context.ShowPage(1);
  context.ShowPage(2);
  Take();
  EXPECT_EQ(PagesTold(seen), (std::vector<uint32_t>{0, 0, 0, 0})) << "nor while the pages change";
  seen.clear();
  area->SetHidden(false);
  Take();
  EXPECT_EQ(PagesTold(seen), (std::vector<uint32_t>{2})) << "shown again: the page shown";
  seen.clear();
  // The entry's page steps set the page without the focus moves of ShowPage.
  context.SetCurrentPage(1);
  Take();
  EXPECT_EQ(PagesTold(seen), (std::vector<uint32_t>{2, 1}));
  seen.clear();

  context.CloseForm();
  Take();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2].kind, 71) << "the page left as the form closes";
  EXPECT_EQ(seen.back().kind, 17);
}

// The form's record as the area's form knows it; the test moves it as an entry's record load does.
class RecordFormContext : public EntryTestContext {
 public:
  int32_t CurrentRecordNumber() const override { return record; }
  int32_t record = 5;
};

// At each idle pass the area is told that the form's record changed (69, with the form's page and
// the object's) until it acknowledges it, and asked whether it must be drawn again (72); a new
// record is drawn whole (the update's modifiers 2). Off its page it is told and asked, not drawn.
TEST_F(PluginAreaTest, TheIdlePassTellsTheAreaOfANewRecordAndAsksWhetherToRedraw) {
  using Answers = void (*)(uint32_t, uint32_t);
  using Modifiers = uint32_t (*)();
  auto answers = reinterpret_cast<Answers>(GetProcAddress(library, "SetRecordAnswers"));
  auto modifiers = reinterpret_cast<Modifiers>(GetProcAddress(library, "LastUpdateModifiers"));
  ASSERT_NE(answers, nullptr);
  RecordFormContext records;
  answers(0, 0);
  OpenOn(records, 2, "Dial", 101);
  window->GetView()->Idle(false);
  Deliver();
  Kinds();
  window->GetView()->Idle(false);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{0, 72})) << "the same record: only asked";

  records.record = 6;
  window->GetView()->Idle(false);
  Take();
  std::vector<int16_t> kinds;
  for (const Seen& s : seen) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<int16_t>{0, 69, 72})) << "told of the new record, then asked";
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].message, 1u) << "the form's current page";
  seen.clear();
  Deliver();
  EXPECT_EQ(modifiers(), 2u) << "the new record is drawn whole";
  Kinds();
  window->GetView()->Idle(false);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{0, 72})) << "taken as seen once drawn";

  answers(1, 1);
  records.record = 7;
  window->GetView()->Idle(false);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{0, 69, 72}));
  Deliver();
  EXPECT_EQ(modifiers(), 0u) << "an acknowledged record needs no whole drawing";
  const std::vector<int16_t> drawn = Kinds();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 6), drawn.end()) << "the redraw the area asked for";
  window->GetView()->Idle(false);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{0, 72})) << "acknowledged: not told again";

  answers(0, 0);
  records.ShowPage(2);
  Kinds();
  records.record = 8;
  window->GetView()->Idle(false);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{69, 72})) << "off its page: told and asked, without its idle";
  Deliver();
  const std::vector<int16_t> off = Kinds();
  EXPECT_EQ(std::find(off.begin(), off.end(), 6), off.end()) << "and not drawn";
  delete window;
  window = nullptr;
}

TEST_F(PluginAreaTest, ClicksAndKeysReachThePluginAtTheirPoints) {
  Open("%Dial", 101 | (1 << 8));
  Kinds();
  ClickForm(40, 60);
  Take();
  bool clicked = false;
  for (const Seen& s : seen)
    if (s.kind == 1) {
      clicked = true;
      EXPECT_EQ(s.point.v, 40);
      EXPECT_EQ(s.point.h, 60);
    }
  EXPECT_TRUE(clicked) << "the click reached the area";
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 0) << "an area that takes clicks raises no click of its own";
  EXPECT_EQ(context.GetFocusObject(), area);
  const struct {
    uint8_t character, keyCode;
    uint16_t modifiers;
    uint32_t message;
    const char* what;
  } keys[] = {
      {'k', 0, 0, uint32_t('k') | 0x80000000u, "a character alone"},
      {'b', 0x0B, kDisplayCmdKey, uint32_t('b') | 0x0B00u, "Ctrl+B with its key, for the area's shortcuts"},
      {'K', 0x28, kDisplayShiftKey, uint32_t('K') | 0x2800u, "a shifted letter with its key"},
  };
  for (const auto& k : keys) {
    seen.clear();
    Key(k.character, k.keyCode, k.modifiers);
    Take();
    bool keyed = false;
    for (const Seen& s : seen)
      if (s.kind == 3) {
        keyed = true;
        EXPECT_EQ(s.message, k.message) << k.what;
      }
    EXPECT_TRUE(keyed) << k.what;
  }
}

// The edit menu's commands on the area holding the focus reach the plug-in, each as its own event.
TEST_F(PluginAreaTest, TheEditMenusCommandsReachTheFocusedAreaAsTheirEvents) {
  Open("%Dial", 101 | (1 << 8));
  ASSERT_EQ(context.GetFocusObject(), area);
  Kinds();
  EXPECT_EQ(GetFocusEditState(context), kObjectCanUndo | kObjectCanRedo | kObjectCanCut | kObjectCanCopy |
                                            kObjectCanPaste | kObjectCanClear | kObjectCanSelectAll)
      << "the plug-in is offered every item";
  struct Case {
    int16_t item;
    int16_t kind;
  } const cases[] = {{kEntryEditUndo, 30}, {kEntryEditRedo, 36}, {kEntryEditCut, 31}, {kEntryEditCopy, 32},
                     {kEntryEditPaste, 33}, {kEntryEditClear, 34}, {kEntryEditSelectAll, 35}};
  for (const Case& c : cases) {
    EXPECT_TRUE(DoFormEditCommand(context, c.item)) << c.item;
    const std::vector<int16_t> kinds = Kinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.kind), kinds.end()) << "item " << c.item << " as event " << c.kind;
  }
  EXPECT_FALSE(DoFormEditCommand(context, kEntryEditShowClipboard)) << "no event for the clipboard's window";
}

// The mouse moving over the active area reaches the plug-in at its points; off the area it does not.
TEST_F(PluginAreaTest, TheMouseMovingOverTheAreaReachesThePluginAtItsPoints) {
  Open("%Dial", 101 | (1 << 8));
  Kinds();
  const auto moveTo = [&](int16_t v, int16_t h) {
    DisplayMoveMouse({.v = int16_t(sy + v), .h = int16_t(sx + h)});
    TbEventRecord idle{};
    DeliverTaskEvent(&task, idle);
    Take();
    std::vector<Seen> moves;
    for (const Seen& s : seen)
      if (s.kind == 18) moves.push_back(s);
    seen.clear();
    return moves;
  };
  moveTo(40, 60);  // comes over the area
  const std::vector<Seen> moved = moveTo(45, 70);
  ASSERT_EQ(moved.size(), 1u) << "a move over the area";
  EXPECT_EQ(moved[0].point.v, 45);
  EXPECT_EQ(moved[0].point.h, 70);
  moveTo(90, 150);  // leaves it
  EXPECT_TRUE(moveTo(91, 151).empty()) << "moves off the area are not the plug-in's";
  // The wheel over it, as it came.
  DisplayInjectWheel({.v = int16_t(sy + 50), .h = int16_t(sx + 60)}, -2);
  Deliver();
  Take();
  bool wheeled = false;
  for (const Seen& s : seen)
    if (s.kind == 39) {
      wheeled = true;
      EXPECT_EQ(int32_t(s.message), -2) << "the wheel's lines";
      EXPECT_EQ(s.point.v, 50);
    }
  seen.clear();
  EXPECT_TRUE(wheeled) << "the wheel reached the area";
  // Each idle pass is a null event for the area.
  TbEventRecord idle{};
  DeliverTaskEvent(&task, idle);
  const std::vector<int16_t> kinds = Kinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), int16_t(0)), kinds.end()) << "the idle pass reached the area";
}

// A method moving the area tells the plug-in its new rectangle; not moving it tells nothing.
TEST_F(PluginAreaTest, AnAreaMovedByAMethodIsToldOfIt) {
  Open("%Dial", 101 | (1 << 8));
  Kinds();
  const FormCommandServices table = FormObjectCommandTable();
  FormObjectChange move;
  move.kind = kChangeRect;
  move.values[0] = 5;
  move.values[1] = 3;
  EXPECT_EQ(table.change(&context, Named("dial"), move), 1);
  std::vector<int16_t> kinds = Kinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), int16_t(25)), kinds.end()) << "moved by (3, 5)";
  move.values[0] = move.values[1] = 0;
  table.change(&context, Named("dial"), move);
  kinds = Kinds();
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), int16_t(25)), kinds.end()) << "not moved";
}

// Graph areas and plug-in areas are the plug-in area records; a graph area whose plug-in is absent
// is an area that takes nothing.
TEST_F(PluginAreaTest, GraphAreasArePluginAreasAndWithoutTheirPluginTakeNothing) {
  struct Case {
    uint8_t type, kind;
    bool area;
  } const cases[] = {{kRecordActive, kActiveGraph, true}, {kRecordActive, kActivePluginArea, true},
                     {kRecordActive, kActiveButton, false}, {kRecordField, kActiveGraph, false}};
  for (const Case& c : cases) {
    RuntimeObjectRecord r;
    r.type = c.type;
    r.kind = c.kind;
    EXPECT_EQ(IsPluginAreaRecord(&r), c.area) << int(c.type) << "/" << int(c.kind);
  }
  EXPECT_FALSE(IsPluginAreaRecord(nullptr));
  auto form = EmptyForm(1, 160, 100);
  form->pages[1].push_back(ActiveRecord(kActiveGraph, ObjectRect{20, 30, 80, 130}, "aGraph", "graph", "%NoGraph"));
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  window = new VFormWindow(&task, &context, 50, 50, "Graph");
  context.OpenForm();
  auto* graph = dynamic_cast<VFormObject_Plugin*>(context.FindFormObjectByName("graph"));
  ASSERT_NE(graph, nullptr);
  EXPECT_FALSE(graph->IsActive()) << "no plug-in of that name";
  EXPECT_FALSE(graph->IsInteractive());
  window->GetView()->Invalidate(kRedrawNow);
}

TEST_F(PluginAreaTest, AnAreaThatTakesNoClicksRaisesTheClickAndTakesNoFocus) {
  Open("Dial", 0);
  EXPECT_FALSE(area->TakesClicks());
  EXPECT_FALSE(area->CanTakeFocus(kFocusByClick));
  ClickForm(40, 60);
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 1);
}

TEST_F(PluginAreaTest, AnAreaWithoutItsPluginIsAFrameThatTakesNothing) {
  Open("Nothing", 101);
  EXPECT_FALSE(area->IsActive());
  EXPECT_FALSE(area->IsInteractive());
  ClickForm(40, 60);
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 0);
  EXPECT_EQ(Kinds(), std::vector<int16_t>{});
}

// The engine's call on an area (180) reaches the running form's area named by its data word: kind
// 100 with the message, the point and the sub-code of the kind of what it carries, answered at 272.
TEST_F(PluginAreaTest, TheEnginesCallReachesTheFormsAreaByItsDataAndTakesItsAnswer) {
  Open("Dial", 101 | (1 << 8));
  Kinds();
  struct Case {
    uint32_t kind;
    int32_t areaData;
    bool reached;
    uint32_t subCode;
  };
  const Case kCases[] = {
      {TbFourCC("HRGN"), 99, true, 22344},
      {TbFourCC("MRGN"), 99, true, 19784},
      {TbFourCC("MREC"), 99, true, 19794},
      {TbFourCC("MREC"), 98, false, 0},
  };
  for (const Case& c : kCases) {
    EngineBlock block;
    block.handle = intptr_t(c.kind);
    block.first = 5000;
    block.second = 7;
    block.third = intptr_t(uint32_t(40) | (uint32_t(60) << 16));
    block.fourth = 300;
    block.fifth = c.areaData;
    const TbEventRecord before = ThePluginWindows().areaEvent;
    DispatchEngineCallBack(180, &block);
    EXPECT_EQ(block.first, c.reached ? 5000 + 300 + 99 : 5000) << c.kind << " to " << c.areaData;
    Take();
    if (c.reached) {
      ASSERT_EQ(seen.size(), 1u) << c.kind;
      EXPECT_EQ(seen[0].kind, 100);
      EXPECT_EQ(seen[0].message, c.subCode) << c.kind;
      EXPECT_EQ(seen[0].point.v, 40);
      EXPECT_EQ(seen[0].point.h, 60);
    } else {
      EXPECT_TRUE(seen.empty()) << "no area has that data word";
    }
    seen.clear();
    EXPECT_EQ(ThePluginWindows().areaEvent.what, before.what) << "the shared event is the caller's again";
    EXPECT_EQ(ThePluginWindows().areaEventExtra, nullptr);
  }
}

}  // namespace

// A web page asks the area for its form (128) with a record as the block's fifth word: its HTML
// comes back in a handle of the program's, which the area gets back with 130 and the form; an
// answer out of range is no form; the picture (129) answers its kind.
TEST_F(PluginAreaTest, AWebPageGetsTheAreasFormAndHandsItsBytesBack) {
  using SetWebAnswerProc = void (*)(void (*)(int16_t, EngineBlock*), uint32_t, const char*, uint32_t, int32_t);
  using WebReleasesProc = void (*)(intptr_t*, intptr_t*, uint32_t*);
  auto set = reinterpret_cast<SetWebAnswerProc>(GetProcAddress(library, "SetWebAnswer"));
  auto releases = reinterpret_cast<WebReleasesProc>(GetProcAddress(library, "WebReleases"));
  ASSERT_NE(set, nullptr);
  Open("Dial", 101);
  Kinds();
  struct Case {
    const char* what;
    uint32_t form;
    int32_t noHandle;
    int32_t published;     // the form Publish answers
    const char* bytes;     // in a live handle; null for none
  };
  const Case cases[] = {
      {"HTML in a handle", kAreaWebHtml, 0, kAreaWebHtml, "<B>dial</B>"},
      {"HTML at an address that is no handle", kAreaWebHtml, 1, kAreaWebHtml, nullptr},
      {"a picture", kAreaWebImage, 0, kAreaWebImage, nullptr},
      {"a clickable picture", kAreaWebClickableImage, 0, kAreaWebClickableImage, nullptr},
      {"a form it does not know", 7, 0, kAreaWebNone, nullptr},
  };
  for (const Case& c : cases) {
    set(DispatchEngineCallBack, c.form, "<B>dial</B>", 0, c.noHandle);
    const AreaWebAnswer answer = area->Publish();
    EXPECT_EQ(answer.form, c.published) << c.what;
    EXPECT_EQ(answer.bytes != nullptr && TbIsHandle(answer.bytes), c.bytes != nullptr) << c.what;
    if (c.bytes && answer.bytes && TbIsHandle(answer.bytes)) {
      EXPECT_EQ(std::string(*answer.bytes, size_t(TbGetHandleSize(answer.bytes))), c.bytes) << c.what;
    }
    area->Release(answer);
    intptr_t made = 0, released = 0;
    uint32_t form = 0;
    releases(&made, &released, &form);
    EXPECT_EQ(released, reinterpret_cast<intptr_t>(answer.bytes)) << c.what << ": what it left comes back";
    if (answer.bytes) {
      EXPECT_EQ(form, uint32_t(c.form)) << c.what;
    }
    Take();
    ASSERT_FALSE(seen.empty()) << c.what;
    EXPECT_EQ(seen.front().kind, kAreaWebPublish) << c.what;
    seen.clear();
  }
  set(DispatchEngineCallBack, 0, "GIF89a", 1, 0);
  int32_t kind = -1;
  const AreaWebAnswer picture = area->AskPicture(&kind);
  EXPECT_EQ(kind, 1);
  ASSERT_TRUE(picture.bytes && TbIsHandle(picture.bytes));
  EXPECT_EQ(std::string(*picture.bytes, size_t(TbGetHandleSize(picture.bytes))), "GIF89a");
  area->Release(picture);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaWebPicture, kAreaWebRelease}));
}

// A click on the area's picture is event 131 at the point in the window, kept inside the area.
TEST_F(PluginAreaTest, AClickOnTheAreasPictureReachesItInsideTheArea) {
  Open("Dial", 101);
  Kinds();
  const ObjectRect place = area->GetWindowRect();
  struct Case {
    int32_t v, h;
    int16_t seenV, seenH;
  };
  const Case cases[] = {
      {10, 20, int16_t(place.top + 10), int16_t(place.left + 20)},
      {-5, 5000, place.top, int16_t(place.right - 1)},
      {INT32_MAX, INT32_MIN, int16_t(place.bottom - 1), place.left},
  };
  for (const Case& c : cases) {
    area->ClickPicture(c.v, c.h);
    Take();
    ASSERT_EQ(seen.size(), 1u) << c.v << "," << c.h;
    EXPECT_EQ(seen[0].kind, kAreaWebClick);
    EXPECT_EQ(seen[0].message, uint32_t(kAreaWebClickableImage));
    EXPECT_EQ(seen[0].point.v, c.seenV) << c.v;
    EXPECT_EQ(seen[0].point.h, c.seenH) << c.h;
    seen.clear();
  }
}

namespace {

// The focus selects the area (21) and tells it it is active (40); leaving deselects it (22) and
// tells it it is not (41), unless its answer 103 keeps the focus there. Its window's deactivation and
// activation deselect and select the area holding the focus; an area without the focus is told neither.
TEST_F(PluginAreaTest, TheFocusAndTheWindowsActivationSelectAndDeselectTheArea) {
  Open("Dial", 101 | (1 << 8));
  ASSERT_EQ(context.GetFocusObject(), area) << "the form's first enterable object";
  EXPECT_TRUE(area->IsSelected());
  Kinds();
  ASSERT_TRUE(context.SetFocusObject(area, kFocusByClick));
  EXPECT_EQ(Kinds(), std::vector<int16_t>{}) << "already holding it";
  window->GetView()->ActivateAll(false);
  EXPECT_FALSE(area->IsSelected());
  window->GetView()->ActivateAll(true);
  EXPECT_TRUE(area->IsSelected());
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{22, 21})) << "the window went and came back";
  leaveAnswer(103);
  EXPECT_FALSE(context.SetFocusObject(nullptr, kFocusByCode));
  EXPECT_EQ(context.GetFocusObject(), area) << "the area kept the focus";
  EXPECT_EQ(Kinds(), std::vector<int16_t>{22});
  leaveAnswer(0);
  window->GetView()->ActivateAll(false);
  window->GetView()->ActivateAll(true);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{22, 21})) << "selected again by its window";
  ASSERT_TRUE(context.SetFocusObject(nullptr, kFocusByCode));
  EXPECT_FALSE(area->IsSelected());
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{22, 41}));
  window->GetView()->ActivateAll(false);
  window->GetView()->ActivateAll(true);
  EXPECT_EQ(Kinds(), std::vector<int16_t>{}) << "without the focus: nothing";
  ASSERT_TRUE(context.SetFocusObject(area, kFocusByClick));
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{21, 40}));
}

}  // namespace

namespace {

// Before an entry closes, each area is told whether it holds the selection (70, its time 1 or 0),
// only while the form's record is the one it acknowledged.
TEST_F(PluginAreaTest, BeforeClosingTheAreaIsToldWhetherItHoldsTheSelection) {
  RecordFormContext records;
  OpenOn(records, 1, "Dial", 101 | (1 << 8));
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->IsSelected());
  Kinds();
  struct Case { const char* what; bool focus; int32_t record; std::vector<int16_t> kinds; uint32_t when; };
  const Case kCases[] = {
      {"holding the focus", true, 5, {70}, 1},
      {"without the focus", false, 5, {70}, 0},
      {"a record not yet acknowledged", false, 6, {}, 0},
  };
  for (const Case& c : kCases) {
    if (!c.focus) records.SetFocusObject(nullptr, kFocusByCode);
    records.record = c.record;
    Kinds();
    TellPluginAreasBeforeClosing(records);
    Take();
    std::vector<int16_t> kinds;
    for (const Seen& s : seen) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, c.kinds) << c.what;
    if (!seen.empty()) EXPECT_EQ(seen[0].message, c.when) << c.what << ": its time says whether it is selected";
    seen.clear();
  }
  delete window;
  window = nullptr;
}

}  // namespace

namespace {

using DragAnswerProc = void (*)(uint32_t answer);

// A variable dragged from a form onto a plug-in's own window by a real press and moves: the window
// takes part where the area's drop margins hold the mouse, the area is asked as the drag enters and,
// having said 'OK', is told of the moves and gets the drop at its point; an area that says 'NO' gets
// no drop.
TEST_F(PluginAreaTest, AVariableDraggedOntoTheAreasOwnWindowIsDroppedThereWhenTheAreaTakesIt) {
  auto dragAnswer = reinterpret_cast<DragAnswerProc>(GetProcAddress(library, "SetDragAnswer"));
  ASSERT_NE(dragAnswer, nullptr);
  auto form = EmptyForm(1, 200, 100);
  auto source = ActiveRecord(kActiveDisplay, ObjectRect{20, 20, 40, 120}, "vFrom", "source");
  source->dragDrop.emplace();
  source->draggable = true;
  form->pages[1].push_back(std::move(source));
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  window = new VFormWindow(&task, &context, 50, 50, "Drag");
  context.OpenForm();
  window->GetView()->GetScreenPosition(&sx, &sy);
  TbWindowPtr own = OpenPluginWindow(reinterpret_cast<const unsigned char*>("\x05%Dial"), TbRect{300, 320, 400, 470},
                                     reinterpret_cast<const unsigned char*>("\x04" "Area"), 8, false);
  ASSERT_NE(own, nullptr);
  AreaDragDropRecord margins;
  margins.dropArea = 1;
  ASSERT_TRUE(SetAreaDragDropProperties(PluginWindowAt(FindPluginAreaIndex(own))->areaData, &margins));
  TbRect content{};
  TbGetWindowContentRect(own, &content);
  auto at = [&](int16_t v, int16_t h) { return DisplayPoint{.v = int16_t(content.top + v), .h = int16_t(content.left + h)}; };

  for (uint32_t answer : {uint32_t(0x4F4B), uint32_t(0x4E4F)}) {
    dragAnswer(answer);
    Take();
    seen.clear();
    PressAndDragThrough(&task, DisplayPoint{.v = int16_t(sy + 30), .h = int16_t(sx + 40)},
                        {DisplayPoint{.v = int16_t(sy + 36), .h = int16_t(sx + 40)}, at(20, 30), at(40, 50), at(50, 60)});
    Take();
    std::vector<int16_t> drags;
    TbPoint dropped{-1, -1};
    for (const Seen& s : seen)
      if (s.kind >= 80 && s.kind <= 83) {
        if (drags.empty() || drags.back() != s.kind) drags.push_back(s.kind);
        if (s.kind == 82) dropped = s.point;
      }
    ASSERT_FALSE(drags.empty()) << answer << ": the area was asked";
    EXPECT_EQ(drags.front(), 80) << answer;
    const bool took = std::find(drags.begin(), drags.end(), 82) != drags.end();
    EXPECT_EQ(took, answer == 0x4F4B) << answer << ": dropped only on an area that takes it";
    if (took) {
      EXPECT_NE(std::find(drags.begin(), drags.end(), 83), drags.end()) << "told of the moves";
      EXPECT_EQ(dropped.v, 50);
      EXPECT_EQ(dropped.h, 60) << "at the release's point in its window";
    }
  }
  ClosePluginWindow(own, true);
}

}  // namespace
