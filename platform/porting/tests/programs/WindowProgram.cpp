// WindowProgram: a small program of the porting layer for the SDL2 screen's test. It starts the
// screen that the environment chooses, shows one window in a known colour, marks each click with
// a square of another colour, and reports on stdout, one line each, what it received: "shown"
// once the window is on the screen, "click H V buttons B" (global, with the buttons held: 1 the
// primary, 2 the secondary), "key CHARACTER KEYCODE MODIFIERS",
// "copy" for Ctrl-C, which puts kCopiedText on the scrap, "quit". A line is written once the
// screen shows what the event changed. Escape or the quit event ends it; so does a long time
// without input, so that a failed test leaves no program behind. Started with "paste", it shows
// no window: it writes "paste UTF8 | MAC-ROMAN-HEX" for the text of the scrap and ends.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "platform/porting/tests/ScrapBlock.h"

namespace {

constexpr TbRect kContent{150, 200, 450, 600};  // global: top, left, bottom, right
constexpr TbRGBColor kWindowColour{0x2020, 0x6060, 0xA0A0};
constexpr TbRGBColor kClickColour{0xC0C0, 0x3030, 0x2020};
constexpr int16_t kSquareHalf = 10;
constexpr uint32_t kWaitTicks = 2;  // longer than a frame of the screen: a wait shows the changes
// Idle, the program sleeps long: input must wake it, as the test's short bound on each line shows.
constexpr uint32_t kIdleTicks = 60 * 20;
constexpr uint32_t kGiveUpTicks = 60 * 60;
constexpr uint8_t kEscape = 0x1B;
constexpr char16_t kCopiedText[] = u"Q9 na\u00EFve \u2713";

void PaintRect(const TbRect& r, const TbRGBColor& colour) {
  TbRGBBackColor(&colour);
  TbEraseRect(&r);
}

void PaintSquare(TbPoint local) {
  TbRect square{int16_t(local.v - kSquareHalf), int16_t(local.h - kSquareHalf), int16_t(local.v + kSquareHalf),
                int16_t(local.h + kSquareHalf)};
  PaintRect(square, kClickColour);
}

void PaintAll(const std::vector<TbPoint>& clicks) {
  PaintRect(TbRect{0, 0, int16_t(kContent.bottom - kContent.top), int16_t(kContent.right - kContent.left)},
            kWindowColour);
  for (TbPoint p : clicks) PaintSquare(p);
}

void Copy() {
  std::u16string unicode(kCopiedText);
  std::string mac = TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(unicode));
  TbZeroScrap();
  TbPutScrap(int32_t(unicode.size() * sizeof(char16_t)), kTbScrapUnicodeText, unicode.data());
  TbPutScrap(int32_t(mac.size()), kTbScrapText, mac.data());
}

void Paste() {
  std::string unicode = ScrapBlock(kTbScrapUnicodeText), mac = ScrapBlock(kTbScrapText);
  std::u16string utf16(unicode.size() / sizeof(char16_t), u'\0');
  unicode.copy(reinterpret_cast<char*>(utf16.data()), utf16.size() * sizeof(char16_t));
  std::printf("paste %s |", TbUtf16ToUtf8(utf16).c_str());
  for (unsigned char c : mac) std::printf(" %02x", c);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (DisplayStartScreen("Q9 window test") != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  if (argc > 1 && std::string(argv[1]) == "paste") {
    Paste();
    DisplayStopScreen();
    return 0;
  }
  TbWindowPtr window = TbNewCWindow(nullptr, &kContent, reinterpret_cast<const unsigned char*>("\x01W"), true, 0,
                                    kTbInFrontOfAll, false, 0);
  TbSetPort(&window->port);
  std::vector<TbPoint> clicks;
  std::string report = "shown";  // written at the next wait that finds nothing
  uint32_t lastInput = TbTickCount();
  bool done = false;
  while (!done && TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord e;
    if (!TbWaitNextEvent(kTbEveryEvent, &e, report.empty() ? kIdleTicks : kWaitTicks, nullptr)) {
      if (!report.empty()) std::printf("%s\n", report.c_str());
      report.clear();
      continue;
    }
    char line[64] = "";
    if (e.what == kTbUpdateEvt) {
      TbBeginUpdate(window);
      PaintAll(clicks);
      TbEndUpdate(window);
    } else if (e.what == kTbMouseDown) {
      TbPoint local = e.where;
      TbGlobalToLocal(&local);
      clicks.push_back(local);
      PaintSquare(local);
      std::snprintf(line, sizeof line, "click %d %d buttons %d", e.where.h, e.where.v, int(DisplayGetButtons()));
    } else if (e.what == kTbKeyDown && (e.modifiers & kTbCmdKey) && (e.message & 0xFF) == 'C') {
      Copy();
      std::snprintf(line, sizeof line, "copy");
    } else if (e.what == kTbKeyDown) {
      std::snprintf(line, sizeof line, "key %u %u %04x", e.message & 0xFF, (e.message >> 8) & 0xFF,
                    e.modifiers & ~kTbBtnState);
      done = (e.message & 0xFF) == kEscape;
    } else if (e.what == kTbHighLevelEvent && e.message == kTbCoreEventClass &&
               TbPackPoint(e.where) == kTbQuitEventID) {
      std::snprintf(line, sizeof line, "quit");
      done = true;
    }
    if (*line) {
      report = line;
      lastInput = TbTickCount();
    }
    if (done) std::printf("%s\n", report.c_str());
  }
  TbDisposeWindow(window);
  DisplayStopScreen();
  return done ? 0 : 2;
}
