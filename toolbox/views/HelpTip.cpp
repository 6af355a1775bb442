// HelpTip: the tip text is broken at spaces (and at returns) into lines at most 400 pixels wide, in the
// interface font; the window is a plain box with a shadow in front of all windows.
#include "toolbox/views/HelpTip.h"

#include <algorithm>
#include <vector>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/ScreenBounds.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr int16_t kTipFont = 1;  // the application font
constexpr int16_t kTipFontSize = 10;
constexpr int16_t kTipTextInset = 2;
// With the text drawn kTipTextInset (2) from the left edge, an extra 4 leaves 2 pixels on the
// right as well.
constexpr int16_t kTipExtraWidth = 4;
constexpr int16_t kMenuBarBottom = 20;
constexpr int16_t kShadowBoxProc = 3;
// Below 40, so a wheel turn gets past the early return of HelpTipEventFilter and reaches EndsTip.
constexpr int16_t kWheelKind = 39;
constexpr unsigned char kReturn = 13;

// Offsets count from the first character after the length byte; a count of 0 is a blank line.
struct TipLine {
  int16_t first;
  int16_t count;
};

void SetTipFont() {
  TbTextFont(kTipFont);
  TbTextSize(kTipFontSize);
  TbTextFace(0);
}

// Reads the current port's font, so SetTipFont comes first. The floor of 1 keeps the lines from
// falling on each other.
int16_t LineHeight() {
  TbFontInfo info{};
  TbGetFontInfo(&info);
  return int16_t(std::max(1, info.ascent + info.descent + info.leading));
}

// Each line takes words while they fit; a word wider than the box is a line of its own, cut where drawn.
std::vector<TipLine> BreakTipText(const unsigned char* text) {
  std::vector<TipLine> lines;
  const int16_t length = text[0];
  const unsigned char* chars = text + 1;
  int16_t start = 0;
  while (start < length) {
    // lastFit is the end of the last word taken, -1 before the first; end runs on over the spaces
    // after it. A line broken there loses its trailing spaces: "aa bb" broken after the first word
    // gives {0, 2} and {3, 2}.
    int16_t end = start, lastFit = -1;
    while (end < length && chars[end] != kReturn) {
      int16_t wordEnd = end;
      while (wordEnd < length && chars[wordEnd] != ' ' && chars[wordEnd] != kReturn) ++wordEnd;
      // The first word is taken without a width test, so each pass moves forward even when that
      // word is wider than the box.
      if (lastFit >= 0 && TbTextWidth(chars, start, int16_t(wordEnd - start)) > kHelpTipMaxWidth) break;
      lastFit = wordEnd;
      end = wordEnd;
      while (end < length && chars[end] == ' ') ++end;
    }
    const int16_t stop = lastFit >= 0 ? lastFit : end;
    lines.push_back(TipLine{start, int16_t(stop - start)});
    // The return itself is stepped over, or the outer loop would stand still on it. Two returns in
    // a row give a blank line; one at the very end adds none.
    start = end < length && chars[end] == kReturn ? int16_t(end + 1) : end;
  }
  // A text without characters still has one line, so its height is never zero.
  if (lines.empty()) lines.push_back(TipLine{0, 0});
  return lines;
}

// Both pointers to the window are cleared before it is disposed, so that code run during the
// disposal finds no tip.
void DisposeTipWindow() {
  HelpTipState& s = CurrentHelpTipState();
  if (!s.window) return;
  TbWindowPtr window = s.window;
  s.window = nullptr;
  if (gShellWindows.tipWindow == window) gShellWindows.tipWindow = nullptr;
  TbDisposeWindow(window);
}

// Presses, keys and wheel turns: the tip goes and the next one waits for the mouse to rest again.
bool EndsTip(int16_t what) {
  return what == kTbMouseDown || what == kTbKeyDown || what == kTbAutoKey || what == kTbOsEvt || what == kWheelKind;
}

}  // namespace

