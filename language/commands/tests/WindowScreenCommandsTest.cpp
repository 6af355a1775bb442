// The window and screen commands in a method on windows of the headless screen: listing in screen
// order with and without floating windows, kinds from the window table, owners, titles, rectangles,
// hiding and showing, the window at a point, and designations that name no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/WindowTable.h"

namespace {

// The default window definition of Open.
// MaximisingFillsTheMainClientAreaAndMinimisingTakesTheWindowOff needs it to have a zoom box, and
// passes 0 for a window without one.
constexpr int16_t kZoomDocumentProc = 8;

// Holds the windows a test opens outside any method and takes them down after it, so that each
// test begins with none of an earlier test's windows in the list. Windows that a method opens
// itself are not recorded here.
class WindowScreenCommandsTest : public CommandFixture {
 protected:
  // A visible window at the top of the screen, registered in the window table with the layer kind.
  TbWindowPtr Open(int32_t layer, const TbRect& r, const char* title, int16_t proc = kZoomDocumentProc) {
    // A Pascal string: the length byte and at most 63 characters, so titles given to Open must
    // stay that short.
    unsigned char t[64];
    CStringToPString(title, t);
    TbWindowPtr w = TbNewCWindow(nullptr, &r, t, true, proc, kTbInFrontOfAll, false, 0);
    // An ASSERT would not compile here, because it returns without a value and Open answers a
    // window. A failed creation is therefore only reported, and the helper goes on.
    EXPECT_NE(w, nullptr);
    RegisterWindow(layer, w, 1, false);
    fWindows.push_back(w);
    return w;
  }

  void TearDown() override {
    // This runs even when an ASSERT has left the test early. Each window leaves the table before
    // it is disposed of, so that the table holds no pointer to a window that is gone, and the base
    // fixture is torn down last.
    for (TbWindowPtr w : fWindows) {
      UnregisterWindow(w);
      TbDisposeWindow(w);
    }
    CommandFixture::TearDown();
  }

  // The window's number as decimal text, which can be pasted into a method's line and also
  // compared with the texts in Outcome's values.
  static std::string Id(TbWindowPtr w) { return std::to_string(TbWindowToMessage(w)); }

