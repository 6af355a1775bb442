/*
 * Shows the progress of long operations and lets the user stop them. The base class keeps the
 * title, the counts and the redraw interval; its Progress stores new counts and calls Update when
 * enough time has passed. The screen class opens a small window at once or after a delay, draws
 * the title, gauge and stop button, and takes one event per update. Installed hooks can replace
 * the built-in window. A stop request is left in the shared InterruptRequested flag. The process's
 * progress record limits it to one such window and remembers its place.
 */
#include "toolbox/views/ACadran.h"

#include <algorithm>
#include <string>

#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbDialogItemDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/PStrings.h"

namespace {

struct KindTitle {
  int32_t kind;
  int16_t list;
  int16_t item;
};

// Each kind appears once, which the lookup relies on: it does not stop at a match, so a later
// duplicate would win.
constexpr KindTitle kKindTitles[] = {
    {6, 58, 1},    {7, 25, 5},    {8, 25, 6},    {22, 25, 6},   {10, 39, 7},   {12, 144, 1},  {15, 101, 9},
    {18, 138, 5},  {19, 138, 7},  {20, 171, 1},  {21, 178, 2},  {23, 175, 2},  {24, 2000, 5}, {25, 25, 20},
    {27, 25, 21},
};

constexpr int16_t kStopTitleList = 12;
constexpr int16_t kStopTitleItem = 5;
// The window's reference value is this base plus the gauge style, so style 1 gives -1699.
constexpr int32_t kReferenceBase = -1700;
constexpr int16_t kDialogProc = 5;
constexpr int16_t kFloatingProc = 720;
constexpr int16_t kTitleBaseline = 17;
// Every kind but activations and high-level events: a quit asked meanwhile waits for the program.
constexpr uint16_t kWindowEvents = 0xFEFF & ~uint16_t(kTbHighLevelEventMask);

// The codes the thermometer hooks receive.
constexpr int16_t kHookOpen = 16;
constexpr int16_t kHookValues = 18;

constexpr TbRGBColor kBlack = {0, 0, 0};
constexpr TbRGBColor kRed = {0xDD00, 0, 0};
constexpr TbRGBColor kBarColor = {0x2000, 0x4000, 0xC000};

ProcessProgress* CurrentProgress() { return gCurrentTaskUser ? &gCurrentTaskUser->fProgress : nullptr; }

// Without a progress record messages count as on; a record turns them off when its shown field is
// 0.
bool ProgressMessagesOff() {
  const ProcessProgress* p = CurrentProgress();
  return p && p->shown == 0;
}

// Outside a process there is no table entry to look at, so the answer is false.
bool AbortAsked() {
  const ProcessEntry* e = InsideProcess() ? ProcessTableEntry(CurrentProcessNumber()) : nullptr;
  return e && e->endMark;
}

bool EmptyRect(const TbRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Writes a length byte and the digits, with no final 0. The target needs room for 12 bytes, as the
// longest text is "-2147483648".
void TextOfNumber(int32_t value, unsigned char* text) {
  const std::string s = std::to_string(value);
  text[0] = uint8_t(s.size());
  std::copy(s.begin(), s.end(), text + 1);
}

// The hooks' request: its code first, the caller's values after it.
struct HookRequest {
  int16_t operation = 0;
};

}  // namespace

ACadran::ACadran(const unsigned char* text, int32_t operationKind, uint32_t options)
    : flags(options | kCadranAlwaysSet), kind(operationKind) {
  TakeTitle(text, operationKind);
}

// A null text means that the title is chosen from the operation kind.
void ACadran::TakeTitle(const unsigned char* text, int32_t operationKind) {
  if (text) CopyPString(text, title, sizeof title);
  else SetMessageByKind(operationKind);
}

// Just the low eight bits select the title, so 0x107 is looked up as 7. A kind that is not in the
// table leaves the title empty.
void ACadran::SetMessageByKind(int32_t operationKind) {
  title[0] = 0;
  const int32_t k = operationKind & 0xFF;
  for (const KindTitle& t : kKindTitles)
    if (t.kind == k) GetIndexedString(title, t.list, t.item);
}

// Stores the new counts, then redraws if the interval allows. A new total of -1 keeps the present
// one, and redrawOnly leaves both counts alone.
void ACadran::Progress(int32_t newCurrent, int32_t newTotal, bool redrawOnly) {
  bool totalChanged = false;
  if (!redrawOnly) {
    if (newTotal != -1 && newTotal != total) {
      total = newTotal;
      totalChanged = true;
    }
    current = newCurrent;
  }
  // Frequent calls are cheap because the redraw is skipped until the interval has passed. The
  // counts were stored before this test, so the next redraw shows the latest ones. Other tasks get
  // their turn before the clock is read, so time spent there counts towards the interval.
  if ((flags & kCadranEveryUpdate) == 0) {
    if (yields) YieldIfSliceOver();
    const uint32_t now = TbTickCount();
    if (TbTickDistance(now, lastTick) < interval) return;
    lastTick = now;
  }
  Update(totalChanged);
  if (yields) YieldIfSliceOver();
}

// Reuses the gauge for another operation. The deferred flag survives whatever the new options say,
// while the temporary-title flag goes unless the options contain it.
void ACadran::Restart(const unsigned char* text, int32_t operationKind, uint32_t options) {
  current = 0;
  total = 0;
  flags = options | (flags & kCadranDeferred) | kCadranAlwaysSet;
  kind = operationKind;
  TakeTitle(text, operationKind);
  savedTitle.reset();  // the new title is the gauge's own now
}

void ACadran::SetTitle(const unsigned char* text) {
  // Only the gauge's own title is kept: a temporary one replacing another is not restored.
  if (!savedTitle) {
    savedTitle = std::make_unique<std::array<unsigned char, 256>>();
    CopyPString(title, savedTitle->data(), int16_t(savedTitle->size()));
  }
  CopyPString(text, title, sizeof title);
  flags |= kCadranTemporaryTitle;
}

// Without a saved title the text stays and just the flag is cleared, so an extra call does no
// harm.
void ACadran::RestoreTitle() {
  flags &= ~uint32_t(kCadranTemporaryTitle);
  if (!savedTitle) return;
  CopyPString(savedTitle->data(), title, sizeof title);
  savedTitle.reset();
}

// Style 255 asks for the default, the bar (1). Unless it is deferred the window opens here, so the
// stop button's text must be ready before that call.
ACadran_Ecran::ACadran_Ecran(const unsigned char* text, int32_t operationKind, uint32_t options, uint8_t gaugeStyle)
    : ACadran(text, operationKind, options), style(gaugeStyle == 255 ? 1 : gaugeStyle), startTick(TbTickCount()) {
  GetIndexedString(stopTitle, kStopTitleList, kStopTitleItem);
  stopButton.kind = kTbButtonItem;
  CopyPString(stopTitle, stopButton.text, sizeof stopButton.text);
  if ((flags & kCadranDeferred) == 0) OpenWindow();
}

ACadran_Ecran::~ACadran_Ecran() { CloseWindow(); }

// Opens nothing when messages are off or when this gauge or another in the process already has a
// window. The window is marked open before the hook is asked: if the hook takes over, window stays
// null while windowOpen is true, and Update and CloseWindow depend on that combination.
void ACadran_Ecran::OpenWindow() {
  ProcessProgress* progress = CurrentProgress();
  if (ProgressMessagesOff() || windowOpen || (progress && progress->windowOpen)) return;
  windowOpen = true;
  if (progress) progress->windowOpen = 1;
  TbPort* saved = TbGetPort();
  HookRequest request;
  // At opening the hook receives kind, current and total in this order; Update passes current,
  // total and kind.
  int32_t first = kind, second = current, third = total;
  if (CallThermometerHook(&request, kHookOpen, &first, &second, &third, title)) {
    TbSetPort(saved);
    return;
  }
  TbRect bounds{90, 0, int16_t(90 + kWindowHeight), kWindowWidth};
  // A place remembered from the process's earlier window wins over the default position and over
  // the bottom-right option.
  if (progress && !EmptyRect(progress->lastWindowRect)) {
    bounds = progress->lastWindowRect;
  } else {
    TbRect main;
    GetMainClientBounds(&main, false);
    if (flags & kCadranBottomRight) TbOffsetRect(&bounds, int16_t(main.right - 330), int16_t(main.bottom - 190));
    else TbOffsetRect(&bounds, int16_t((main.right - main.left - kWindowWidth) / 2), 0);
  }
  const bool dialogForm = (flags & kCadranDialogForm) != 0;
  static const unsigned char kNoTitle[] = {0};
  // Null puts the window behind the others; dialog form ignores that option and goes in front.
  TbWindowPtr behind = !dialogForm && (flags & kCadranBehindOthers) ? nullptr : kTbInFrontOfAll;
  window = NewProcessWindow(bounds, true, dialogForm ? title : kNoTitle, false,
                            dialogForm ? kDialogProc : kFloatingProc, behind, false, int32_t(style) + kReferenceBase);
  if (window) {
    TbSetPort(&window->port);
    const TbRect& port = window->port.portRect;
    TbFontInfo font;
    TbGetFontInfo(&font);
    // The bar is a fixed 300 by 16. The number form gets a box whose height follows the font, so
    // the port must be the new window's when the font is measured.
    gaugeRect = style != 0 ? TbRect{35, 10, 51, 310}
                           : TbRect{35, 5, int16_t(59 + font.ascent + font.descent + font.leading), 315};
    stopButton.rect = TbRect{int16_t(port.bottom - 40), int16_t(port.left + 115), int16_t(port.bottom - 20),
                             int16_t(port.right - 115)};
  }
  TbSetPort(saved);
}

// Does nothing unless this gauge opened a window, so it can be called twice. It also covers the
// hook case, where windowOpen is true but window is null.
void ACadran_Ecran::CloseWindow() {
  if (!windowOpen) return;
  if (ProcessProgress* progress = CurrentProgress(); progress && progress->windowOpen) {
    CloseThermometerWindow(&window);  // keeps the place for the process's next window
  } else if (window) {
    TbDisposeWindow(window);
    window = nullptr;
  }
  windowOpen = false;
}

void ACadran_Ecran::Update(bool totalChanged) {
  (void)totalChanged;
  // A deferred gauge opens after more than kDeferredTicks since its construction, so short
  // operations show no window. Restart does not reset that start.
  if (!windowOpen && (flags & kCadranDeferred) && !ProgressMessagesOff() &&
      TbTickDistance(TbTickCount(), startTick) > kDeferredTicks)
    OpenWindow();
  if (windowOpen) {
    HookRequest request;
    int32_t first = current, second = total, third = kind;
    // The hook is asked on every update, and the built-in window is drawn when it declines.
    if (!CallThermometerHook(&request, kHookValues, &first, &second, &third, title) && window) {
      TbPort* saved = TbGetPort();
      TbSetPort(&window->port);
      if (!TbIsWindowVisible(window)) TbShowWindow(window);
      // Keeps the window's reference value in step with the style, should either have changed
      // since opening.
      if (TbGetWRefCon(window) != int32_t(style) + kReferenceBase) TbSetWRefCon(window, int32_t(style) + kReferenceBase);
      Draw();
      TbEventRecord event;
      // At most one event is taken per update, so the stop button responds as often as Update
      // runs.
      if (TbGetNextEvent(kWindowEvents, &event)) HandleEvent(event);
      TbSetPort(saved);
    }
  } else if (yields) {
    YieldIfSliceOver();
  }
  // A process marked for ending raises the same flag as the stop button, whether or not a window
  // is open.
  if (AbortAsked()) InterruptRequested = 1;
}

// Repaints everything from an erased window, so it can be called at any time without regard to
// what was there. It needs a window; its callers check or imply one. The former port is put back
// at the end.
void ACadran_Ecran::Draw() {
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  const TbRect all = window->port.portRect;
  TbEraseRect(&all);
  // A temporary title is drawn in red to set it apart from the gauge's own.
  TbRGBForeColor((flags & kCadranTemporaryTitle) ? &kRed : &kBlack);
  TbMoveTo(int16_t((kWindowWidth - TbStringWidth(title)) / 2), kTitleBaseline);
  TbDrawString(title);
  TbRGBForeColor(&kBlack);
  // The button state is read at each drawing, so a change in whether stopping is allowed shows at
  // the next one.
  stopButton.enabled = StopEnabled() ? 1 : 0;
  stopButton.hilite = StopEnabled() ? 0 : kTbInactiveHilite;
  TbDrawDialogItem(stopButton, false, false);
  TbRGBForeColor(&kBlack);
  DrawGauge();
  TbSetPort(saved);
}

void ACadran_Ecran::DrawGauge() {
  if (style != 0) {
    TbEraseRect(&gaugeRect);
    TbFrameRect(&gaugeRect);
    TbRect inside = gaugeRect;
    TbInsetRect(&inside, 1, 1);
    const int64_t width = inside.right - inside.left;
    // The product is formed in 64 bits because a large count times the width would overflow 32.
    // The inside is 298 wide, so 50 of 200 gives 50 * 298 / 200 = 74. A total of 0 draws an empty
    // bar, and counts outside 0 to total are held at its ends.
    const int64_t part = total > 0 ? std::clamp<int64_t>(int64_t(current) * width / total, 0, width) : 0;
    inside.right = int16_t(inside.left + part);
    TbRGBForeColor(&kBarColor);
    if (part > 0) TbPaintRect(&inside);
    TbRGBForeColor(&kBlack);
    return;
  }
  // Style 0 shows the current count as a number, centred in the box; the total does not appear.
  TbRect box = gaugeRect;
  box.bottom = int16_t(box.bottom - 5);
  TbEraseRect(&box);
  TbStr255 number;
  TextOfNumber(current, number);
  TbFontInfo font;
  TbGetFontInfo(&font);
  TbMoveTo(int16_t(box.left + (box.right - box.left - TbStringWidth(number)) / 2),
           int16_t(box.top + (box.bottom - box.top - font.ascent - font.descent) / 2 + font.ascent));
  TbDrawString(number);
}

void ACadran_Ecran::HandleEvent(const TbEventRecord& event) {
  if (event.what == kTbUpdateEvt) {
    if (TbWindowFromMessage(event.message) != window) return;
    // The drawing has to stand between these two calls, which mark the area as repainted;
    // otherwise the same update event would keep coming.
    TbBeginUpdate(window);
    Draw();
    TbEndUpdate(window);
    return;
  }
  if (event.what != kTbMouseDown) return;  // the built-in window has no keyboard stop
  TbWindowPtr hit = nullptr;
  const int16_t part = TbFindWindow(event.where, &hit);
  if (hit != window) return;
  if (part == kTbInContent) {
    // The event gives screen coordinates and the button's rectangle is in window coordinates. The
    // conversion uses the current port, which Update has set to this window.
    TbPoint local = event.where;
    TbGlobalToLocal(&local);
    if (StopEnabled() && TbPtInRect(local, &stopButton.rect)) TrackStopButton();
    FlushProcessInput();
  } else if (part == kTbInDrag) {
    TbRect limits;
    GetMainClientBounds(&limits, true);
    TbDragWindow(window, event.where, &limits);
  }
}

// The button shows pressed while the mouse is on it; a release on it raises the interrupt flag. The
// first pass runs even when the button is up already: a click released before its press was taken
// still counts where it was released.
void ACadran_Ecran::TrackStopButton() {
  bool inside = false;
  bool first = true;
  for (;;) {
    TbPoint mouse;
    TbGetMouse(&mouse);
    const bool now = TbPtInRect(mouse, &stopButton.rect);
    // Redraws when the mouse crosses the button's edge, and on the first pass, but not on each
    // turn of the loop.
    if (now != inside || first) {
      inside = now;
      TbRect face = stopButton.rect;
      TbInsetRect(&face, 2, 2);
      // Drawing first brings the button back to its normal look, so the inversion starts from a
      // known state and does not undo an earlier one.
      Draw();
      if (inside) TbInvertRect(&face);
    }
    first = false;
    if (!TbStillDown()) break;
    // Waits a tick between looks at the mouse so that the loop does not occupy the processor while
    // the button is held.
    HostWaitOneTick();
  }
  // Removes the pressed look before the result is acted on.
  Draw();
  if (inside) InterruptRequested = 1;
}

// There is no window while a deferred gauge waits or when a hook shows its own, and then nothing
// needs marking. Otherwise the content is marked for a later update event and not drawn here.
void ACadran_Ecran::Invalidate() {
  if (window) TbInvalWindowRect(window, &window->port.portRect);
}

// The base class changes the title and counts first, so the redraw that follows the marking shows
// the new state. The window itself stays open. SetTitle and RestoreTitle below work in the same
// order.
void ACadran_Ecran::Restart(const unsigned char* text, int32_t operationKind, uint32_t options) {
  ACadran::Restart(text, operationKind, options);
  Invalidate();
}

void ACadran_Ecran::SetTitle(const unsigned char* text) {
  ACadran::SetTitle(text);
  Invalidate();
}

void ACadran_Ecran::RestoreTitle() {
  ACadran::RestoreTitle();
  Invalidate();
}
