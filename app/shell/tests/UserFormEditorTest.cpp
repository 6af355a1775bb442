// EDIT USER FORM on the headless screen: the method's process runs the form editor on the user's
// variant until its close box is pressed; a text made with the palette's tool is saved into the
// variant in the user-forms file and the form's design keeps its bytes. The refusals answer their
// codes without opening anything.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutWindow.h"
#include "language/commands/FormWindowServices.h"
#include "language/commands/UserFormsFile.h"
#include "app/shell/tests/ShellCommandFixture.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "tests/PlainLayoutView.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr int16_t kEntryForm = 3;
TbWindowPtr gShownForm = nullptr;  // the window of a form the calling process shows, when set

bool DescribeTestForm(int16_t table, const unsigned char* name, FormWindowFacts* facts) {
  if (table != 1 || std::string(reinterpret_cast<const char*>(name + 1), name[0]) != "Entry") return false;
  facts->formNumber = kEntryForm;
  return true;
}

class UserFormEditorCommand : public ShellCommandFixture {
 protected:
  void SetUp() override {
    ShellCommandFixture::SetUp();
    SetProgramIsServer(false);
    // Form points are window points: the display submenu's test switches the rulers and the form area.
    fPlain = std::make_unique<PlainLayoutView>();
    gShownForm = nullptr;
    fSavedForms = Installed<FormWindowServices>();
    FormWindowServices forms = fSavedForms;
    forms.describeForm = DescribeTestForm;
    forms.currentFormWindow = [] { return gShownForm; };
    InstallHook<FormWindowServices>(forms);
    TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101);
    ASSERT_NE(demo, nullptr);
    fDesign.assign(*demo, *demo + TbGetHandleSize(demo));
    ASSERT_EQ(WriteResourceValue(kTypeForm, kEntryForm, fDesign.data(), int32_t(fDesign.size())), 0);
    ASSERT_EQ(CreateUserForm(kEntryForm, reinterpret_cast<const unsigned char*>("\x07" "Compact")), 0);
  }
  void TearDown() override {
    CloseLayoutWindow();
    InstallHook<FormWindowServices>(fSavedForms);
    fPlain.reset();
    ShellCommandFixture::TearDown();
  }

  // Runs the lines in a process; while it runs, each step is taken once the editor's window is there.
  Outcome Run(const std::vector<std::string>& lines, const std::vector<std::function<void()>>& steps) {
    Outcome outcome;
    const int16_t n = SpawnLines(lines, {"got"}, outcome);
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t step = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (step < steps.size() && LayoutEditorWindow()) steps[step++]();
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the method did not end";
    return outcome;
  }
  // The same with steps that are taken again, pass after pass, until they answer true.
  Outcome RunWaiting(const std::vector<std::string>& lines, const std::vector<std::function<bool()>>& steps) {
    Outcome outcome;
    const int16_t n = SpawnLines(lines, {"got"}, outcome);
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t step = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (step < steps.size() && LayoutEditorWindow() && steps[step]()) ++step;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the method did not end";
    EXPECT_EQ(step, steps.size()) << "steps left";
    return outcome;
  }
  static DisplayPoint Global(TbWindowPtr window, TbPoint local) {
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    TbLocalToGlobal(&local);
    TbSetPort(saved);
    return DisplayPoint{local.v, local.h};
  }
  static void Click(DisplayPoint at) {
    DisplayMoveMouse(at);
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }
  // The window's close box, found along its title band.
  static DisplayPoint CloseBox(TbWindowPtr window) {
    const DisplayPoint corner = Global(window, TbPoint{0, 0});
    for (int16_t v = int16_t(corner.v - 20); v < corner.v; ++v)
      for (int16_t h = corner.h; h < corner.h + 40; ++h) {
        TbWindowPtr hit = nullptr;
        if (TbFindWindow(TbPoint{v, h}, &hit) == kTbInGoAway && hit == window) return DisplayPoint{v, h};
      }
    ADD_FAILURE() << "no close box";
    return corner;
  }
  static std::string Title(TbWindowPtr window) {
    unsigned char title[256];
    TbGetWTitle(window, title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
  }
  // The objects of the variant as the file now holds it.
  static int16_t VariantObjects(const char* name) {
    unsigned char pname[32];
    pname[0] = uint8_t(std::strlen(name));
    std::memcpy(pname + 1, name, pname[0]);
    int16_t variant = 0;
    if (FindUserFormVariant(kEntryForm, pname, &variant) != 0) return -1;
    TbHandle bytes = ReadUserFormVariant(variant);
    if (!bytes) return -1;
    LayoutEditor editor(kEntryForm, kEntryForm);
    const bool read = editor.LoadFormData(reinterpret_cast<const uint8_t*>(*bytes), TbGetHandleSize(bytes)) == 0;
    TbDisposeHandle(bytes);
    return read ? editor.CountAllObjects() : -1;
  }

  std::vector<uint8_t> fDesign;
  FormWindowServices fSavedForms{};
  std::unique_ptr<PlainLayoutView> fPlain;
};