  // Each window here must still exist when TearDown runs. A test that disposes of one itself has
  // to take it out.
  std::vector<TbWindowPtr> fWindows;
};

// The windows are opened as document, modal, floating, but the expected order from the front is
// modal, floating, document: the layer counts, not the order of opening. All three use the same
// window definition, so the kinds 8, 9 and 14 follow from the layer too.
TEST_F(WindowScreenCommandsTest, ListsFindAndDescribeWindowsInScreenOrder) {
  // The three rectangles do not overlap, so the point 100, 120 used below lies in the document
  // window alone.
  TbWindowPtr document = Open(kLayerDocument, {60, 40, 160, 240}, "Document");
  TbWindowPtr modal = Open(kLayerModal, {80, 300, 180, 500}, "Modal");
  TbWindowPtr floating = Open(kLayerFloating, {60, 520, 120, 600}, "Floating");
  Outcome o = RunLines(
      {"%WINDOW LIST%(a)", "n:=%ARRAY SIZE%(a)", "first:=a{1}", "%WINDOW LIST%(b;*)", "all:=%ARRAY SIZE%(b)",
       "front:=%FRONT WINDOW%", "frontAll:=%FRONT WINDOW%(*)", "after:=%NEXT WINDOW%(" + Id(modal) + ")",
       "then:=%NEXT WINDOW%(" + Id(floating) + ")", "last:=%NEXT WINDOW%(" + Id(document) + ")", "kd:=%WINDOW KIND%(" + Id(document) + ")",
       "km:=%WINDOW KIND%(" + Id(modal) + ")", "kf:=%WINDOW KIND%(" + Id(floating) + ")",
       "kn:=%WINDOW KIND%(123456)",
       "title:=%GET WINDOW TITLE%(" + Id(modal) + ")", "under:=%FIND WINDOW AT%(100;120;part)",
       "nowhere:=%FIND WINDOW AT%(5000;5000;partNowhere)"},
      {"n", "first", "all", "front", "frontAll", "after", "then", "last", "kd", "km", "kf", "kn", "title", "under",
       "partNowhere"});
  ASSERT_EQ(o.error, 0);
  // The expected text is a std::string because Id returns a temporary; a plain pointer to its
  // characters would dangle by the time the loop reads it.
  const struct {
    const char* variable;
    std::string expected;
    const char* why;
  } cases[] = {
      {"n", "2", "floating windows stay out of the list without the star"},
      {"first", Id(modal), "the list follows the screen's order, front first"},
      {"all", "3", "with the star the floating window is listed too"},
      {"front", Id(modal), "the front window apart from floating ones"},
      {"frontAll", Id(modal), "a modal window lies in front of floating ones"},
      {"after", Id(floating), "the next window counts floating ones"},
      {"then", Id(document), "the window behind the floating one"},
      {"last", "0", "nothing behind the last window"},
      {"kd", "8", "a document window"},
      {"km", "9", "a modal window"},
      {"kf", "14", "a floating window"},
      {"kn", "0", "a value that is no window"},
      {"title", "Modal", "the title as the window shows it"},
      {"under", Id(document), "the window under the point"},
      {"partNowhere", "0", "no part where there is no window"},
  };
  // A variable missing from the outcome reads as an empty text here, and since no row expects an
  // empty text, it fails its row.
  for (const auto& c : cases) EXPECT_EQ(o.values[c.variable], c.expected) << c.variable << ": " << c.why;
}

// A window the method opens is its current window: the commands without a window act on it.
TEST_F(WindowScreenCommandsTest, TheProcesssOwnWindowIsTheOneWithoutADesignation) {
  // The title is set without a designation and read back through w, which shows that both ways
  // reach the same window.
  Outcome o = RunLines({"w:=%OPEN PROCESS WINDOW%(40;60;240;160;8;\"Own\")", "owner:=%WINDOW PROCESS OF%(w)",
                        "current:=%WINDOW PROCESS OF%", "title:=%GET WINDOW TITLE%",
                        "kind:=%WINDOW KIND%", "%SET WINDOW TITLE%(\"Renamed\")", "renamed:=%GET WINDOW TITLE%(w)"},
                       {"w", "owner", "current", "title", "kind", "renamed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_NE(o.values["w"], "0");
  // Without this check the comparison of current with owner would also pass if both were 0, the
  // answer for no window.
  EXPECT_NE(o.values["owner"], "0");
  EXPECT_EQ(o.values["current"], o.values["owner"]);
  EXPECT_EQ(o.values["title"], "Own");
  EXPECT_EQ(o.values["kind"], "8");
  EXPECT_EQ(o.values["renamed"], "Renamed");
}

TEST_F(WindowScreenCommandsTest, MovesSizesRetitlesHidesAndShowsTheDesignatedWindow) {
  TbWindowPtr w = Open(kLayerDocument, {60, 40, 160, 240}, "Before");
  const std::string id = Id(w);
  // The rectangle goes in as left, top, right, bottom. Redrawing and erasing give no value to
  // compare, so for them the test only asks that the method ends without an error.
  Outcome o = RunLines({"%SET WINDOW RECT%(50;70;350;270;" + id + ")", "%GET WINDOW RECT%(l;t;r;b;" + id + ")",
                        "%SET WINDOW TITLE%(\"After\";" + id + ")", "title:=%GET WINDOW TITLE%(" + id + ")",
                        "%HIDE WINDOW%(" + id + ")", "%WINDOW LIST%(hidden)", "whileHidden:=%ARRAY SIZE%(hidden)",
                        "%SHOW WINDOW%(" + id + ")", "%WINDOW LIST%(shown)", "whenShown:=%ARRAY SIZE%(shown)",
                        "%REDRAW WINDOW%(" + id + ")", "%ERASE WINDOW%(" + id + ")"},
                       {"l", "t", "r", "b", "title", "whileHidden", "whenShown"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["l"], "50");
  EXPECT_EQ(o.values["t"], "70");
  EXPECT_EQ(o.values["r"], "350");
  EXPECT_EQ(o.values["b"], "270");
  EXPECT_EQ(o.values["title"], "After");
  EXPECT_EQ(o.values["whileHidden"], "0") << "a hidden window is not listed";
  EXPECT_EQ(o.values["whenShown"], "1");
  // The rectangle is also read from the window itself, so the test does not rest on the set and
  // get commands agreeing with each other.
  TbRect content{};
  TbGetWindowContentRect(w, &content);
  EXPECT_EQ(content.left, 50);
  EXPECT_EQ(content.bottom, 270);
}

TEST_F(WindowScreenCommandsTest, AWindowThatIsGoneDesignatesNothing) {
  TbWindowPtr w = Open(kLayerDocument, {60, 40, 160, 240}, "Gone");
  // The number has to be taken while the window still exists; afterwards it is a well-formed
  // number that designates nothing.
  const std::string id = Id(w);
  UnregisterWindow(w);
  TbDisposeWindow(w);
  // Without this TearDown would unregister and dispose of the same window a second time.
  fWindows.clear();
  // The -7 is a marker: if the command wrote anything to its variables, even zeros, l would no
  // longer hold it. Setting the rectangle of the missing window must pass without an error as
  // well.
  Outcome o = RunLines({"l:=-7", "%GET WINDOW RECT%(l;t;r;b;" + id + ")", "kind:=%WINDOW KIND%(" + id + ")",
                        "owner:=%WINDOW PROCESS OF%(" + id + ")", "title:=%GET WINDOW TITLE%(" + id + ")",
                        "%SET WINDOW RECT%(1;2;3;4;" + id + ")", "%WINDOW LIST%(a)", "n:=%ARRAY SIZE%(a)",
                        "front:=%FRONT WINDOW%(*)"},
                       {"l", "kind", "owner", "title", "n", "front"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["l"], "-7") << "the variables are left alone";
  EXPECT_EQ(o.values["kind"], "0");
  EXPECT_EQ(o.values["owner"], "0");
  EXPECT_EQ(o.values["title"], "");
  EXPECT_EQ(o.values["n"], "0") << "no visible window: an empty array";
  EXPECT_EQ(o.values["front"], "0");
}

TEST_F(WindowScreenCommandsTest, TheMainScreensGeometry) {
  TbGDHandle main = TbGetMainDevice();
  ASSERT_NE(main, nullptr);
  // The expected values come from the device and not from constants, so the test holds for any
  // screen size.
  const TbRect r = (*main)->gdRect;
  Outcome o = RunLines({"%SCREEN COORDINATES%(l;t;r;b)", "%SCREEN DEPTH%(depth;colour)", "screen:=%MENU BAR SCREEN%",
                        "position:=%MAIN SCREEN POSITION%", "bar:=%MENU BAR HEIGHT%"},
                       {"l", "t", "r", "b", "depth", "colour", "screen", "position", "bar"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["l"], std::to_string(r.left));
  EXPECT_EQ(o.values["t"], std::to_string(r.top));
  // With a gdRect whose right is 800 this command answers 801, while the screen width with the
  // star, tested further down, answers 800. The two must not be brought into line by accident.
  EXPECT_EQ(o.values["r"], std::to_string(r.right + 1)) << "right and bottom one past the last pixel";
  EXPECT_EQ(o.values["b"], std::to_string(r.bottom + 1));
  EXPECT_EQ(o.values["depth"], std::to_string((*main)->gdPixelSize));
  // Only the lowest flag bit counts, so the answer is 0 or 1.
  EXPECT_EQ(o.values["colour"], std::to_string((*main)->gdFlags & 1));
  EXPECT_EQ(o.values["screen"], "1");
  EXPECT_EQ(o.values["position"], "1");
  EXPECT_GT(std::stoi(o.values["bar"]), 0);
}

TEST_F(WindowScreenCommandsTest, MaximisingFillsTheMainClientAreaAndMinimisingTakesTheWindowOff) {
  TbWindowPtr zoom = Open(kLayerDocument, {60, 40, 160, 240}, "Zoom");
  // The 0 replaces the default window definition and gives a window without a zoom box, which the
  // minimise command has to leave on the screen.
  TbWindowPtr plain = Open(kLayerDocument, {60, 300, 160, 400}, "Plain", 0);
  // The designation -1 stands for the main client area, so the maximised rectangle is compared
  // with what the same command answers for that area.
  Outcome o = RunLines({"%MAXIMIZE WINDOW%(" + Id(zoom) + ")", "%GET WINDOW RECT%(l;t;r;b;" + Id(zoom) + ")",
                        "%GET WINDOW RECT%(al;at;ar;ab;-1)", "%MINIMIZE WINDOW%(" + Id(plain) + ")",
                        "%MINIMIZE WINDOW%(" + Id(zoom) + ")", "%WINDOW LIST%(a)", "left:=a{1}"},
                       {"l", "t", "r", "b", "al", "at", "ar", "ab", "left"});
  ASSERT_EQ(o.error, 0);
  // Each side is paired with its counterpart by name: "l" is compared with "al", "t" with "at".
  for (const char* side : {"l", "t", "r", "b"})
    EXPECT_EQ(o.values[side], o.values[std::string("a") + side]) << side << " of the maximised window";
  EXPECT_EQ(o.values["left"], Id(plain)) << "a window without a zoom box is not minimised";
}

}  // namespace

namespace {

// Adds nothing to its base but a suite name of its own. Its tests open windows only through
// commands, so fWindows stays empty.
class WindowClosingTest : public WindowScreenCommandsTest {};

TEST_F(WindowClosingTest, TheScreensWidthAndHeightWithAndWithoutTheStar) {
  TbRect client{};
  // Right and bottom are compared with the width and height, which fits only while the area begins
  // at 0, 0.
  GetMainClientBounds(&client, false);
  const TbRect screen = (*TbGetMainDevice())->gdRect;
  Outcome o = RunLines({"w:=%SCREEN WIDTH%", "h:=%SCREEN HEIGHT%", "sw:=%SCREEN WIDTH%(*)", "sh:=%SCREEN HEIGHT%(*)"},
                       {"w", "h", "sw", "sh"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["w"], std::to_string(client.right)) << "the main window's client area";
  EXPECT_EQ(o.values["h"], std::to_string(client.bottom));
  EXPECT_EQ(o.values["sw"], std::to_string(screen.right)) << "the screen with the star";
  EXPECT_EQ(o.values["sh"], std::to_string(screen.bottom));
}

TEST_F(WindowClosingTest, ClosingTheCurrentWindowAndRefusingAnotherNumber) {
  // The second window is the current one once opened, so closing v is accepted. That makes w
  // current again, and the close without a number then takes w.
  Outcome o = RunLines({"w:=%OPEN PROCESS WINDOW%(40;60;240;160;8;\"First\")",
                        "v:=%OPEN PROCESS WINDOW%(40;60;240;160;8;\"Second\")", "%CLOSE PROCESS WINDOW%(v)",
                        "kept:=%GET WINDOW TITLE%(w)", "gone:=%WINDOW KIND%(v)", "%CLOSE PROCESS WINDOW%",
                        "closed:=%GET WINDOW TITLE%(w)"},
                       {"kept", "gone", "closed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["kept"], "First") << "the window below the closed one stays";
  EXPECT_EQ(o.values["gone"], "0");
  EXPECT_EQ(o.values["closed"], "") << "without a number the current window is closed";
  // The refusal runs in a method of its own, because it ends with an error and the first method
  // must end with 0.
  Outcome refused = RunLines({"w:=%OPEN PROCESS WINDOW%(40;60;240;160;8;\"Own\")", "%CLOSE PROCESS WINDOW%(12345)"}, {});
  EXPECT_EQ(refused.error, 69) << "a number that is not the current window";
}

}  // namespace
