// The geometry of entry windows on the headless screen: form and page sizes from their size values,
// the object-shift rule as a splitter moves (by a command and by a drag of injected mouse input), the
// window's limits and the content following a resize, and each user's saved window place in a real
// structure file, reread after the file is reopened, a damaged one refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/FormSizes.h"
#include "forms/runtime/FormSplitters.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/SplitterSlides.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/ApplicationServices.h"
#include "language/core/ClientRecordServices.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// A plain rectangle with an empty first event word. The rectangle is given as top, left, bottom,
// right. With the default resizing of 0 the object is anchored to nothing, so a resize of the
// window leaves it where it is.
std::unique_ptr<RuntimeObjectRecord> Object(const char* name, ObjectRect rect, uint8_t resizing = 0) {
  auto o = std::make_unique<RuntimeObjectRecord>();
  o->type = kRecordRect;
  o->eventWords[0] = 0;
  o->name = name;
  o->rect = rect;
  o->resizing = resizing;
  return o;
}

// The variable gets the object's own name, so each splitter in a form has a value separate from
// the others. Tests read and set that value through the record's runtime object.
std::unique_ptr<RuntimeObjectRecord> Splitter(const char* name, ObjectRect rect) {
  auto o = std::make_unique<RuntimeObjectRecord>();
  o->type = kRecordActive;
  o->kind = kActiveSplitter;
  o->name = name;
  o->variable = name;
  o->rect = rect;
  return o;
}

// One page holding the objects given.
std::unique_ptr<FormRecord> Form(std::vector<std::unique_ptr<RuntimeObjectRecord>> objects) {
  // Pages are indexed by their number, so one page needs two slots: index 0 stays empty and the
  // objects go into page 1. The chains are linked last, once the page holds its objects.
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  for (auto& o : objects) form->pages[1].push_back(std::move(o));
  form->LinkChains();
  return form;
}

std::string Rect(const RuntimeObjectRecord* o) {
  // A missing object gives a text that matches no rectangle, so a comparison fails with a readable
  // message and no null pointer is followed.
  if (!o) return "<none>";
  return std::to_string(o->rect.top) + "," + std::to_string(o->rect.left) + "," + std::to_string(o->rect.bottom) + "," +
         std::to_string(o->rect.right);
}

TEST(FormSizes, SizeValuesSizeObjectsAndMinimums) {
  struct Case { const char* what; int16_t width; int16_t margin; const char* sizeObject; int16_t minWidth; int16_t expected; };
  // The widest object ends at 300. A width of -1 asks for a computed one: a margin of -20 gives
  // 300 + 20 = 320, and a size object ending at 200 with -10 gives 210. An unknown size object
  // falls back on the widest one, and the margin of 0 then gives 305. The last row would also come
  // to 305, but its minimum of 400 is larger.
  const Case kCases[] = {
      {"a margin of -20 is 20 wider than the widest object", -1, -20, "", 0, 320},
      {"a fixed width", 250, 0, "", 0, 250},
      {"a size object that does not exist", -1, 0, "nothing", 0, 305},
      {"a size object's far edge and the size value", -1, -10, "middle", 0, 210},
      {"the minimum of a resizable form wins", -1, 0, "", 400, 400},
  };
  for (const Case& c : kCases) {
    std::vector<std::unique_ptr<RuntimeObjectRecord>> objects;
    objects.push_back(Object("left", {10, 10, 40, 100}));
    objects.push_back(Object("middle", {50, 120, 90, 200}));
    objects.push_back(Object("right", {10, 250, 300, 300}));
    auto form = Form(std::move(objects));
    form->width = c.width;
    form->sizing.marginH = c.margin;
    form->sizing.sizeObject = c.sizeObject;
    form->minWidth = c.minWidth;
    int16_t width = 0, height = 0;
    // The form is measured before SetForm takes it over; after the move below, it can be reached
    // only through the context.
    ASSERT_TRUE(FormSize(*form, form->pages[1], &width, &height));
    EXPECT_EQ(width, c.expected) << c.what;
    VFormContext context;
    context.SetForm(std::move(form), 1);
    EXPECT_EQ(PageWidth(1, context), c.expected) << c.what << " (the page)";
    EXPECT_EQ(WidestPageWidth(context), c.expected) << c.what << " (the widest page)";
  }
}