TEST_F(UserFormEditorCommand, ATextMadeInTheEditorIsSavedIntoTheVariantAndNotIntoTheDesign) {
  const int16_t before = VariantObjects("Compact");
  ASSERT_GT(before, 0);
  std::string title;
  int16_t shown = 0;
  const Outcome o = Run({"%EDIT USER FORM%([1];\"Entry\";\"Compact\")", "got:=OK"},
                        {[&] {
                           title = Title(LayoutEditorWindow());
                           shown = CurrentLayoutEditor()->CountAllObjects();
                           // The palette's text tool, then a press in an empty part of the form.
                           const TbPoint textTool{int16_t(kPaletteHeight / 2), int16_t(2 * kPaletteButtonWidth + 10)};
                           Click(Global(LayoutPaletteWindow(), textTool));
                         },
                         [&] { Click(Global(LayoutEditorWindow(), TbPoint{380, 500})); },
                         // A press outside the editor's windows is refused while it runs.
                         [&] { Click(DisplayPoint{5, 900}); },
                         [&] { Click(CloseBox(LayoutEditorWindow())); }});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("got"), "1");
  EXPECT_EQ(title, "User form Compact");
  EXPECT_EQ(shown, before) << "the editor showed the variant";
  EXPECT_EQ(LayoutEditorWindow(), nullptr) << "closed with its close box";
  EXPECT_EQ(VariantObjects("Compact"), before + 1) << "the text was written into the variant";
  TbHandle design = GetPseudoResource(kTypeForm, kEntryForm, false);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(*design, *design + TbGetHandleSize(design)), fDesign) << "the design is untouched";
}

TEST_F(UserFormEditorCommand, RevertGivesUpTheUsersChangesOnlyWhenConfirmed) {
  const int16_t designed = VariantObjects("Compact");
  ASSERT_GT(designed, 0);
  const TbPoint textTool{int16_t(kPaletteHeight / 2), int16_t(2 * kPaletteButtonWidth + 10)};
  const TbPoint revert{int16_t(kPaletteHeight / 2), int16_t(kPaletteRevertButton * kPaletteButtonWidth + 10)};
  auto objects = [] { return CurrentLayoutEditor()->CountAllObjects(); };
  const Outcome o = RunWaiting(
      {"%EDIT USER FORM%([1];\"Entry\";\"Compact\")", "got:=OK"},
      {[&] {
         Click(Global(LayoutPaletteWindow(), textTool));
         return true;
       },
       [&] { return CurrentLayoutEditor()->CurrentTool() == kToolText; },
       [&] {
         Click(Global(LayoutEditorWindow(), TbPoint{380, 500}));
         return true;
       },
       [&] { return objects() == designed + 1; },
       // Declined (no one may answer): the text stays.
       [&] {
         Click(Global(LayoutPaletteWindow(), revert));
         return true;
       },
       // Nothing shows the refusal: some passes give the process time to take the press.
       [&, passes = 0]() mutable { return ++passes > 50; },
       [&] {
         EXPECT_EQ(objects(), designed + 1);
         SetAlertsAllowed(true);
         Click(Global(LayoutPaletteWindow(), revert));
         DisplayInjectKeyDown(13, 0x24);
         return true;
       },
       [&] { return objects() == designed; },
       [&] {
         SetAlertsAllowed(false);
         Click(CloseBox(LayoutEditorWindow()));
         return true;
       }});
  SetAlertsAllowed(false);
  EXPECT_EQ(o.values.at("got"), "1");
  EXPECT_EQ(VariantObjects("Compact"), designed) << "the designed form was written into the variant";
}

