/*
 * Exercises CXPTheme against the theme library found in the system library folder, checking
 * handles, return codes and drawn pixels. The tests follow a class from opening through nesting
 * and sharing between instances to its closing, either by a pop or by closing everything at once.
 * The loaded library and its open classes are shared by the whole process, so a test that unloads
 * it loads it again before going on. The two cases that need the library absent or older run in
 * child processes and report through their exit code.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/HostLibraries.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/host/tests/GdiTestSupport.h"
#include "tests/SystemLibraries.h"
#include "tests/TempFolder.h"
#include "toolbox/looks/CXPTheme.h"
#include "toolbox/looks/ThemeLibrary.h"

namespace {

constexpr COLORREF kCanvasWhite = RGB(255, 255, 255);

// Draws a push button over the whole canvas; true when anything changed.
bool DrawsAButton(CXPTheme& theme, TestCanvas& canvas) {
  RECT r{0, 0, canvas.width(), canvas.height()};
  // The return code is left out on purpose of the result: a button counts as drawn when fewer
  // pixels than the canvas's whole area are still white.
  theme.DrawThemeBackground(canvas.dc(), BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr);
  return canvas.Count(kCanvasWhite) != canvas.width() * canvas.height();
}

TEST(CXPTheme, TheLibraryIsBoundAndTheApplicationThemed) {
  ASSERT_TRUE(LoadThemeLibrary()) << "the stand-in in the system library folder";
  CXPTheme theme;
  EXPECT_TRUE(theme.IsAppThemed());
  EXPECT_TRUE(theme.HasDrawThemeBackgroundEx());
  ASSERT_TRUE(theme.OpenThemeClass(nullptr, kThemeButtonClass));
  TestCanvas canvas(40, 20);
  EXPECT_TRUE(DrawsAButton(theme, canvas));
  SIZE glyph{};
  EXPECT_EQ(theme.GetThemePartSize(canvas.dc(), BP_CHECKBOX, 1, nullptr, TS_TRUE, &glyph), S_OK);
  EXPECT_EQ(glyph.cx, 13);
  theme.PopThemeClass();
}

TEST(CXPTheme, ClassesOutsideTheTableOrWithoutDataAreNotOpened) {
  CXPTheme theme;
  // The value for no class, the first index past the table's end, and a negative one.
  const int32_t kRefused[] = {kThemeNoClass, kThemeClassTableSize, -1};
  for (int32_t index : kRefused) {
    EXPECT_FALSE(theme.OpenThemeClass(nullptr, index)) << "class " << index;
    EXPECT_TRUE(theme.IsThemeClosed());
    EXPECT_EQ(theme.GetThemeClass(), kThemeNoClass);
  }
}

// Opening a class saves the current one and popping brings it back with its handle. The third pop
// has nothing to restore and must leave the theme at no class.
TEST(CXPTheme, OpeningAndPoppingWalkTheClassesBack) {
  CXPTheme theme;
  ASSERT_TRUE(theme.OpenThemeClass(nullptr, kThemeButtonClass));
  HTHEME button = theme.GetThemeHandle();
  ASSERT_TRUE(theme.OpenThemeClass(nullptr, kThemeTabClass));
  HTHEME tab = theme.GetThemeHandle();
  EXPECT_NE(button, tab);
  EXPECT_EQ(theme.GetThemeClass(), kThemeTabClass);
  theme.PopThemeClass();
  EXPECT_EQ(theme.GetThemeClass(), kThemeButtonClass);
  EXPECT_EQ(theme.GetThemeHandle(), button);
  theme.PopThemeClass();
  EXPECT_EQ(theme.GetThemeClass(), kThemeNoClass);
  EXPECT_TRUE(theme.IsThemeClosed());
  theme.PopThemeClass();
  EXPECT_EQ(theme.GetThemeClass(), kThemeNoClass) << "popping with nothing saved";
}

TEST(CXPTheme, InstancesShareAClassAndASurvivorKeepsItOpen) {
  // Allocated on the heap so that it can be destroyed while second still holds the same class.
  auto* first = new CXPTheme;
  CXPTheme second;
  ASSERT_TRUE(first->OpenThemeClass(nullptr, kThemeButtonClass));
  ASSERT_TRUE(second.OpenThemeClass(nullptr, kThemeButtonClass));
  EXPECT_EQ(first->GetThemeHandle(), second.GetThemeHandle()) << "the class is opened once";
  delete first;
  TestCanvas canvas(30, 16);
  EXPECT_TRUE(DrawsAButton(second, canvas)) << "the survivor's handle is still open";
  CloseAllThemeClasses();
  EXPECT_TRUE(second.IsThemeClosed()) << "a change of visual style leaves no closed handle current";
  ASSERT_TRUE(second.OpenThemeClass(nullptr, kThemeButtonClass));
  TestCanvas again(30, 16);
  EXPECT_TRUE(DrawsAButton(second, again)) << "reopened at its next use";
  // Closing all classes does not take back the first open, so the reopening is a second one and
  // two pops are due.
  second.PopThemeClass();
  second.PopThemeClass();
}

TEST(CXPTheme, UnloadingTheLibraryClosesTheClassesItsDataBelongTo) {
  CXPTheme theme;
  ASSERT_TRUE(theme.OpenThemeClass(nullptr, kThemeTabClass));
  // This works in the same process because the earlier load succeeded; after a failed one
  // LoadThemeLibrary would go on answering false.
  UnloadThemeLibrary();
  EXPECT_TRUE(theme.IsThemeClosed()) << "no handle of the freed library is left current";
  ASSERT_TRUE(LoadThemeLibrary()) << "a library that was loaded is looked for again";
  ASSERT_TRUE(theme.OpenThemeClass(nullptr, kThemeTabClass));
  TestCanvas canvas(20, 20);
  RECT r{0, 0, 20, 20};
  EXPECT_EQ(theme.DrawThemeBackground(canvas.dc(), TABP_PANE, 1, &r, nullptr), S_OK);
  theme.PopThemeClass();
  theme.PopThemeClass();
}

// A failed load is kept for the rest of the run: the children of these tests have it alone.
void ExitWhetherEveryEntryFallsBack() {
  // Any library already loaded has to go first, or the lookup in the substituted folder would not
  // take place.
  UnloadThemeLibrary();
  bool ok;
  {  // exit runs no destructor of the function's scope: the folder goes before
    TempFolder empty;
    SystemLibraries none(empty.Path());
    CXPTheme theme;
    // Without the library the colour falls back to white, opening a class is refused and drawing
    // returns E_FAIL, yet the extended drawing is still reported as present.
    ok = !theme.IsAppThemed() && theme.GetThemeSysColor(COLOR_BTNFACE) == RGB(255, 255, 255) &&
         !theme.OpenThemeClass(nullptr, kThemeButtonClass);
    TestCanvas canvas(10, 10);
    RECT r{0, 0, 10, 10};
    ok = ok && theme.DrawThemeBackground(canvas.dc(), 1, 1, &r, nullptr) == E_FAIL &&
         theme.HasDrawThemeBackgroundEx() && !LoadThemeLibrary();
  }
  ok = ok && !LoadThemeLibrary();  // the library is back in its folder, but not looked for again
  std::exit(ok ? 0 : 1);
}

void ExitWhetherTheExtendedDrawingIsMissing() {
  UnloadThemeLibrary();
  SystemLibraries older(HostSystemLibraryFolder() + "older-theme");
  CXPTheme theme;
  bool ok = theme.IsAppThemed() && !theme.HasDrawThemeBackgroundEx() && theme.OpenThemeClass(nullptr, kThemeEditClass);
  TestCanvas canvas(10, 10);
  RECT r{0, 0, 10, 10};
  DTBGOPTS options{sizeof(DTBGOPTS), DTBG_OMITCONTENT, {}};
  // S_FALSE marks the missing entry, and all 10 x 10 = 100 pixels must still be white, so nothing
  // was drawn in its place.
  ok = ok && theme.DrawThemeBackgroundEx(canvas.dc(), EP_EDITTEXT, ETS_NORMAL, &r, &options) == S_FALSE &&
       canvas.Count(kCanvasWhite) == 100;
  std::exit(ok ? 0 : 1);
}

// The checks run in the child, where a failed expectation would not reach this process, so they
// are folded into one bool and come back as exit code 0 or 1.
TEST(CXPTheme, WithoutTheLibraryEveryEntryFallsBackAndTheLoadIsTriedOnce) {
  EXPECT_EXIT(ExitWhetherEveryEntryFallsBack(), ::testing::ExitedWithCode(0), "");
}

TEST(CXPTheme, ALibraryWithoutTheExtendedDrawingAnswersThatItLacksIt) {
  EXPECT_EXIT(ExitWhetherTheExtendedDrawingIsMissing(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