// A positive width is the page's width unless the form sizes itself to its pages: then a resizable
// direction takes the page's extent less the negative margin, a fixed one keeps the width as it stands.
// A fixed direction has no limits; a resizable one is held within them. The form's own size, which its
// window opens at, keeps a positive width whatever the automatic-size flag says.
TEST(FormSizes, TheAutomaticSizeAndAFixedDirectionDecideAPageWidth) {
  struct Case {
    const char* what; int16_t width, margin; bool autoSize, fixed; int16_t minWidth, maxWidth; int16_t page, form;
  };
  // The last two columns are the page's width and the form's own, which differ once automatic
  // sizing is on. In the fifth row the page comes to 300 + 20 = 320 and is cut to 310, while the
  // form keeps its 250. In the seventh the minimum of 350 raises both, the page from 320 and the
  // form from 250. The eighth has a minimum above its maximum, which does no harm because a fixed
  // direction reads neither.
  const Case kCases[] = {
      {"a width", 250, -20, false, false, 0, kFormSizeUnlimited, 250, 250},
      {"a width below the minimum", 250, -20, false, false, 400, kFormSizeUnlimited, 400, 400},
      {"a fixed width has no minimum", 250, -20, false, true, 400, kFormSizeUnlimited, 250, 250},
      {"sized to the page with its margin", 250, -20, true, false, 0, kFormSizeUnlimited, 320, 250},
      {"sized to the page, held to the maximum", 250, -20, true, false, 0, 310, 310, 250},
      {"sized to the page without a margin", 250, 0, true, false, 0, kFormSizeUnlimited, 300, 250},
      {"sized to the page, raised to the minimum", 250, -20, true, false, 350, kFormSizeUnlimited, 350, 350},
      {"sized to the page but fixed", 250, -20, true, true, 400, 260, 250, 250},
      {"an automatic fixed width has no limits", -20, -20, false, true, 400, kFormSizeUnlimited, 320, 320},
  };
  for (const Case& c : kCases) {
    std::vector<std::unique_ptr<RuntimeObjectRecord>> objects;
    objects.push_back(Object("left", {10, 10, 40, 100}));
    objects.push_back(Object("right", {10, 250, 300, 300}));
    auto form = Form(std::move(objects));
    form->width = c.width;
    form->sizing.marginH = c.margin;
    form->sizing.autoSizeH = c.autoSize;
    form->sizing.fixedH = c.fixed;
    form->minWidth = c.minWidth;
    form->maxWidth = c.maxWidth;
    int16_t width = 0, height = 0;
    ASSERT_TRUE(FormSize(*form, form->pages[1], &width, &height));
    EXPECT_EQ(width, c.form) << c.what << " (the form)";
    VFormContext context;
    context.SetForm(std::move(form), 1);
    EXPECT_EQ(PageWidth(1, context), c.page) << c.what;
  }
}

// A form of a vertical splitter at 100 with a growing object before it, a plain one and one anchored
// to the right edge after it, and a second splitter at 200 with an object anchored to the right edge
// behind it.
class SplitterForm : public WindowScreen {
 protected:
  // The form's 400 by 300 equals the window's content, whose bounds run from 100 to 500 across and
  // from 100 to 400 down. A test therefore starts with nothing to resize, and a point in the
  // window is the screen point less 100 each way.
  void SetUp() override {
    WindowScreen::SetUp();
    std::vector<std::unique_ptr<RuntimeObjectRecord>> objects;
    objects.push_back(Object("grower", {10, 10, 50, 90}, kResizeGrowH));
    objects.push_back(Splitter("split", {0, 100, 300, 104}));
    objects.push_back(Object("plain", {10, 120, 50, 180}));
    objects.push_back(Object("anchored", {60, 120, 80, 180}, kResizeMoveH));
    objects.push_back(Splitter("second", {0, 200, 300, 204}));
    objects.push_back(Object("behind", {10, 220, 50, 280}, kResizeMoveH));
    auto form = Form(std::move(objects));
    form->width = 400;
    form->height = 300;
    context.SetForm(std::move(form), 1);
    const TbRect bounds{100, 100, 400, 500};
    macWindow = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    ASSERT_NE(macWindow, nullptr);
    window = std::make_unique<VFormWindow>(macWindow, &context);
  }
  // The form window was built on the context and the screen's window, so it is destroyed while
  // both still exist, before the base class takes the screen down.
  void TearDown() override {
    window.reset();
    WindowScreen::TearDown();
  }
  // Looks the record up in the form the context now owns. The result is null for an unknown name,
  // and the tests dereference it unchecked, so they must use names given in SetUp.
  RuntimeObjectRecord* Named(const char* name) { return context.GetForm()->FindByName(name); }

  // Declared before the window so that it is also destroyed after it, even when TearDown has not
  // reset the window.
  VFormContext context;
  TbWindowPtr macWindow = nullptr;
  std::unique_ptr<VFormWindow> window;
};