// A contextual press on an empty part of the form, released (the button already up when the menu
// looks) on item n of the display submenu, which opens level with the menu's second item.
void ChooseDisplaySubmenuItem(DisplayPoint press, int16_t n) {
  const DisplayPoint item{int16_t(press.v + kTbPopUpItemHeight + (n - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
                          int16_t(press.h + kTbPopUpWidth + 20)};
  DisplayMoveMouse(press);
  DisplayInjectMouseDown(press, kDisplayControlKey);
  DisplayMoveMouse(item);
  DisplayInjectMouseUp(item);
}

// The columns, from the left, where the row first meets a dark pixel; -1 when it meets none.
int FirstDark(TbWindowPtr window, int row, int from, int to) {
  HDC dc = TbGetPortHDCOf(&window->port);
  for (int x = from; x < to; ++x)
    if (const COLORREF c = GetPixel(dc, x, row); GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) return x;
  return -1;
}

int CountColour(TbWindowPtr window, const TbRect& r, COLORREF colour) {
  HDC dc = TbGetPortHDCOf(&window->port);
  int n = 0;
  for (int x = r.left; x < r.right; ++x)
    for (int y = r.top; y < r.bottom; ++y) n += GetPixel(dc, x, y) == colour;
  return n;
}

// The context menu's display submenu of the user mode switches what the window shows: the rulers along
// its bottom and right sides, then the form area, which moves the form 20 pixels in and greys what
// lies outside its extent; switched again they go.
TEST_F(UserFormEditorCommand, TheDisplaySubmenuShowsTheRulersAndTheFormAreaInTheWindow) {
  // In the colours of the look.
  const auto look = [](int32_t index) {
    const TbRGBColor c = DisplayLookColor(index);
    return RGB(c.red >> 8, c.green >> 8, c.blue >> 8);
  };
  const COLORREF kRulerBand = look(kDisplayRulerFace), kOutside = look(kDisplayOutsideForm);
  auto window = [] { return LayoutEditorWindow(); };
  auto shows = [](uint8_t option) { return CurrentLayoutEditor()->Shows(option); };
  TbRect content{};
  int edge = -1, row = -1;
  int bandBefore = -1, bandShown = -1, bandGone = -1, outsideShown = -1;
  int edgeInset = -1, edgeBack = -1;
  // Inside the scroll bars along the window's right and bottom edges.
  constexpr int16_t kBar = 15;
  auto press = [&] { return Global(window(), TbPoint{int16_t(content.bottom - 60), 500}); };
  auto band = [&] {
    return TbRect{int16_t(content.bottom - kBar - kRulerHeight + 3), int16_t(content.left + 10),
                  int16_t(content.bottom - kBar - 2), int16_t(content.right - kBar - kRulerWidth - 10)};
  };
  const Outcome o = RunWaiting(
      {"%EDIT USER FORM%([1];\"Entry\";\"Compact\")", "got:=OK"},
      {[&] {
         content = window()->port.portRect;
         // A row across the Name field: where its left edge is drawn.
         for (int r = 44; r < 60 && edge < 0; ++r)
           if ((edge = FirstDark(window(), r, 80, 140)) >= 0) row = r;
         bandBefore = CountColour(window(), band(), kRulerBand);
         EXPECT_FALSE(shows(LayoutEditor::kShowRulers));
         ChooseDisplaySubmenuItem(press(), kDisplayRulers - 1);
         return true;
       },
       [&] { return shows(LayoutEditor::kShowRulers); },
       [&, passes = 0]() mutable { return ++passes > 5; },
       [&] {
         bandShown = CountColour(window(), band(), kRulerBand);
         ChooseDisplaySubmenuItem(press(), kDisplayFormArea - 1);
         return true;
       },
       [&] { return shows(LayoutEditor::kShowFormArea); },
       [&, passes = 0]() mutable { return ++passes > 5; },
       [&] {
         edgeInset = FirstDark(window(), row + 20, 80, 160);
         outsideShown = CountColour(window(), TbRect{2, 2, 18, 200}, kOutside);
         ChooseDisplaySubmenuItem(press(), kDisplayFormArea - 1);
         return true;
       },
       [&] { return !shows(LayoutEditor::kShowFormArea); },
       [&] {
         ChooseDisplaySubmenuItem(press(), kDisplayRulers - 1);
         return true;
       },
       [&] { return !shows(LayoutEditor::kShowRulers); },
       [&, passes = 0]() mutable { return ++passes > 5; },
       [&] {
         edgeBack = FirstDark(window(), row, 80, 140);
         bandGone = CountColour(window(), band(), kRulerBand);
         Click(CloseBox(window()));
         return true;
       }});
  EXPECT_EQ(o.values.at("got"), "1");
  ASSERT_GE(edge, 0) << "the Name field's edge";
  EXPECT_EQ(bandBefore, 0);
  EXPECT_GT(bandShown, (content.right - content.left - kRulerWidth - 20) * 5) << "the horizontal ruler's band";
  EXPECT_EQ(edgeInset, edge + 20) << "the form area moves the form in by 20";
  EXPECT_GT(outsideShown, 16 * 150) << "the band above the form is outside its extent";
  EXPECT_EQ(edgeBack, edge) << "both off: the form where it was";
  EXPECT_EQ(bandGone, 0);
}

TEST_F(UserFormEditorCommand, WithoutANameTheFormsOwnVariantIsMadeAndEdited) {
  std::string title;
  const Outcome o = Run({"%EDIT USER FORM%([1];\"Entry\")", "got:=OK"}, {[&] {
                          title = Title(LayoutEditorWindow());
                          Click(CloseBox(LayoutEditorWindow()));
                        }});
  EXPECT_EQ(o.values.at("got"), "1");
  EXPECT_EQ(title, "User form Form 3");
  std::vector<std::string> names;
  ASSERT_EQ(ListUserForms(kEntryForm, &names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"Compact", "Form 3"}));
}

TEST_F(UserFormEditorCommand, EachRefusalAnswersItsCodeAndOpensNothing) {
  const std::filesystem::path folder = std::filesystem::path(fFolder.Path()) / "Folder.Q9IL";
  std::filesystem::create_directory(folder);
  const std::string folderLine = "%EDIT USER FORM%([1];\"Entry\";\"Compact\";\"" + folder.string() + "\")";
  struct Case {
    std::string line;
    bool formShown;
    int16_t code;
  } const kCases[] = {
      {"%EDIT USER FORM%([1];\"Entry\";\"Other\")", false, kUserFormNotFound},
      {"%EDIT USER FORM%([1];\"Missing\";\"Compact\")", false, kUserFormNoForm},
      {"%EDIT USER FORM%([1];\"Entry\";\"Compact\")", true, kUserFormRefusedHere},
      {"%EDIT USER FORM%([1];\"Entry\";\"Compact\";\"/no/such/library.Q9IL\")", false, kUserFormLibraryUnreadable},
      {folderLine, false, kUserFormLibraryUnreadable},
  };
  for (const Case& c : kCases) {
    gShownForm = c.formShown ? reinterpret_cast<TbWindowPtr>(1) : nullptr;
    bool opened = false;
    const Outcome o = Run({c.line, "got:=OK"}, {[&] {
                            opened = true;
                            CloseLayoutWindow();
                          }});
    EXPECT_EQ(o.error, c.code) << c.line;
    EXPECT_FALSE(opened) << c.line;
  }
  gShownForm = nullptr;
}

}  // namespace
