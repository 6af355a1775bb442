// The messages of a process: written from the pen in its message window, wrapped at the right edge and
// scrolled at the bottom, the pen moved by columns and lines inside the window; without a message window
// each message is shown in the framed box of the program's message window.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/MessageArea.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

// The tests send Pascal strings, a length byte followed by at most 255 characters, to
// ShowProcessMessage and then read the pen kept in the process record or the pixels of the
// program's window. The fixture makes its own taskuser the current process, so a test controls
// whether a message window exists: GiveWindow attaches one, and without it the messages go to the
// program's box. Expected positions are computed from the font's measures in that window, not from
// fixed pixel values.
unsigned char* P(const std::string& text, unsigned char* out) {
  out[0] = uint8_t(text.size());
  std::copy(text.begin(), text.end(), out + 1);
  return out;
}

class MessageArea : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = gCurrentTaskUser;
    gCurrentTaskUser = &fProcess;
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    // The window given to the process is the test's to dispose of; it stays null in tests that
    // never call GiveWindow. The program's own window is closed too, so that the next test starts
    // with none.
    if (fWindow) TbDisposeWindow(fWindow);
    CloseMessageWindow();
    gCurrentTaskUser = fSaved;
  }
  // A message window of that content size for the process.
  void GiveWindow(int16_t width, int16_t height) {
    // The rectangle runs top, left, bottom, right, so a width of 200 and a height of 100 give 100,
    // 100, 200, 300.
    const TbRect bounds{100, 100, int16_t(100 + height), int16_t(100 + width)};
    fWindow = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>(""), true, 0, kTbInFrontOfAll, false, 0);
    fProcess.fMessageWindow = fWindow;
  }
  // The font's measures in the window, as the messages are written.
  void Measures(int16_t* lineHeight, int16_t* charWidth, const std::string& text, int16_t* width) {
    // Font settings and measures belong to the current port, so the window's port is made current
    // for them and the caller's is put back afterwards.
    TbPort* saved = TbGetPort();
    TbSetPort(&fWindow->port);
    TbTextFont(1);
    TbTextSize(0);
    TbTextFace(0);
    TbFontInfo info{};
    TbGetFontInfo(&info);
    *lineHeight = int16_t(info.ascent + info.descent + info.leading);
    *charWidth = info.widMax;
    *width = TbTextWidth(text.data(), 0, int16_t(text.size()));
    TbSetPort(saved);
  }

  taskuser fProcess;
  taskuser* fSaved = nullptr;
  TbWindowPtr fWindow = nullptr;
};

TEST_F(MessageArea, TextGoesOnFromThePenAndWrapsAtTheWindowsEdge) {
  GiveWindow(200, 100);
  int16_t lineHeight = 0, charWidth = 0, width = 0;
  Measures(&lineHeight, &charWidth, "Hello", &width);
  unsigned char text[256];
  ShowProcessMessage(P("Hello", text));
  EXPECT_EQ(fProcess.fMessagePenH, width) << "the pen after the text";
  EXPECT_EQ(fProcess.fMessagePenV, 0);
  ShowProcessMessage(P("\r", text));
  EXPECT_EQ(fProcess.fMessagePenH, 0);
  EXPECT_EQ(fProcess.fMessagePenV, lineHeight) << "a carriage return starts a line";
  ShowProcessMessage(P(std::string(80, 'W'), text));
  EXPECT_GT(fProcess.fMessagePenV, lineHeight) << "a text wider than the window wraps";
  EXPECT_LE(fProcess.fMessagePenH, 200);
  // Twenty lines fill more than 100 pixels at any line height above 5, so the text has to scroll
  // to keep the pen inside.
  for (int i = 0; i < 20; ++i) ShowProcessMessage(P("line\r", text));
  EXPECT_LE(fProcess.fMessagePenV + lineHeight, 100) << "the bottom line scrolls up, the pen stays inside";
}

TEST_F(MessageArea, ThePenMovesByColumnsAndLinesInsideTheWindow) {
  GiveWindow(200, 100);
  int16_t lineHeight = 0, charWidth = 0, width = 0;
  Measures(&lineHeight, &charWidth, "x", &width);
  struct Case { int32_t column, line; int32_t h, v; };
  // The last place is the last whole cell: with characters 12 wide, 200 / 12 is 16 cells, so the
  // last column is 15 and the pen stops at 180.
  const int32_t lastColumn = 200 / charWidth - 1, lastLine = 100 / lineHeight - 1;
  const Case kCases[] = {
      {2, 1, 2 * charWidth, lineHeight},
      {-4, -1, 0, 0},
      {1000, 1000, lastColumn * charWidth, lastLine * lineHeight},
  };
  for (const Case& c : kCases) {
    MoveProcessMessagePen(c.column, c.line);
    EXPECT_EQ(fProcess.fMessagePenH, c.h) << c.column << ", " << c.line;
    EXPECT_EQ(fProcess.fMessagePenV, c.v) << c.column << ", " << c.line;
  }
  // The pen still stands on the last line from the case before, so a move to 0, 0 that took effect
  // would be seen. fWindow keeps the pointer for TearDown.
  fProcess.fMessageWindow = nullptr;
  MoveProcessMessagePen(0, 0);
  EXPECT_EQ(fProcess.fMessagePenV, lastLine * lineHeight) << "without a message window nothing moves";
}

TEST_F(MessageArea, WithoutAMessageWindowTheTextIsShownInTheProgramsBox) {
  EXPECT_EQ(ProgramMessageWindow(), nullptr);
  unsigned char text[256];
  ShowProcessMessage(P("Importing the customers", text));
  TbWindowPtr window = ProgramMessageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(TbIsWindowVisible(window));
  HDC dc = TbGetPortHDCOf(&window->port);
  const TbRect& r = window->port.portRect;
  int inkInBox = 0, inkOutside = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      // The mask drops the top byte of the colour, so just pure black counts as ink.
      const bool dark = (GetPixel(dc, x, y) & 0xFFFFFF) == 0;
      const bool inBox = y >= r.top + 40 && y <= r.top + 181 && x >= r.left + 60 && x <= r.right - 59;
      (inBox ? inkInBox : inkOutside) += dark ? 1 : 0;
    }
  EXPECT_GT(inkInBox, 300) << "the frame and the text";
  EXPECT_EQ(inkOutside, 0);
  // The same window shows the next message.
  ShowProcessMessage(P("Done", text));
  // The second message must reuse the window, since the pointer is compared with the one from the
  // first.
  EXPECT_EQ(ProgramMessageWindow(), window);
}

TEST_F(MessageArea, WhereNoInterfaceIsShownNoWindowIsMade) {
  SetAlertsAllowed(false);
  unsigned char text[256];
  ShowProcessMessage(P("quiet", text));
  EXPECT_EQ(ProgramMessageWindow(), nullptr);
  // TearDown does not restore this setting, so it is put back here for tests that run later in the
  // same program.
  SetAlertsAllowed(true);
}

}  // namespace