TEST_F(SplitterForm, AMovedSplitterGrowsWhatIsBeforeItAndMovesWhatIsAfterIt) {
  // The result is the distance really moved, which may be smaller than the one asked for. The
  // splitter is 4 wide and keeps that width: 100 to 104 becomes 110 to 114.
  EXPECT_EQ(MoveSplitterBy(context, *Named("split"), 10), 10);
  EXPECT_EQ(Rect(Named("split")), "0,110,300,114");
  EXPECT_EQ(Rect(Named("grower")), "10,10,50,100") << "10 pixels wider";
  EXPECT_EQ(Rect(Named("plain")), "10,130,50,190") << "moved 10 to the right";
  EXPECT_EQ(Rect(Named("anchored")), "60,120,80,180") << "anchored to the far edge, it stays";
  EXPECT_EQ(Rect(Named("behind")), "10,220,50,280") << "the second splitter holds it back";
  EXPECT_EQ(Rect(Named("second")), "0,200,300,204") << "other splitters stay";
}

// Both limits follow from the rectangles. To the right, the splitter's edge at 104 meets the
// anchored object at 120 after 16 pixels. That move also widens the grower to 10 through 106, so
// on the way back it has 96 pixels to lose before its width is 0, and the -500 asked for becomes
// -96.
TEST_F(SplitterForm, ASplitterStopsWhereItsNeighboursCannotGiveWay) {
  // The object anchored to the far edge after it stops it; the grower can shrink to nothing.
  EXPECT_EQ(MoveSplitterBy(context, *Named("split"), 100), 16);
  EXPECT_EQ(Rect(Named("plain")), "10,136,50,196");
  EXPECT_EQ(MoveSplitterBy(context, *Named("split"), -500), -96);
  EXPECT_EQ(Rect(Named("grower")), "10,10,50,10");
}

TEST_F(SplitterForm, ADragByTheMouseMovesTheSplitterAndTellsItsObject) {
  RuntimeObjectRecord* split = Named("split");
  const DisplayPoint press{.v = 150, .h = 202};  // the splitter at 102 of the window at 100
  // The press has to be taken from the event queue before the drag starts, as an event loop would
  // do, so that DragSplitter has only the movement and the release to follow.
  DisplayInjectMouseDown(press);
  TbEventRecord event{};
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
  {
    // The last point decides: 214 - 202 = 12 pixels across. The 2 pixels down have no effect on a
    // vertical splitter.
    InputScript path({{.v = 150, .h = 207}, {.v = 152, .h = 214}});
    ASSERT_NE(split->runtime, nullptr);
    EXPECT_TRUE(DragSplitter(context, *split->runtime));
  }
  EXPECT_EQ(Rect(split), "0,112,300,116");
  EXPECT_EQ(Rect(Named("grower")), "10,10,50,102");
  EXPECT_EQ(split->runtime->GetLongValue(), 12) << "the splitter's value is the offset moved";
  EXPECT_FALSE(DisplayIsButtonDown());
}

// Adds nothing to the fixture; it gives the window tests a suite name of their own while they use
// the same form.
class EntryWindow : public SplitterForm {};

TEST_F(EntryWindow, TheContentFollowsTheWindowsSize) {
  // Holds the size the objects were last laid out for. ResizeEntryContent compares it with the
  // window and brings it up to date, which is why the first call, at 400 by 300, finds nothing to
  // do.
  EntryContentSize content{400, 300};
  bool pending = false;
  EXPECT_FALSE(ResizeEntryContent(context, *window, content, false, false, &pending)) << "same size: nothing";
  SizeEntryWindow(*window, 430, 300);
  EXPECT_TRUE(ResizeEntryContent(context, *window, content, false, false, &pending));
  EXPECT_TRUE(pending) << "form event 29 left for the end of the event";
  EXPECT_EQ(content.width, 430);
  EXPECT_EQ(content.height, 300) << "only the width changed";
  // The window grew by 30, so the object's left edge goes from 220 to 250 and its width stays 60.
  EXPECT_EQ(Rect(Named("behind")), "10,250,50,310") << "anchored to the right edge";
  EXPECT_EQ(Rect(Named("anchored")), "60,120,80,180") << "anchored to its pane's edge, the second splitter";
  EXPECT_EQ(Rect(Named("plain")), "10,120,50,180");
  EXPECT_EQ(window->GetView()->GetWidth(), 430);
}