HelpTipState& CurrentHelpTipState() { return CurrentViewsState().helpTip; }

// The window goes first: resetting the state would lose the pointer to it. The reset also turns
// the tips on again and puts the delay back to 45.
void DisposeHelpTip() {
  DisposeTipWindow();
  CurrentHelpTipState() = HelpTipState{};
}

bool HelpTipShown() { return CurrentHelpTipState().window != nullptr; }
bool HelpTipsEnabled() { return CurrentHelpTipState().enabled; }
void SetHelpTipsEnabled(bool enabled) {
  CurrentHelpTipState().enabled = enabled;
  if (!enabled) HideHelpTip(false);
}

// The tip font must already be set in the current port. The width is capped because a single long
// word may be wider than the box.
void MeasureTipText(const unsigned char* text, int16_t* width, int16_t* height) {
  int16_t widest = 0;
  const std::vector<TipLine> lines = BreakTipText(text);
  for (const TipLine& line : lines) widest = std::max(widest, TbTextWidth(text + 1, line.first, line.count));
  *width = std::min(widest, kHelpTipMaxWidth);
  *height = int16_t(LineHeight() * int16_t(lines.size()));
}

// The left and top edges are corrected last, so they win when the tip is larger than the screen.
// With GetScreenWidthBound() at 1023, a right edge at 1100 moves 76 to the left.
void PlaceTipOnScreen(TbPoint, TbRect* rect) {
  const int16_t right = int16_t(GetScreenWidthBound() + 1), bottom = int16_t(GetScreenHeightBound() + 1);
  if (rect->right > right) TbOffsetRect(rect, int16_t(right - rect->right), 0);
  if (rect->bottom > bottom) TbOffsetRect(rect, 0, int16_t(bottom - rect->bottom));
  if (rect->left < 0) TbOffsetRect(rect, int16_t(-rect->left), 0);
  if (rect->top < kMenuBarBottom) TbOffsetRect(rect, 0, int16_t(kMenuBarBottom - rect->top));
}

// A tip already shown stays: a second call does nothing until that window is gone. No tip comes
// for an empty text or while the mouse button is down.
void ShowHelpTip(const unsigned char* text, const TbRect& area, int16_t h, int16_t v) {
  HelpTipState& s = CurrentHelpTipState();
  if (!s.enabled || s.window || !text || text[0] == 0 || TbButton()) return;
  TbPort* saved = TbGetPort();
  // Later redraws need the text after the caller's buffer may be gone. A length of 255 plus the
  // length byte just fills the 256 bytes.
  std::copy(text, text + text[0] + 1, s.text);
  SetTipFont();
  // Converted while the caller's port is still current, since area is in its coordinates; the
  // filter compares the result with the global mouse.
  TbPoint topLeft{area.top, area.left}, bottomRight{area.bottom, area.right};
  TbLocalToGlobal(&topLeft);
  TbLocalToGlobal(&bottomRight);
  s.area = TbRect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  TbPoint at{v, h};
  if (h == 0 && v == 0) {
    // TbGetMouse answers in the port's coordinates, as h and v are, so the one conversion below
    // serves both cases.
    TbGetMouse(&at);
    at.h = int16_t(at.h + kHelpTipMouseOffset);
    at.v = int16_t(at.v + kHelpTipMouseOffset);
  }
  TbLocalToGlobal(&at);
  int16_t width = 0, height = 0;
  MeasureTipText(s.text, &width, &height);
  TbRect rect{at.v, at.h, int16_t(at.v + height), int16_t(at.h + width + kTipExtraWidth)};
  PlaceTipOnScreen(at, &rect);
  static const unsigned char kNoTitle[1] = {0};
  // Created invisible, so that the window kind and the shell's pointer are set before it appears.
  s.window = TbNewCWindow(nullptr, &rect, kNoTitle, false, kShadowBoxProc, kTbInFrontOfAll, false, 0);
  if (s.window) {
    TbSetWindowKind(s.window, kTbMenuWindowKind);
    gShellWindows.tipWindow = s.window;
    TbShowWindow(s.window);
    s.shownAt = TbTickCount();
    // Drawn at once, without waiting for an update event to come round.
    DrawHelpTip();
  }
  TbSetPort(saved);
}

