/*
 * Shows a message in one of three ways: as a line through WriteMessageLine when alerts are not
 * allowed, in the current process's own message window when it has a live one, or else in a
 * program window made on first need. The process window works like a terminal, with a pen kept in
 * the process record from one message to the next. The program window shows one message at a time
 * in a framed box and keeps no pen. Both draw length-prefixed text in which a Return ends a line.
 */
#include "toolbox/dialogs/MessageArea.h"

#include <algorithm>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr int16_t kApplicationFont = 1, kDefaultSize = 0;
constexpr int16_t kOffScreenTop = -5000, kOffScreenShift = 10000;
constexpr int16_t kBoxLeft = 60, kBoxTop = 40, kBoxBottom = 180, kBoxInset = 5;
constexpr int16_t kProgramWindowWidth = 480, kProgramWindowHeight = 220;
constexpr int16_t kPlainBox = 2;
constexpr int16_t kMinimumWidth = 13, kMinimumHeight = 11;
constexpr unsigned char kReturn = '\r';
// The window is the program's, not the process's whose message made it: no process's end closes it.
constexpr int16_t kNoProcess = 0;

// Returns a reference into the current dialogs state, so assigning to it changes the shared
// window. The pointer may be stale, which is why its users check it with TbIsWindow.
TbWindowPtr& ProgramWindow() { return CurrentDialogsState().programWindow; }

// Makes the window's port current with the message font for one scope and restores the former port
// on every way out. Measuring must happen inside such a scope, since widths and font metrics come
// from the current port. The port's own font settings are not put back.
class PortScope {
 public:
  explicit PortScope(TbWindowPtr window) : fSaved(TbGetPort()) {
    TbSetPort(&window->port);
    TbTextFont(kApplicationFont);
    TbTextSize(kDefaultSize);
    TbTextFace(0);
  }
  ~PortScope() { TbSetPort(fSaved); }
  PortScope(const PortScope&) = delete;
  PortScope& operator=(const PortScope&) = delete;

 private:
  TbPort* fSaved;
};

int16_t LineHeight(const TbFontInfo& info) { return int16_t(info.ascent + info.descent + info.leading); }

// How many of the characters from `from` fit in the width: the longest prefix, possibly none.
int16_t FittingCount(const unsigned char* chars, int16_t count, int32_t width) {
  if (width <= 0) return 0;
  if (TbTextWidth(chars, 0, count) <= width) return count;
  int16_t low = 0, high = count;
  while (low < high) {
    // Rounding up makes each step progress: with low 0 and high 1, rounding down would try 0 for
    // ever.
    const int16_t middle = int16_t((low + high + 1) / 2);
    if (TbTextWidth(chars, 0, middle) <= width) low = middle;
    else high = int16_t(middle - 1);
  }
  return low;
}

const TbRect& Bounds(TbWindowPtr window) { return window->port.portRect; }

// The pen goes to the start of the next line; past the bottom the content scrolls up by a line.
void AdvanceMessageLine(taskuser& process, TbWindowPtr window, int16_t lineHeight) {
  const TbRect& r = Bounds(window);
  process.fMessagePenH = 0;
  process.fMessagePenV += lineHeight;
  if (r.top + process.fMessagePenV + lineHeight <= r.bottom) return;
  TbScrollRect(&r, 0, int16_t(-lineHeight), nullptr);
  const TbRect vacated{int16_t(r.bottom - lineHeight), r.left, r.bottom, r.right};
  TbEraseRect(&vacated);
  process.fMessagePenV -= lineHeight;
}

void WriteInWindow(taskuser& process, TbWindowPtr window, const unsigned char* text) {
  const TbRect& r = Bounds(window);
  if (r.bottom - r.top < kMinimumHeight || r.right - r.left < kMinimumWidth) return;
  PortScope port(window);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  // At least 1, so that a font without metrics still moves the pen down.
  const int16_t lineHeight = std::max<int16_t>(LineHeight(info), 1);
  const unsigned char* p = text + 1;
  const unsigned char* end = p + text[0];
  while (p < end) {
    const unsigned char* lineEnd = std::find(p, end, kReturn);
    while (p < lineEnd) {
      const int16_t rest = int16_t(lineEnd - p);
      const int16_t fit = FittingCount(p, rest, r.right - r.left - process.fMessagePenH);
      if (fit > 0) {
        // The pen marks the top of the line while text is drawn on its baseline, hence the added
        // ascent.
        TbMoveTo(int16_t(r.left + process.fMessagePenH), int16_t(r.top + process.fMessagePenV + info.ascent));
        TbDrawText(p, 0, fit);
        process.fMessagePenH += TbTextWidth(p, 0, fit);
        p += fit;
      }
      if (fit < rest) AdvanceMessageLine(process, window, lineHeight);
      // A window too narrow for one character takes none: the rest is dropped rather than looped on.
      if (fit == 0 && process.fMessagePenH == 0) p = lineEnd;
    }
    // Only a Return ends the line here; without one the pen stays after the text and the next
    // message continues there.
    if (lineEnd < end) {
      AdvanceMessageLine(process, window, lineHeight);
      p = lineEnd + 1;
    }
  }
}