// Below the form's own width nothing follows the window: shrunk under it, the anchored object stays;
// grown again past it, the object moves by what the window passes the form's width.
TEST_F(EntryWindow, AWindowNarrowerThanItsFormMovesNoObject) {
  EntryContentSize content{400, 300, 400, 300};
  bool pending = false;
  struct Step {
    int16_t width;
    const char* behind;
  };
  // The position depends on how far the window passes 400 and not on the size of the step. At 430
  // the object stands 30 further right and at 410 it stands 10 further. The last step takes 110
  // off the window but moves the object back only those 10, to its place in the form.
  const Step kSteps[] = {{350, "10,220,50,280"}, {380, "10,220,50,280"}, {430, "10,250,50,310"}, {410, "10,230,50,290"},
                         {300, "10,220,50,280"}};
  for (const Step& s : kSteps) {
    SizeEntryWindow(*window, s.width, 300);
    EXPECT_TRUE(ResizeEntryContent(context, *window, content, false, false, &pending)) << s.width;
    EXPECT_EQ(content.width, s.width);
    EXPECT_EQ(Rect(Named("behind")), s.behind) << "at " << s.width;
  }
}

TEST_F(EntryWindow, AFixedFormCannotBeResizedAndAProcessWindowHasItsMinimum) {
  context.GetForm()->sizing.fixedH = true;
  context.GetForm()->sizing.fixedV = true;
  // One direction is too large and the other too small, so a single fit has to correct both to the
  // form's 400 by 300.
  SizeEntryWindow(*window, 600, 100);
  EXPECT_TRUE(FitEntryWindow(context, *window));
  EXPECT_EQ(window->GetWidth(), 400);
  EXPECT_EQ(window->GetHeight(), 300);
  EXPECT_FALSE(FitEntryWindow(context, *window)) << "already within its limits";
  // The window kind brings its own minimum. The form is still fixed at 400 by 300 here, yet the
  // limits come out as 380 and 350, neither of them the form's size.
  const EntryWindowLimits process = GetEntryWindowLimits(context, kProcessWindowKindCode);
  EXPECT_EQ(process.minWidth, 380);
  EXPECT_EQ(process.minHeight, 350);
  // The form's minimum of 250 is set together with the end of the fixed width, since a fixed
  // direction does not use it. The form gives no maximum, which leaves the general one of 32000.
  context.GetForm()->sizing.fixedH = false;
  context.GetForm()->minWidth = 250;
  const EntryWindowLimits resizable = GetEntryWindowLimits(context);
  EXPECT_EQ(resizable.minWidth, 250);
  EXPECT_EQ(resizable.maxWidth, 32000);
}

// The zoom box of an entry's window released on it: the window takes the document area, no taller than
// the form allows, and the box of the zoomed window brings it back to its place and size; released
// off the box, nothing changes.
TEST_F(EntryWindow, TheZoomBoxZoomsWithinTheFormsLimitsAndBack) {
  // A second window is needed because the fixture's is made with definition 0, while this one is
  // made with the entry window's own and has a zoom box to hit.
  const TbRect bounds{100, 100, 400, 500};
  TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, kEntryWindowProc, kTbInFrontOfAll, true, 0);
  ASSERT_NE(mac, nullptr);
  {
    // Lives in an inner block so that it is gone before the window under it is disposed of.
    VFormWindow zooming(mac, &context);
    // Works the box out from the window's present frame, 10 below its top and 13 in from its
    // right. It must be called again after a zoom, because the frame has moved and an old point
    // may miss the box.
    const auto zoomBox = [mac] {
      TbRect s{};
      TbGetWindowStructureRect(mac, &s);
      return TbPoint{int16_t(s.top + 10), int16_t(s.right - 13)};
    };
    EntryWindowLimits limits;
    limits.maxHeight = 500;
    TbWindowPtr under = nullptr;
    TbPoint box = zoomBox();
    ASSERT_EQ(TbFindWindow(box, &under), kTbInZoomOut);
    // The button is not held, so the place of the mouse at the call counts as the place of the
    // release.
    DisplayMoveMouse({.v = 300, .h = 300});
    EXPECT_FALSE(ZoomEntryWindow(zooming, box, kTbInZoomOut, limits)) << "released off the box";
    EXPECT_EQ(zooming.GetWidth(), 400);
    DisplayMoveMouse({.v = box.v, .h = box.h});
    EXPECT_TRUE(ZoomEntryWindow(zooming, box, kTbInZoomOut, limits));
    // The size of the area depends on the screen, so the expected values are taken from the
    // window's standard state and not written as numbers. The height is whichever is smaller, that
    // of the area or the 500 set above.
    TbRect standard{};
    TbGetWindowStandardState(mac, &standard);
    EXPECT_EQ(zooming.GetWidth(), standard.right - standard.left) << "as wide as the area";
    EXPECT_EQ(zooming.GetHeight(), std::min(500, standard.bottom - standard.top)) << "no taller than the form allows";
    box = zoomBox();
    ASSERT_EQ(TbFindWindow(box, &under), kTbInZoomIn);
    DisplayMoveMouse({.v = box.v, .h = box.h});
    EXPECT_TRUE(ZoomEntryWindow(zooming, box, kTbInZoomIn, limits));
    TbRect content{};
    TbGetWindowContentRect(mac, &content);
    EXPECT_EQ(content.left, 100);
    EXPECT_EQ(content.top, 100);
    EXPECT_EQ(zooming.GetWidth(), 400);
    EXPECT_EQ(zooming.GetHeight(), 300);
  }
  TbDisposeWindow(mac);
}