void DrawHelpTip() {
  HelpTipState& s = CurrentHelpTipState();
  if (!s.window) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&s.window->port);
  TbBeginUpdate(s.window);
  SetTipFont();
  TbRGBBackColor(&kHelpTipColor);
  TbPenNormal();
  TbRect bounds{};
  TbGetWindowContentRect(s.window, &bounds);
  const TbRect local{0, 0, int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left)};
  TbEraseRect(&local);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const int16_t lineHeight = LineHeight();
  int16_t baseline = info.ascent;
  // The same text in the same font breaks into the same lines that ShowHelpTip measured, so they
  // fit the window.
  for (const TipLine& line : BreakTipText(s.text)) {
    TbMoveTo(kTipTextInset, baseline);
    TbDrawText(s.text + 1, line.first, line.count);
    baseline = int16_t(baseline + lineHeight);
  }
  TbEndUpdate(s.window);
  TbSetPort(saved);
}

// With suppress, lastMove lies 100000 ticks ahead while restPoint stays, so only a mouse movement
// ends the wait. Without it, the impossible restPoint makes the next check see a movement and
// start the wait afresh.
void HideHelpTip(bool suppress) {
  HelpTipState& s = CurrentHelpTipState();
  DisposeTipWindow();
  if (suppress) {
    s.lastMove = TbTickCount() + kHelpTipSuppression;
  } else {
    s.restPoint = TbPoint{-1000, -1000};
    s.lastMove = TbTickCount();
  }
}

// Ticks are compared by their signed difference, so that a suppression in the future holds.
bool MouseRestedForTip() {
  HelpTipState& s = CurrentHelpTipState();
  TbPoint mouse{};
  TbGetGlobalMouse(&mouse);
  if (mouse.v != s.restPoint.v || mouse.h != s.restPoint.h) {
    s.restPoint = mouse;
    s.lastMove = TbTickCount();
    return false;
  }
  // With lastMove 100000 ticks ahead the difference is -100000, below any delay; unsigned, it
  // would be huge and bring the tip at once. At a delay of 45 the tip is due from the 46th tick.
  return !s.window && int32_t(TbTickCount() - s.lastMove) > int32_t(s.delay);
}

// Answers the event's kind, which becomes a null event when the filter has dealt with an update of
// the tip window.
int16_t HelpTipEventFilter(TbEventRecord* event) {
  HelpTipState& s = CurrentHelpTipState();
  if (event->what >= 40) return event->what;
  if (event->what == kTbNullEvent) {
    if (!s.window) {
      // Called for its effect on restPoint and lastMove; the answer is not needed here.
      MouseRestedForTip();
      return event->what;
    }
    // Once a tip has been shown, the next one comes almost at once as the mouse goes from object
    // to object, until a press or key sets the delay back to 45.
    s.delay = 0;
    TbPoint mouse{};
    TbGetGlobalMouse(&mouse);
    // A tip that has lived its time is not shown again over a resting mouse: restPoint is kept, so
    // the suppression lasts until the mouse moves.
    if (TbTickCount() - s.shownAt > kHelpTipLife) {
      DisposeTipWindow();
      s.lastMove = TbTickCount() + kHelpTipSuppression;
    } else if (!TbPtInRect(mouse, &s.area)) {
      HideHelpTip(false);
    }
  } else if (EndsTip(event->what)) {
    DisposeTipWindow();
    s.lastMove = TbTickCount();
    s.delay = kHelpTipDelayAfterInput;
  } else if (event->what == kTbUpdateEvt && s.window && event->message == TbWindowToMessage(s.window)) {
    DrawHelpTip();
    // The update is done, so the caller gets nothing more to handle for this window.
    event->what = kTbNullEvent;
  }
  return event->what;
}