TbWindowPtr MadeProgramWindow() {
  if (ProgramWindow() && TbIsWindow(ProgramWindow())) return ProgramWindow();
  TbRect client{};
  GetMainClientBounds(&client, false);
  const int16_t left = int16_t(client.left + (client.right - client.left - kProgramWindowWidth) / 2);
  // Centred across, but with a third of the free height above: a client area 800 high from 0 puts
  // the top at 193.
  const int16_t top = int16_t(client.top + (client.bottom - client.top - kProgramWindowHeight) / 3);
  const TbRect bounds{top, left, int16_t(top + kProgramWindowHeight), int16_t(left + kProgramWindowWidth)};
  // Made invisible, so that it appears only once ShowInProgramWindow has it in place.
  ProgramWindow() = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>(""), false, kPlainBox,
                                kTbInFrontOfAll, false, 0);
  if (ProgramWindow()) SetWindowProcess(ProgramWindow(), kNoProcess);
  return ProgramWindow();
}

// The box is cleared and framed with a shadow, and the text wrapped inside it.
void ShowInProgramWindow(const unsigned char* text) {
  TbWindowPtr window = MadeProgramWindow();
  if (!window) return;
  TbRect global{};
  TbGetWindowContentRect(window, &global);
  // A window parked far above the screen is brought back by the same fixed shift: a top of -9800
  // becomes 200.
  if (global.top < kOffScreenTop) TbMoveWindow(window, global.left, int16_t(global.top + kOffScreenShift), false);
  if (!TbIsWindowVisible(window)) TbShowWindow(window);
  PortScope port(window);
  const TbRect& r = Bounds(window);
  const TbRect box{int16_t(r.top + kBoxTop), int16_t(r.left + kBoxLeft), int16_t(r.top + kBoxBottom),
                   int16_t(r.right - kBoxLeft)};
  if (box.right - box.left <= 2 * kBoxInset) return;
  TbEraseRect(&box);
  TbFrameRect(&box);
  // The shadow is one line below and one to the right, just outside the frame, because a
  // rectangle's bottom and right edges lie beyond its last pixels.
  TbMoveTo(int16_t(box.left + 1), box.bottom);
  TbLineTo(box.right, box.bottom);
  TbLineTo(box.right, int16_t(box.top + 1));
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const int16_t lineHeight = std::max<int16_t>(LineHeight(info), 1);
  const int32_t width = box.right - box.left - 2 * kBoxInset;
  int32_t v = box.top + kBoxInset;
  const unsigned char* p = text + 1;
  const unsigned char* end = p + text[0];
  // Text that does not fit the height is not drawn: 130 usable units at line height 16 give 8
  // lines.
  while (p < end && v + lineHeight <= box.bottom - kBoxInset) {
    const unsigned char* lineEnd = std::find(p, end, kReturn);
    // At least one character is taken from a line that has any, so a narrow box still gets through
    // the text. An empty line takes none and leaves a blank line. Breaks fall between characters,
    // not words.
    const int16_t fit = std::max<int16_t>(FittingCount(p, int16_t(lineEnd - p), width), lineEnd > p ? 1 : 0);
    TbMoveTo(int16_t(box.left + kBoxInset), int16_t(v + info.ascent));
    TbDrawText(p, 0, fit);
    p += fit;
    // The Return is consumed with the line it ends, so a line that fills the width exactly adds no
    // blank one.
    if (p == lineEnd && lineEnd < end) ++p;
    v += lineHeight;
  }
}

}  // namespace

void ShowProcessMessage(const unsigned char* text) {
  static const unsigned char kEmpty[] = {0};
  // A null text counts as empty, which still clears the program window's box but draws nothing in
  // a process window.
  if (!text) text = kEmpty;
  if (!AlertsAllowed()) {
    WriteMessageLine(text);
    return;
  }
  taskuser* process = gCurrentTaskUser;
  if (process && process->fMessageWindow && TbIsWindow(process->fMessageWindow)) {
    WriteInWindow(*process, process->fMessageWindow, text);
    return;
  }
  ShowInProgramWindow(text);
}

// Sets the pen on a zero-based grid whose cells are the font's widest character by one line;
// positions outside are pulled to the nearest cell. At width 200 and character width 8 the last
// column is 24, so column 30 puts the pen at 192. Without a live process window nothing happens.
void MoveProcessMessagePen(int32_t column, int32_t line) {
  taskuser* process = gCurrentTaskUser;
  if (!process || !process->fMessageWindow || !TbIsWindow(process->fMessageWindow)) return;
  TbWindowPtr window = process->fMessageWindow;
  PortScope port(window);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const int32_t charWidth = std::max<int32_t>(info.widMax, 1);
  const int32_t lineHeight = std::max<int32_t>(LineHeight(info), 1);
  const TbRect& r = Bounds(window);
  const int32_t lastColumn = std::max<int32_t>((r.right - r.left) / charWidth - 1, 0);
  const int32_t lastLine = std::max<int32_t>((r.bottom - r.top) / lineHeight - 1, 0);
  process->fMessagePenH = std::clamp<int32_t>(column, 0, lastColumn) * charWidth;
  process->fMessagePenV = std::clamp<int32_t>(line, 0, lastLine) * lineHeight;
}

TbWindowPtr ProgramMessageWindow() { return ProgramWindow() && TbIsWindow(ProgramWindow()) ? ProgramWindow() : nullptr; }

void CloseMessageWindow() {
  if (ProgramWindow() && TbIsWindow(ProgramWindow())) {
    // Unregistering comes first, while the pointer still names a window. The state is cleared even
    // when the window had already gone, so the next message makes a new one.
    UnregisterWindow(ProgramWindow());
    TbDisposeWindow(ProgramWindow());
  }
  ProgramWindow() = nullptr;
}