// The service is installed as a plain function with no state of its own, so the user it reports is
// kept here, where a test can change it between two saves.
int16_t gUser = 1;
int16_t TheUser() { return gUser; }

class SavedPlaces : public SplitterForm {
 protected:
  void SetUp() override {
    SplitterForm::SetUp();
    // The installed table is copied and only the user's entry replaced, so the other services go
    // on working. The saved copy goes back in TearDown; otherwise later tests would run with this
    // user.
    fSaved = Installed<ApplicationServices>();
    ApplicationServices services = fSaved;
    services.currentUserId = TheUser;
    InstallHook<ApplicationServices>(services);
    gUser = 3;
    TbPathToFileSpec((folder / "places.q9s").c_str(), &spec);
    file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(file, 0);
    UsePseudoResFile(file);
  }
  void TearDown() override {
    // A test that has closed the file itself sets the number to 0, which keeps it from being
    // closed a second time here.
    if (file) ClosePseudoResFile(file, false);
    InstallHook<ApplicationServices>(fSaved);
    SplitterForm::TearDown();
  }
  // A failed ASSERT in this helper ends only the helper, not the test that called it; the test
  // runs on and its own checks must show the failure.
  void Reopen() {
    ASSERT_TRUE(ClosePseudoResFile(file, true));
    file = OpenPseudoResFile(&spec, false);
    ASSERT_GT(file, 0);
    UsePseudoResFile(file);
  }
  // An entry takes 10 bytes, so the size tells how many users have a place: 10 for one, 20 for
  // two.
  int32_t StoredSize() { return GetPseudoResourceSize(kWindowPositionsType, kForm); }
  static constexpr int16_t kForm = 7;
  TempFolder folder;
  TbFileSpec spec{};
  int16_t file = 0;
  ApplicationServices fSaved{};
};

TEST_F(SavedPlaces, EachUsersPlaceIsKeptAndRereadAfterReopening) {
  EXPECT_FALSE(SaveEntryWindowPosition(kForm, *window)) << "a form without positions keeps none";
  // Saving needs this resource to exist. It is made empty, and from then on the form keeps places;
  // without it the save above was refused.
  MakeEntryWindowPositions(kForm);
  EXPECT_EQ(StoredSize(), 0);
  TbMoveWindow(macWindow, 150, 120, false);  // where the user left it
  EXPECT_TRUE(SaveEntryWindowPosition(kForm, *window));
  TbMoveWindow(macWindow, 170, 130, false);
  EXPECT_TRUE(SaveEntryWindowPosition(kForm, *window)) << "the same user again";
  EXPECT_EQ(StoredSize(), 10) << "one entry per user";
  // User 3 has an entry already, so user 1's is added beside it and the size goes from 10 to 20.
  // Had the place been kept for user 3, the size would have stayed 10 and the later read for user
  // 1 would fail.
  gUser = 0;  // no user: kept as user 1
  TbMoveWindow(macWindow, 20, 40, false);
  EXPECT_TRUE(SaveEntryWindowPosition(kForm, *window));
  EXPECT_EQ(StoredSize(), 20);
  Reopen();
  TbRect place{};
  // The second place is the one read back, 170 and 130, which shows that the repeated save
  // replaced the first and did not follow it.
  ASSERT_TRUE(ReadEntryWindowPosition(kForm, 3, &place));
  EXPECT_EQ(place.left, 170);
  EXPECT_EQ(place.top, 130);
  EXPECT_EQ(place.right - place.left, 400);
  EXPECT_EQ(place.bottom - place.top, 300);
  ASSERT_TRUE(ReadEntryWindowPosition(kForm, 1, &place));
  EXPECT_EQ(place.left, 20);
  EXPECT_FALSE(ReadEntryWindowPosition(kForm, 9, &place)) << "a user with no place";
}

TEST_F(SavedPlaces, DamagedPlacesAreRefused) {
  struct Case { const char* what; std::vector<uint8_t> bytes; };
  // The first row holds 13 bytes, one entry of 10 and 3 left over. It is refused as a whole even
  // though the user's own entry in it is complete.
  const Case kCases[] = {
      {"not whole entries", {3, 0, 10, 0, 10, 0, 100, 0, 100, 0, 7, 7, 7}},
      {"an empty rectangle", {3, 0, 10, 0, 10, 0, 10, 0, 100, 0}},
      {"off every screen", {3, 0, 0x10, 0x70, 0x10, 0x70, 0x20, 0x70, 0x20, 0x70}},
  };
  for (const Case& c : kCases) {
    // Each case is written as a new resource under the same number, so the one before has to be
    // removed first.
    RemovePseudoResourceByID(kWindowPositionsType, kForm, false);
    ASSERT_TRUE(WriteNewPseudoResource(c.bytes.data(), int32_t(c.bytes.size()), kWindowPositionsType, kForm, 0));
    TbRect place{};
    EXPECT_FALSE(ReadEntryWindowPosition(kForm, 3, &place)) << c.what;
  }
  // A save keeps the whole entries only, with the user's own.
  RemovePseudoResourceByID(kWindowPositionsType, kForm, false);
  // Again 13 bytes, this time for another user. The save drops the 3 odd bytes before it adds user
  // 3's entry, giving 10 + 10 = 20 where plain appending would give 23, and user 5's place
  // survives.
  const std::vector<uint8_t> torn{5, 0, 10, 0, 10, 0, 100, 0, 100, 0, 7, 7, 7};
  ASSERT_TRUE(WriteNewPseudoResource(torn.data(), int32_t(torn.size()), kWindowPositionsType, kForm, 0));
  EXPECT_TRUE(SaveEntryWindowPosition(kForm, *window));
  EXPECT_EQ(StoredSize(), 20);
  TbRect place{};
  EXPECT_TRUE(ReadEntryWindowPosition(kForm, 3, &place));
  EXPECT_TRUE(ReadEntryWindowPosition(kForm, 5, &place));
}

}  // namespace

namespace {

TEST_F(SplitterForm, AValueAMethodGivesASplitterMovesItAtTheEndOfTheEvent) {
  RuntimeObjectRecord* split = Named("split");
  // Collecting compares each splitter's value with the one last seen and queues a move where they
  // differ; applying makes the moves and empties the queue. The first collection only learns the
  // starting values, so it has to come before any value is set.
  ASlidesArray slides;
  slides.CollectSlides(context);
  EXPECT_EQ(slides.GetCount(), 0) << "the values it was shown with";
  split->runtime->SetLongValue(10);
  slides.CollectSlides(context);
  EXPECT_EQ(slides.GetCount(), 1);
  slides.ApplyPendingSlides(context);
  EXPECT_EQ(slides.GetCount(), 0);
  EXPECT_EQ(Rect(split), "0,110,300,114");
  EXPECT_EQ(Rect(Named("grower")), "10,10,50,100");
  slides.CollectSlides(context);
  EXPECT_EQ(slides.GetCount(), 0) << "the same value again moves nothing";
  split->runtime->SetLongValue(-4);
  // Records the value as seen without queuing a move. Left out, the next collection would take -4
  // for a method's request and move the splitter.
  slides.NoteValue(split, -4);  // a drag's own value
  slides.CollectSlides(context);
  EXPECT_EQ(slides.GetCount(), 0);
  // The splitter stands at 110 and its edge at 114, so it can go only 6 further before the
  // anchored object at 120 stops it, at 116.
  split->runtime->SetLongValue(500);
  slides.CollectSlides(context);
  slides.ApplyPendingSlides(context);
  EXPECT_EQ(Rect(split), "0,116,300,120") << "limited like a drag";
}

// Only the objects that take the focus: every area, the object's flags holding the focusable one.
constexpr int32_t kOnlyFocusable = kFilterEveryArea | kFilterWithFlags | (int32_t(kRecordFlagFocusable) << 16);

// The line at 110 lies between the splitters at 100 and 200, so only the pane between them has
// objects to shift. Both refused calls come first, so the rectangle they are checked against is
// still the original one.
TEST_F(SplitterForm, ObjectsShiftAcrossALineThatOpensSpace) {
  ShiftObjectsAcrossVerticalLine(context, 110, 1, 0);
  EXPECT_EQ(Rect(Named("plain")), "10,120,50,180") << "an amount of 0 shifts nothing";
  ShiftObjectsAcrossVerticalLine(context, 110, 1, 15, kOnlyFocusable);
  EXPECT_EQ(Rect(Named("plain")), "10,120,50,180") << "the filter leaves it";
  ShiftObjectsAcrossVerticalLine(context, 110, 1, 15);
  EXPECT_EQ(Rect(Named("plain")), "10,135,50,195") << "after the line, it moves";
  EXPECT_EQ(Rect(Named("grower")), "10,10,50,90") << "the splitter at 100 lies between it and the line";
  EXPECT_EQ(Rect(Named("behind")), "10,220,50,280") << "the second splitter holds it back";
  // The objects keep the places the first shift gave them. The anchored one, now at 135 across,
  // starts at 60, below the line, and goes down to 70. The first splitter runs from 0 to 300
  // across the line, so only its bottom moves, to 310.
  ShiftObjectsAcrossHorizontalLine(context, 55, 1, 10);
  EXPECT_EQ(Rect(Named("anchored")), "70,135,90,195") << "forced, it followed the first line too; below this one, it moves down";
  EXPECT_EQ(Rect(Named("split")), "0,100,310,104") << "a forced shift stretches the splitter across the line";
}

TEST(FormEventMasks, DoubleClicksFallBackToClicksAndObjectsWithoutMethodsGetNone) {
  FormEventMask mask;
  mask.Set(kEventClicked);
  int32_t delivered = 0;
  // Only the click is in the mask, so the double click counts as enabled and the last argument
  // names the event to send in its place.
  EXPECT_TRUE(FormEventEnabled(mask, kEventDoubleClicked, &delivered));
  EXPECT_EQ(delivered, kEventClicked);
  VFormContext context;
  std::vector<std::unique_ptr<RuntimeObjectRecord>> objects;
  objects.push_back(Splitter("withMethod", {0, 0, 10, 10}));
  objects.push_back(Splitter("without", {0, 20, 10, 30}));
  auto form = Form(std::move(objects));
  // Both objects have the same click bit; the method number is the only difference that matters to
  // the checks below, so it alone explains their different answers.
  form->pages[1][0]->methodNumber = 3;
  form->pages[1][0]->eventWords[0] = 1u << kEventClicked;
  form->pages[1][1]->eventWords[0] = 1u << kEventClicked;
  context.SetForm(std::move(form), 1);
  // The local pointer was emptied by the move, so the records are found through the context. They
  // have their runtime objects as soon as the form is set, without a window.
  const VFormObject* with = context.GetForm()->FindByName("withMethod")->runtime;
  const VFormObject* without = context.GetForm()->FindByName("without")->runtime;
  EXPECT_TRUE(with->IsEventEnabled(kEventClicked, nullptr));
  EXPECT_FALSE(without->IsEventEnabled(kEventClicked, nullptr));
  // These two events pass without a method and without a bit set for them, so the rule that an
  // object needs a method does not cover every event.
  EXPECT_TRUE(without->IsEventEnabled(kEventNone, nullptr));
  EXPECT_TRUE(without->IsEventEnabled(kEventReserved2, nullptr));
}

}  // namespace

namespace {

// The writer of the kill test, in the child: the window moved and its place kept, the structure
// updated after each, telling the parent once the first is done. It ends only when killed.
[[noreturn]] void KeepMovingPlaces(const TbFileSpec& spec, VFormWindow& window, int16_t form, int ready) {
  // The child opens the file for itself. The parent closed its own before the fork, so the two
  // processes share no open structure.
  const int16_t file = OpenPseudoResFile(&spec, false);
  // The codes 2, 3 and 4 tell the parent which step failed. _exit leaves at once, without running
  // the exit handlers or flushing the output buffers the child inherited from the test program.
  if (file <= 0) _exit(2);
  UsePseudoResFile(file);
  for (int32_t g = 1;; ++g) {
    // The left edge changes on every round, within 10 to 609, so each update has something new to
    // write. The top stays at 40, which gives the parent one value it can check whenever the kill
    // falls.
    TbMoveWindow(window.GetMacWindow(), int16_t(10 + g % 600), 40, false);
    if (!SaveEntryWindowPosition(form, window) || !UpdatePseudoResFile(file)) _exit(3);
    // Sent only after the first update has succeeded, so from this byte on the file must hold a
    // whole entry.
    if (g == 1 && write(ready, "u", 1) != 1) _exit(4);
  }
}

TEST_F(SavedPlaces, AWriterKilledWhileKeepingPlacesLeavesWholeEntries) {
  MakeEntryWindowPositions(kForm);
  ASSERT_TRUE(ClosePseudoResFile(file, true));
  // Tells TearDown that no file is open, should an ASSERT end the test during a trial.
  file = 0;
  // The trials go on with the same file, so each writer starts from what the killed one before it
  // left behind.
  for (int trial = 1; trial <= 12; ++trial) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      // Never returns, so the child cannot fall through into the parent's checks or into the tests
      // that follow.
      KeepMovingPlaces(spec, *window, kForm, ready[1]);
    }
    // With the parent's copy of the writing end closed, a child that dies early ends the pipe. The
    // poll then wakes and the read gives 0 bytes, so the parent need not wait out the 20 seconds.
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char byte = 0;
    const bool told = poll(&wait, 1, 20000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    // The wait grows from 600 to 7200 microseconds over the trials, so that the kills fall at
    // different points of the writing.
    if (told) usleep(useconds_t(trial * 600));  // a moment of the updates that follow
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure that it has stopped writing before the file is opened
    // again, and leaves no dead process behind.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(told) << "trial " << trial << ": the writer ended with " << WEXITSTATUS(status);
    // A file left open by a killed writer opens forced; then as the program opens it.
    auto* forced = new CPseudoResFile(spec, false);
    ASSERT_TRUE(forced->Open(true)) << "trial " << trial << ": " << PseudoResError;
    forced->Close(true);
    file = OpenPseudoResFile(&spec, false);
    ASSERT_GT(file, 0) << "trial " << trial;
    UsePseudoResFile(file);
    // One user is writing and each save replaces that user's entry, so any size but 10 means a
    // torn or doubled one. The left edge is not checked, because it depends on how many rounds the
    // child got through.
    EXPECT_EQ(StoredSize(), 10) << "trial " << trial << ": one whole entry";
    TbRect place{};
    ASSERT_TRUE(ReadEntryWindowPosition(kForm, 3, &place)) << "trial " << trial;
    EXPECT_EQ(place.top, 40) << "trial " << trial;
    EXPECT_EQ(place.right - place.left, 400) << "trial " << trial;
    ASSERT_TRUE(ClosePseudoResFile(file, false));
    file = 0;
  }
}

}  // namespace

namespace {

// A press on a splitter in an entry's form follows the mouse instead of taking the focus; the value
// the drag leaves in the splitter moves it no further at the end of the event.
class EntryClicks : public WindowScreen {};

TEST_F(EntryClicks, APressOnASplitterInAnEntryDragsIt) {
  RecordEntryContext context(1, kNewRecord, true);
  std::vector<std::unique_ptr<RuntimeObjectRecord>> objects;
  objects.push_back(Object("grower", {10, 10, 50, 90}, kResizeGrowH));
  objects.push_back(Splitter("split", {0, 100, 300, 104}));
  objects.push_back(Object("plain", {10, 120, 50, 180}));
  auto form = Form(std::move(objects));
  form->width = 400;
  form->height = 300;
  context.SetForm(std::move(form), 1);
  const TbRect bounds{100, 100, 400, 500};
  TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
  ASSERT_NE(mac, nullptr);
  {
    VFormWindow window(mac, &context);
    // Learns the splitter's starting value first, so that the collection after the drag can find
    // only what the drag itself has left.
    context.Slides().CollectSlides(context);
    // The screen point and the click below are the same place: 150 and 202 less the window's 100
    // give 50 down and 102 across, inside the splitter at 100 to 104.
    DisplayInjectMouseDown({.v = 150, .h = 202});
    TbEventRecord event{};
    ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
    {
      // The mouse goes from 202 to 222, 20 pixels. This form has no anchored object to stop the
      // splitter at 16, so it moves the full distance.
      InputScript path({{.v = 150, .h = 222}});
      context.Click(50, 102, 1);
    }
    RuntimeObjectRecord* split = context.GetForm()->FindByName("split");
    EXPECT_EQ(Rect(split), "0,120,300,124");
    EXPECT_EQ(Rect(context.GetForm()->FindByName("grower")), "10,10,50,110");
    EXPECT_EQ(Rect(context.GetForm()->FindByName("plain")), "10,140,50,200");
    EXPECT_EQ(context.GetFocusObject(), nullptr) << "the splitter took no focus";
    context.Slides().CollectSlides(context);
    EXPECT_EQ(context.Slides().GetCount(), 0) << "the drag's own value is no move to make";
  }
  TbDisposeWindow(mac);
}

}  // namespace
