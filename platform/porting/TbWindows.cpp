/*
 * Keeps one front-to-back list of window records and derives from it the stacking, update regions
 * and activation of the native windows. An operation that changes what is visible takes a snapshot
 * with TakeVisibility, alters the list or a record, and hands the snapshot to Settle, which works
 * out the difference and frees it. A window's place lives in its port's portRect and portBounds,
 * from which frame, boxes and regions are computed. The event calls near the end read what Settle
 * left: queued activation notes and update regions that are not empty.
 */
#include "platform/porting/TbWindows.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostGdi.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbTraps.h"

namespace {

TbWindowListState& Windows() { return CurrentPortingState().windows; }

// Frame geometry of the definition procedures.
bool IsFloatingProc(int16_t proc) { return proc / 16 == 45 || proc / 16 == 124; }

// The height includes the line under the caption. Variants 1 to 3 of the first sixteen procedures
// have no title bar, and a number outside the known ranges counts as having none, so its frame is
// the border alone.
int16_t TitleHeight(int16_t proc) {
  if (IsFloatingProc(proc)) return 11;
  if (proc >= 16 && proc < 32) return 19;
  if (proc >= 0 && proc < 16) {
    int variant = proc & 15;
    if (variant == 1 || variant == 2 || variant == 3) return 0;
    return 19;
  }
  return 0;
}

int16_t BorderWidth(int16_t proc) { return proc == 1 || proc == 3 ? 8 : 1; }

bool HasGrowBox(int16_t proc) { return proc == 0 || proc == 8; }

bool HasZoomBox(int16_t proc) { return proc == 8 || proc == 12; }

// How far beyond a sizable window's right and bottom edges a press still takes the border: a
// one-pixel line alone is too thin to find with the mouse.
constexpr int16_t kSizingBand = 4;
// GrowBox cuts its square with the same 15, and TbGrowWindow uses this to decide which directions
// a press sizes. The two have to agree, or a press inside the box would size one direction only.
constexpr int16_t kGrowBoxSide = 15;
// The standard state keeps these margins inside the frame's area, as the frame's own zoom does.
constexpr int16_t kZoomMarginTop = 3, kZoomMarginRight = 4, kZoomMarginBottom = 5;

// portBounds holds the negated global origin, so global is local minus portBounds. A window placed
// at left 20 has portBounds.left -20, and a portRect from 0 to 300 becomes 20 to 320.
TbRect ContentRect(const TbWindowRecord* w) {
  TbRect r = w->port.portRect;
  TbOffsetRect(&r, int16_t(-w->port.portBounds.left), int16_t(-w->port.portBounds.top));
  return r;
}

// The title bar lies above the content and inside the top border. With procedure 0 (border 1,
// title 19) content starting at top 40 gives a structure that starts at 20.
TbRect StructureRect(const TbWindowRecord* w) {
  TbRect r = ContentRect(w);
  int16_t b = BorderWidth(w->procID);
  r.left = int16_t(r.left - b);
  r.right = int16_t(r.right + b);
  r.bottom = int16_t(r.bottom + b);
  r.top = int16_t(r.top - b - TitleHeight(w->procID));
  return r;
}

// Empty when the window has no title bar or no close box, so hit tests and painting need no check
// of their own. A 19-pixel title gives an 11-pixel box 5 below the structure's top and 8 in from
// its left; an 11-pixel title gives a 9-pixel box 2 in from both.
TbRect GoAwayBox(const TbWindowRecord* w) {
  TbRect s = StructureRect(w);
  int16_t t = TitleHeight(w->procID);
  if (t == 0 || !w->goAwayFlag) return TbRect{0, 0, 0, 0};
  int16_t size = t > 11 ? 11 : 9;
  int16_t top = int16_t(s.top + (t - size) / 2 + 1);
  int16_t left = int16_t(s.left + (t > 11 ? 8 : 2));
  return TbRect{top, left, int16_t(top + size), int16_t(left + size)};
}

// At the right of the title bar, as the close box is at its left.
TbRect ZoomBox(const TbWindowRecord* w) {
  TbRect s = StructureRect(w);
  int16_t t = TitleHeight(w->procID);
  if (t == 0 || !HasZoomBox(w->procID)) return TbRect{0, 0, 0, 0};
  int16_t size = t > 11 ? 11 : 9;
  int16_t top = int16_t(s.top + (t - size) / 2 + 1);
  int16_t right = int16_t(s.right - (t > 11 ? 8 : 2));
  return TbRect{top, int16_t(right - size), int16_t(top + size), right};
}

// The right and bottom border of a sizable window with the band beyond them, below the title bar.
bool InSizingBand(const TbWindowRecord* w, TbPoint p) {
  if (!HasGrowBox(w->procID)) return false;
  const TbRect s = StructureRect(w);
  // The right band starts below the title bar, so the bar's right end still drags the window. With
  // a border of 1 the band takes 5 pixels: the border itself and kSizingBand beyond it.
  const int16_t b = BorderWidth(w->procID), top = int16_t(s.top + b + TitleHeight(w->procID));
  const bool right = p.h >= s.right - b && p.h < s.right + kSizingBand && p.v >= top && p.v < s.bottom + kSizingBand;
  const bool bottom = p.v >= s.bottom - b && p.v < s.bottom + kSizingBand && p.h >= s.left && p.h < s.right + kSizingBand;
  return right || bottom;
}

// The box lies inside the content, so TbFindWindow has to test it before the content region.
TbRect GrowBox(const TbWindowRecord* w) {
  if (!HasGrowBox(w->procID)) return TbRect{0, 0, 0, 0};
  TbRect c = ContentRect(w);
  return TbRect{int16_t(c.bottom - 15), int16_t(c.right - 15), c.bottom, c.right};
}

void Unlink(TbWindowPtr w) {
  // Walking the links themselves rather than the records lets the head of the list be removed like
  // any other entry. A window that is not in the list changes nothing.
  for (TbWindowPtr* p = &Windows().list; *p; p = &(*p)->nextWindow) {
    if (*p == w) {
      *p = w->nextWindow;
      w->nextWindow = nullptr;
      return;
    }
  }
}

// The head of the list is the frontmost window. The window must have been unlinked first, or it
// would stand in the list twice and could close it into a loop.
void InsertBehind(TbWindowPtr w, TbWindowPtr behind) {
  if (behind == kTbInFrontOfAll || !Windows().list) {
    w->nextWindow = Windows().list;
    Windows().list = w;
    return;
  }
  TbWindowPtr last = Windows().list;
  for (TbWindowPtr p = Windows().list; p; p = p->nextWindow) {
    if (p == behind) {
      w->nextWindow = p->nextWindow;
      p->nextWindow = w;
      return;
    }
    last = p;
  }
  w->nextWindow = nullptr;  // null, or a window not in the list: at the back
  last->nextWindow = w;
}

// What of each window's content the windows in front of it leave visible (global).
struct Visibility {
  TbWindowPtr window;
  TbRegion* visible;
};

// Goes from front to back and gathers the structures of the visible windows in one region; a
// content keeps what that region does not cover. If the front window covers 0 to 100 across and
// the next one's content runs from 50 to 150, 100 to 150 stays visible. The regions in the result
// are the caller's to free, through Settle or FreeVisibility.
std::vector<Visibility> TakeVisibility() {
  std::vector<Visibility> result;
  TbRegion* covered = TbNewRgn();
  for (TbWindowPtr w = Windows().list; w; w = w->nextWindow) {
    TbRegion* v = TbNewRgn();
    if (w->visible) {
      TbDiffRgn(w->contRgn, covered, v);
      TbUnionRgn(covered, w->strucRgn, covered);
    }
    // A hidden window gets an entry too, with an empty region, so that showing it later makes its
    // whole visible content count as gained.
    result.push_back(Visibility{w, v});
  }
  TbDisposeRgn(covered);
  return result;
}

void FreeVisibility(std::vector<Visibility>& v) {
  for (Visibility& e : v) TbDisposeRgn(e.visible);
  v.clear();
}

// The frame around the content, in the native window's own pixels: the border in the frame colour,
// the title bar in the caption colour of an active or an inactive window with the title centred in
// it, and the close box. Without it the frame would show as a blank band over what lies behind.
void PaintFrame(TbWindowPtr w) {
  const int16_t border = BorderWidth(w->procID), title = TitleHeight(w->procID);
  if (!w->nativeWindow || (border == 0 && title == 0)) return;
  HDC dc = GetDC(w->nativeWindow);
  if (!dc) return;
  // Global rectangles are shifted by the structure's corner, because the device context counts
  // from the native window's own top left.
  const TbRect s = StructureRect(w);
  const RECT all{0, 0, s.right - s.left, s.bottom - s.top};
  const auto fill = [dc](const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  const auto frame = [dc](const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
  };
  const COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
  if (border > 1) {
    // A dialog's wide border: the face between the outer line and a line around the content.
    fill(RECT{1, 1, all.right - 1, all.bottom - 1}, GetSysColor(COLOR_BTNFACE));
    // With a border of 8 this line runs 7 pixels in, directly outside the content.
    frame(RECT{border - 1, border - 1 + title, all.right - border + 1, all.bottom - border + 1}, line);
  }
  frame(all, line);
  if (title > 0) {
    const bool active = w->hilited != 0;
    // The last row of the title height is kept for the line under the caption. With border 1 and
    // title 19 the caption fills rows 1 to 18, the line is row 19 and the content begins at row
    // 20.
    const RECT bar{border, border, all.right - border, border + title - 1};
    fill(bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    fill(RECT{border, bar.bottom, all.right - border, bar.bottom + 1}, line);
    HGDIOBJ savedFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT text = bar;
    // The title is length-prefixed and not zero-terminated, so its first byte gives the length and
    // the text starts one byte on.
    DrawTextA(dc, reinterpret_cast<const char*>(w->title + 1), w->title[0], &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font goes back before the device context is released, so the context leaves as it came.
    SelectObject(dc, savedFont);
    const TbRect box = GoAwayBox(w);
    if (box.right > box.left) {
      const RECT closeBox{box.left - s.left, box.top - s.top, box.right - s.left, box.bottom - s.top};
      fill(closeBox, GetSysColor(COLOR_BTNFACE));
      frame(closeBox, line);
    }
    const TbRect zoom = ZoomBox(w);
    if (zoom.right > zoom.left) {
      // A small box in the corner of the large one: the window's two sizes.
      const RECT zoomBox{zoom.left - s.left, zoom.top - s.top, zoom.right - s.left, zoom.bottom - s.top};
      fill(zoomBox, GetSysColor(COLOR_BTNFACE));
      frame(zoomBox, line);
      frame(RECT{zoomBox.left, zoomBox.top, zoomBox.left + (zoomBox.right - zoomBox.left) / 2 + 1,
                 zoomBox.top + (zoomBox.bottom - zoomBox.top) / 2 + 1},
            line);
    }
  }
  ReleaseDC(w->nativeWindow, dc);
  // Drawing straight into the native window goes past the display layer, so it is told that the
  // screen has changed.
  DisplayNoteScreenChange();
}

// What a window gained by growing is erased in the window colour at once, as the frame is drawn: the
// owner draws there only at its update, and the screen would show the new pixels unset until then.
void EraseGainedContent(TbWindowPtr w, const TbRect& oldContent) {
  if (!w->nativeWindow) return;
  HDC dc = GetDC(w->nativeWindow);
  if (!dc) return;
  // The record must already have its new size here; of the old rectangle only width and height
  // count. Growing from 100 by 50 to 120 by 60 fills a right strip 20 wide and 60 high, then a
  // bottom strip 120 wide and 10 high, which overlap harmlessly in the corner.
  const TbRect s = StructureRect(w), c = ContentRect(w);
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  const int left = c.left - s.left, top = c.top - s.top;
  const int oldWidth = oldContent.right - oldContent.left, oldHeight = oldContent.bottom - oldContent.top;
  const int width = c.right - c.left, height = c.bottom - c.top;
  if (width > oldWidth) {
    const RECT strip{left + oldWidth, top, left + width, top + height};
    FillRect(dc, &strip, brush);
  }
  if (height > oldHeight) {
    const RECT strip{left, top + oldHeight, left + width, top + height};
    FillRect(dc, &strip, brush);
  }
  DeleteObject(brush);
  ReleaseDC(w->nativeWindow, dc);
  DisplayNoteScreenChange();
}

// Has to follow each change of portRect or portBounds and come before Settle, since TakeVisibility
// reads the two regions and not the port. While MakeWindow is still building a window there is no
// native one yet, and only the regions are set.
void RefreshGeometry(TbWindowPtr w) {
  TbRect c = ContentRect(w), s = StructureRect(w);
  TbRectRgn(w->contRgn, &c);
  TbRectRgn(w->strucRgn, &s);
  if (w->nativeWindow) DisplayMoveWindowTo(w->nativeWindow, TbToDisplay(s));
  PaintFrame(w);
}

// Notes carry the window's reference and not its pointer, so a note can outlive its window and
// still be recognised as stale. If B comes to the front and C replaces it before B's activation
// was taken, B's two notes vanish and only C's activation stays behind the earlier ones.
void NoteActivation(TbWindowPtr w, bool activate) {
  uint32_t ref = w->windowRef;
  if (!activate) {
    for (auto it = Windows().activateNotes.begin(); it != Windows().activateNotes.end(); ++it) {
      if (it->windowRef == ref && it->activate) {  // never seen active: the pair cancels out
        Windows().activateNotes.erase(it);
        // Erasing invalidates the iterator, so the loop has to end here.
        return;
      }
    }
  }
  Windows().activateNotes.push_back(TbActivateNote{ref, activate});
}

// The screen stacks the native windows as the list runs and shows the visible ones.
void StackOnScreen() {
  std::vector<HWND> order;
  for (TbWindowPtr w = Windows().list; w; w = w->nextWindow) {
    if (!w->nativeWindow) continue;
    // Hidden windows are stacked too, so their place is right when they are shown.
    order.push_back(w->nativeWindow);
    DisplayShowWindow(w->nativeWindow, w->visible != 0);
  }
  DisplayStackWindows(order.data(), int(order.size()));
}

// After every change of the list: the screen follows, newly visible parts need drawing, the front
// window holds the activation, and each port's visible region follows.
void Settle(std::vector<Visibility>& before) {
  // The order matters: the screen is restacked first, then the new visibility is compared with the
  // old, and the activation moves last. The snapshot passed in is used up and must not be read
  // afterwards.
  StackOnScreen();
  std::vector<Visibility> after = TakeVisibility();
  for (Visibility& a : after) {
    TbRegion* gained = TbNewRgn();
    TbCopyRgn(a.visible, gained);
    // Gained is what is visible now and was not before. A window that has no entry in the old
    // snapshot, as a new one has not, gains all of its visible content.
    for (Visibility& b : before)
      if (b.window == a.window) TbDiffRgn(gained, b.visible, gained);
    TbUnionRgn(a.window->updateRgn, gained, a.window->updateRgn);
    TbDisposeRgn(gained);
    // Between TbBeginUpdate and TbEndUpdate visRgn is narrowed to the part being updated, and a
    // change of the list must not widen it in the middle of drawing.
    if (!a.window->savedVisRgn) {
      TbCopyRgn(a.visible, a.window->port.visRgn);
      // visRgn is in the port's own coordinates while the snapshot is global, hence the shift:
      // with portBounds.left at -20, global 30 becomes local 10.
      TbOffsetRgn(a.window->port.visRgn, a.window->port.portBounds.left, a.window->port.portBounds.top);
    }
  }
  FreeVisibility(after);
  FreeVisibility(before);

  TbWindowPtr front = TbOwnFrontWindow();
  // Moves behind the front window end here, without any activation notes.
  if (front == Windows().active) return;
  if (Windows().active && TbIsWindow(Windows().active)) {
    Windows().active->hilited = 0;
    // The deactivation is queued before the activation below, so the owner hears of the old window
    // first.
    NoteActivation(Windows().active, false);
    PaintFrame(Windows().active);
  }
  Windows().active = front;
  if (front) {
    front->hilited = 1;
    NoteActivation(front, true);
    PaintFrame(front);
  }
}

TbWindowPtr MakeWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                       int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon, bool color) {
  if (!bounds) return nullptr;
  // A caller's storage must be large enough and aligned for a TbWindowRecord. layerAllocated
  // remembers whose memory it is, and TbDisposeWindow deletes only records made here.
  TbWindowPtr w = storage ? new (storage) TbWindowRecord{} : new (std::nothrow) TbWindowRecord{};
  if (!w) return nullptr;
  w->layerAllocated = storage ? 0 : 1;
  w->port.portVersion = color ? int16_t(0xC000) : 0;
  w->port.portRect = TbRect{0, 0, int16_t(bounds->bottom - bounds->top), int16_t(bounds->right - bounds->left)};
  // Only the left and top of portBounds are used as the window's offset; right and bottom stay
  // zero.
  w->port.portBounds = TbRect{int16_t(-bounds->top), int16_t(-bounds->left), 0, 0};
  w->port.visRgn = TbNewRgn();
  w->port.clipRgn = TbNewRgn();
  // The widest rectangle that 16-bit coordinates can hold, so the clip region restricts nothing
  // until the owner sets one.
  TbSetRectRgn(w->port.clipRgn, -32768, -32768, 32767, 32767);
  w->windowKind = kTbUserKind;
  w->isColor = color ? 1 : 0;
  w->procID = procID;
  w->goAwayFlag = goAwayFlag ? 1 : 0;
  w->strucRgn = TbNewRgn();
  w->contRgn = TbNewRgn();
  w->updateRgn = TbNewRgn();
  // There is no native window yet, so this stores the title without painting; the frame is painted
  // once the window has been created.
  TbSetWTitle(w, title);
  w->refCon = refCon;
  w->windowRef = Windows().nextWindowRef++;
  // Reference 0 means no window in TbWindowToMessage and TbWindowFromMessage, so the counter skips
  // it when it wraps round.
  if (Windows().nextWindowRef == 0) Windows().nextWindowRef = 1;
  // Two 16-bit options share one word: option 31 at 5 and option 32 at 2 give 0x20005.
  w->layerFlags = (TbGetLayerOption(31) & 0xFFFF) | (TbGetLayerOption(32) << 16);
  RefreshGeometry(w);
  w->nativeWindow = DisplayCreateWindow(nullptr, TbToDisplay(StructureRect(w)));
  PaintFrame(w);
  // Taken before the window enters the list, so Settle sees the window as new and marks all of its
  // visible content for update.
  std::vector<Visibility> before = TakeVisibility();
  InsertBehind(w, behind);
  w->visible = visible ? 1 : 0;
  Settle(before);
  return w;
}

}  // namespace

TbWindowPtr TbOwnNewWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                           int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon) {
  return MakeWindow(storage, bounds, title, visible, procID, behind, goAwayFlag, refCon, false);
}

TbWindowPtr TbOwnNewCWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                            int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon) {
  return MakeWindow(storage, bounds, title, visible, procID, behind, goAwayFlag, refCon, true);
}

void TbOwnShowWindow(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  // Cleared before the check below, so that a window already visible loses the mark as well.
  window->minimized = 0;
  if (window->visible) return;
  std::vector<Visibility> before = TakeVisibility();
  window->visible = 1;
  Settle(before);
}

void TbOwnHideWindow(TbWindowPtr window) {
  if (!TbIsWindow(window) || !window->visible) return;
  std::vector<Visibility> before = TakeVisibility();
  window->visible = 0;
  // Settle then finds another front window, if this one was active, and hands the activation on.
  window->hilited = 0;
  Settle(before);
}

// Activation is not set here; it follows from the list, as Settle takes the first visible window
// that is no menu.
void TbOwnSelectWindow(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  std::vector<Visibility> before = TakeVisibility();
  Unlink(window);
  InsertBehind(window, kTbInFrontOfAll);
  Settle(before);
}

void TbOwnCloseWindow(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  std::vector<Visibility> before = TakeVisibility();
  Unlink(window);
  // Notes for this window go at once, so the owner gets no activation event for a window that has
  // closed.
  for (auto it = Windows().activateNotes.begin(); it != Windows().activateNotes.end();)
    it = it->windowRef == window->windowRef ? Windows().activateNotes.erase(it) : it + 1;
  for (Visibility& b : before) {
    if (b.window == window) TbSetEmptyRgn(b.visible);
  }
  // With active cleared, Settle neither repaints nor deactivates the closing window and goes
  // straight to the next front one.
  if (Windows().active == window) Windows().active = nullptr;
  Settle(before);
  TbReleasePortDrawing(&window->port);
  DisplayDestroyWindow(window->nativeWindow);
  window->nativeWindow = nullptr;
  // The regions are released only after Settle, and the pointers are cleared because the record
  // itself lives on: it belongs to the caller or is deleted later by TbDisposeWindow.
  TbDisposeRgn(window->strucRgn);
  TbDisposeRgn(window->contRgn);
  TbDisposeRgn(window->updateRgn);
  TbDisposeRgn(window->port.visRgn);
  TbDisposeRgn(window->port.clipRgn);
  TbDisposeRgn(window->savedVisRgn);
  window->strucRgn = window->contRgn = window->updateRgn = nullptr;
  window->port.visRgn = window->port.clipRgn = window->savedVisRgn = nullptr;
  // The current port must not stay on a closed window, so drawing moves to the front window's
  // port, or to none if no window is left.
  if (TbGetPort() == &window->port) {
    TbWindowPtr front = TbOwnFrontWindow();
    TbSetPort(front ? &front->port : nullptr);
  }
}

// A pop-up menu's window lies over the others without being the front window: it never takes
// the activation from the window the menu came from.
TbWindowPtr TbOwnFrontWindow() {
  for (TbWindowPtr w = Windows().list; w; w = w->nextWindow)
    if (w->visible && w->windowKind != kTbMenuWindowKind) return w;
  return nullptr;
}

// The call goes to the procedure that TbTrapAs yields for the trap number and not directly to
// TbOwnNewWindow. The wrappers below work alike, so code that needs the layer's own behaviour has
// to call the TbOwn form.
TbWindowPtr TbNewWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                        int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon) {
  return TbTrapAs<TbNewWindowProc>(kTrapNewWindow)(storage, bounds, title, visible, procID, behind,
                                                  goAwayFlag, refCon);
}

TbWindowPtr TbNewCWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                         int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon) {
  return TbTrapAs<TbNewWindowProc>(kTrapNewCWindow)(storage, bounds, title, visible, procID, behind,
                                                   goAwayFlag, refCon);
}

void TbShowWindow(TbWindowPtr window) { TbTrapAs<TbWindowProc>(kTrapShowWindow)(window); }
void TbHideWindow(TbWindowPtr window) { TbTrapAs<TbWindowProc>(kTrapHideWindow)(window); }
void TbSelectWindow(TbWindowPtr window) { TbTrapAs<TbWindowProc>(kTrapSelectWindow)(window); }
void TbCloseWindow(TbWindowPtr window) { TbTrapAs<TbWindowProc>(kTrapCloseWindow)(window); }
TbWindowPtr TbFrontWindow() { return TbTrapAs<TbFrontWindowProc>(kTrapFrontWindow)(); }

void TbDisposeWindow(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  if (TbIsDialog(window)) {  // a dialog's record holds its items too
    TbDisposeDialog(window);
    return;
  }
  // Read before the close, because the procedure behind the trap may change the record.
  bool layerRecord = window->layerAllocated;
  TbCloseWindow(window);
  // The record is deleted only if it has really left the list. A trap procedure that did not close
  // the window would otherwise leave a freed record linked in.
  if (layerRecord && !TbIsWindow(window)) delete window;
}

void TbSendBehind(TbWindowPtr window, TbWindowPtr behind) {
  // A window cannot go behind itself: once unlinked it would not be found as its own neighbour and
  // would end up at the back.
  if (!TbIsWindow(window) || window == behind) return;
  std::vector<Visibility> before = TakeVisibility();
  Unlink(window);
  // InsertBehind would take the front marker as a wish for the front, so it is turned into null,
  // which means the back.
  InsertBehind(window, behind == kTbInFrontOfAll ? nullptr : behind);
  Settle(before);
}

void TbBringToFront(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  std::vector<Visibility> before = TakeVisibility();
  Unlink(window);
  InsertBehind(window, kTbInFrontOfAll);
  Settle(before);
}

// Changes only the look of the frame. The active window and the activation notes stay as they are.
void TbHiliteWindow(TbWindowPtr window, bool hilite) {
  if (!TbIsWindow(window) || (window->hilited != 0) == hilite) return;
  window->hilited = hilite ? 1 : 0;
  PaintFrame(window);
}

// The position is the content's top left in global coordinates, not the frame's. Moving from left
// 20 to 50 gives dh 30 and takes portBounds.left from -20 to -50.
void TbMoveWindow(TbWindowPtr window, int16_t h, int16_t v, bool front) {
  if (!TbIsWindow(window)) return;
  std::vector<Visibility> before = TakeVisibility();
  TbRect c = ContentRect(window);
  int16_t dh = int16_t(h - c.left), dv = int16_t(v - c.top);
  window->port.portBounds.left = int16_t(window->port.portBounds.left - dh);
  window->port.portBounds.top = int16_t(window->port.portBounds.top - dv);
  // The update region is global, so what still waits to be drawn has to travel with the window.
  TbOffsetRgn(window->updateRgn, dh, dv);
  RefreshGeometry(window);
  for (Visibility& b : before)
    if (b.window == window) TbSetEmptyRgn(b.visible);  // moved content is drawn again
  Settle(before);
  if (front) TbSelectWindow(window);
}

// Sizes the content, with its top left held in place. A width or height of zero or less is
// ignored. Windows behind that a smaller size uncovers get their update whatever the last argument
// says.
void TbSizeWindow(TbWindowPtr window, int16_t width, int16_t height, bool update) {
  if (!TbIsWindow(window) || width <= 0 || height <= 0) return;
  std::vector<Visibility> before = TakeVisibility();
  const TbRect old = ContentRect(window);
  window->port.portRect.right = int16_t(window->port.portRect.left + width);
  window->port.portRect.bottom = int16_t(window->port.portRect.top + height);
  RefreshGeometry(window);
  EraseGainedContent(window, old);
  if (!update) {
    for (Visibility& b : before)
      if (b.window == window) TbSectRgn(window->contRgn, window->contRgn, b.visible);
  }
  Settle(before);
}

int16_t TbFindWindow(TbPoint point, TbWindowPtr* window) {
  if (window) *window = nullptr;
  TbRect screen = TbFromDisplay(DisplayGetScreenBounds());
  // The menu band is tested before the windows, so a window reaching under it cannot take the
  // press.
  if (point.v >= screen.top && point.v < screen.top + DisplayMenuBarHeight() && TbPtInRect(point, &screen))
    return kTbInMenuBar;
  for (TbWindowPtr w = Windows().list; w; w = w->nextWindow) {
    if (!w->visible) continue;
    const bool inside = TbPtInRgn(point, w->strucRgn);
    // The sizing band reaches outside the structure region, so a press there would otherwise fall
    // through to the window behind.
    if (!inside && !InSizingBand(w, point)) continue;
    if (window) *window = w;
    // The boxes lie within the title bar and the grow box within the content, so the small parts
    // are tested before the large ones. What is left of the structure, title bar and plain border,
    // drags the window.
    TbRect box = GoAwayBox(w);
    if (TbPtInRect(point, &box)) return kTbInGoAway;
    box = ZoomBox(w);
    if (TbPtInRect(point, &box)) return w->zoomed ? kTbInZoomIn : kTbInZoomOut;
    box = GrowBox(w);
    if (TbPtInRect(point, &box) || InSizingBand(w, point)) return kTbInGrow;
    if (TbPtInRgn(point, w->contRgn)) return kTbInContent;
    return kTbInDrag;
  }
  return kTbInDesk;
}

namespace {

TbPoint MouseNow() { return TbFromDisplay(DisplayGetMouse()); }

// Calls `step` with each new place of the mouse while the button stays down and the window lives,
// and once more with the place of the release; answers false when the window went meanwhile. The
// headless screen has no device to follow: all its input is queued before the track starts, so the
// track ends where that input left the mouse.
template <class Step>
bool FollowMouse(TbWindowPtr window, Step step) {
  TbPoint last = MouseNow();
  // The step runs at least once, even if the button is already up, so a caller's result is always
  // set from a real mouse place.
  step(last);
  if (DisplayScreenKind() != DisplayKind::kSdl) return TbIsWindow(window);
  while (TbStillDown()) {
    // The window is looked up again on each round before the step uses it, as it may have been
    // closed since the last one.
    if (!TbIsWindow(window)) return false;
    const TbPoint now = MouseNow();
    if (now.h != last.h || now.v != last.v) {
      step(now);
      last = now;
    }
    HostWaitOneTick();
  }
  if (!TbIsWindow(window)) return false;
  const TbPoint end = MouseNow();
  // The mouse may have moved between the last look and the release, and the track has to end at
  // the release.
  if (end.h != last.h || end.v != last.v) step(end);
  return true;
}

// A window's title bar never goes under the menu band, where no press could reach it again.
int16_t LowestStructureTop() {
  const TbRect screen = TbFromDisplay(DisplayGetScreenBounds());
  return int16_t(screen.top + DisplayMenuBarHeight());
}

}  // namespace

void TbDragWindow(TbWindowPtr window, TbPoint start, const TbRect* limits) {
  if (!TbIsWindow(window)) return;
  const TbRect c = ContentRect(window), s = StructureRect(window);
  // The limit is turned from the frame's top into the content's top. If the menu band ends at 20
  // and the frame takes 20 above the content, the content goes no higher than 40.
  const int16_t lowestTop = int16_t(LowestStructureTop() + (c.top - s.top));
  const auto place = [&](TbPoint p) {
    if (limits && !TbPtInRect(p, limits)) p = start;  // outside the limits the window waits where it was
    // Each place is worked out from where the drag began and not from the last step, so clamping
    // at the menu band adds up no error. Content at left 20, pressed at 30 and now at 75, moves to
    // 65.
    const int16_t top = std::max<int16_t>(int16_t(c.top + p.v - start.v), lowestTop);
    TbMoveWindow(window, int16_t(c.left + p.h - start.h), top, false);
  };
  if (FollowMouse(window, place)) {
    const TbRect now = ContentRect(window);
    // A dragged window has left its standard place, so its next zoom goes out again and remembers
    // the new position.
    if (now.left != c.left || now.top != c.top) window->zoomed = 0;
  }
}

// The window is resized live while the mouse moves; the result only reports the final size, height
// in the high word and width in the low one. A window ending 300 wide and 200 high answers
// 0x00C8012C. Zero means the size did not change or the window went.
int32_t TbGrowWindow(TbWindowPtr window, TbPoint start, const TbRect* sizeRect) {
  if (!TbIsWindow(window)) return 0;
  const TbRect c = ContentRect(window);
  const int32_t width = c.right - c.left, height = c.bottom - c.top;
  // A press on the right band alone sizes the width, on the bottom band the height, in the box both.
  const bool alongH = start.h >= c.right - kGrowBoxSide, alongV = start.v >= c.bottom - kGrowBoxSide;
  const int32_t minW = std::max<int32_t>(sizeRect ? sizeRect->left : 1, 1);
  const int32_t minH = std::max<int32_t>(sizeRect ? sizeRect->top : 1, 1);
  // The maximum is raised to the minimum where needed, because std::clamp requires its bounds in
  // order.
  const int32_t maxW = std::max<int32_t>(sizeRect ? sizeRect->right : INT16_MAX, minW);
  const int32_t maxH = std::max<int32_t>(sizeRect ? sizeRect->bottom : INT16_MAX, minH);
  int16_t newW = int16_t(width), newH = int16_t(height);
  const auto size = [&](TbPoint p) {
    // The sum is made in 32 bits and clamped before it is narrowed, so a far mouse cannot wrap it.
    // A width of 300 pressed at 290 and dragged to 340 asks for 350, and a maximum of 320 makes it
    // 320.
    newW = int16_t(alongH ? std::clamp<int32_t>(width + p.h - start.h, minW, maxW) : width);
    newH = int16_t(alongV ? std::clamp<int32_t>(height + p.v - start.v, minH, maxH) : height);
    const TbRect now = ContentRect(window);
    if (newW != now.right - now.left || newH != now.bottom - now.top) TbSizeWindow(window, newW, newH, true);
  };
  if (!FollowMouse(window, size) || (newW == width && newH == height)) return 0;
  window->zoomed = 0;
  return (int32_t(uint16_t(newH)) << 16) | uint16_t(newW);
}

bool TbTrackBox(TbWindowPtr window, TbPoint, int16_t part) {
  if (!TbIsWindow(window)) return false;
  // Any part but the close box is tracked as the zoom box. Only the place of the release counts,
  // so the mouse may leave the box and return. The caller does the closing or zooming if the
  // answer is true.
  const TbRect box = part == kTbInGoAway ? GoAwayBox(window) : ZoomBox(window);
  TbPoint end{};
  if (!FollowMouse(window, [&end](TbPoint p) { end = p; })) return false;
  return TbPtInRect(end, &box);
}

// The area is the main frame's client area if there is such a frame with a client window,
// otherwise the screen, with its top kept below the menu band in both cases.
void TbGetDocumentArea(TbRect* area) {
  if (!area) return;
  *area = TbFromDisplay(DisplayGetScreenBounds());
  if (const TbMainFrameRecord* frame = TbMainFrameFromId(TbGetLayerOption(kTbMainFrameOption)))
    if (frame->clientWindow) *area = TbFromDisplay(DisplayGetWindowBounds(frame->clientWindow));
  area->top = std::max<int16_t>(area->top, LowestStructureTop());
}

void TbGetWindowStandardState(TbWindowPtr window, TbRect* content) {
  if (!content) return;
  *content = TbRect{0, 0, 0, 0};
  if (!TbIsWindow(window)) return;
  TbRect area{};
  TbGetDocumentArea(&area);
  const int16_t b = BorderWidth(window->procID), t = TitleHeight(window->procID);
  *content = TbRect{int16_t(area.top + kZoomMarginTop + t + b), int16_t(area.left + b),
                    int16_t(area.bottom - kZoomMarginBottom - b), int16_t(area.right - kZoomMarginRight - b)};
}

void TbZoomWindow(TbWindowPtr window, int16_t part, bool front) {
  if (!TbIsWindow(window)) return;
  TbRect target{};
  if (part == kTbInZoomOut) {
    // Saved only when the window is not zoomed yet, or a second zoom out would replace the user's
    // own place with the standard one.
    if (!window->zoomed) window->userState = ContentRect(window);
    TbGetWindowStandardState(window, &target);
  } else if (part == kTbInZoomIn && window->zoomed) {
    target = window->userState;
  } else {
    return;
  }
  // An area too small for the frame gives an empty target; the window then stays as it is and its
  // zoomed mark does not change.
  if (target.right <= target.left || target.bottom <= target.top) return;
  window->zoomed = part == kTbInZoomOut ? 1 : 0;
  TbMoveWindow(window, target.left, target.top, false);
  TbSizeWindow(window, int16_t(target.right - target.left), int16_t(target.bottom - target.top), true);
  if (front) TbSelectWindow(window);
}

bool TbHasZoomBox(TbWindowPtr window) { return TbIsWindow(window) && HasZoomBox(window->procID) && TitleHeight(window->procID) > 0; }

void TbMinimizeWindow(TbWindowPtr window) {
  if (!TbIsWindow(window) || !window->visible || !TbHasZoomBox(window)) return;
  TbHideWindow(window);
  // Set after hiding, and only this mark tells a minimized window from one that is merely hidden.
  window->minimized = 1;
}

void TbRestoreWindow(TbWindowPtr window) {
  if (!TbIsWindow(window) || !window->minimized) return;
  TbShowWindow(window);
  // TbOwnShowWindow clears the mark itself, but the show call goes through a trap, so it is
  // cleared here whatever procedure answered.
  window->minimized = 0;
  TbSelectWindow(window);
}

bool TbIsWindowMinimized(TbWindowPtr window) { return TbIsWindow(window) && window->minimized != 0; }

bool TbIsWindowSizable(TbWindowPtr window) { return TbIsWindow(window) && HasGrowBox(window->procID); }

int16_t TbWindowTitleHeight(int16_t procID) { return TitleHeight(procID); }

bool TbTrackGoAway(TbWindowPtr window, TbPoint start) { return TbTrackBox(window, start, kTbInGoAway); }

void TbBeginUpdate(TbWindowPtr window) {
  // savedVisRgn doubles as the mark of an update in progress, so a second begin before the end
  // does nothing.
  if (!TbIsWindow(window) || window->savedVisRgn) return;
  window->savedVisRgn = TbNewRgn();
  TbCopyRgn(window->port.visRgn, window->savedVisRgn);
  TbRegion* local = TbNewRgn();
  TbCopyRgn(window->updateRgn, local);
  TbOffsetRgn(local, window->port.portBounds.left, window->port.portBounds.top);
  // Drawing until TbEndUpdate is confined to the part that is both visible and due, with the
  // global update region first shifted into the port's coordinates.
  TbSectRgn(window->port.visRgn, local, window->port.visRgn);
  TbDisposeRgn(local);
  // Emptied at the start and not at the end, so anything invalidated while the owner draws is kept
  // for the next update event.
  TbSetEmptyRgn(window->updateRgn);
}

// Gives the port back the visible region saved at the start; without a matching begin it does
// nothing.
void TbEndUpdate(TbWindowPtr window) {
  if (!TbIsWindow(window) || !window->savedVisRgn) return;
  TbCopyRgn(window->savedVisRgn, window->port.visRgn);
  TbDisposeRgn(window->savedVisRgn);
  window->savedVisRgn = nullptr;
}

void TbInvalWindowRgn(TbWindowPtr window, const TbRegion* rgn) {
  if (!TbIsWindow(window) || !rgn) return;
  TbRegion* global = TbNewRgn();
  TbCopyRgn(rgn, global);
  // The region comes in the port's coordinates and updateRgn is global: with portBounds.left at
  // -20, local 10 becomes 30.
  TbOffsetRgn(global, int16_t(-window->port.portBounds.left), int16_t(-window->port.portBounds.top));
  // Clipped to the content, so the frame, which PaintFrame draws, never enters the update region.
  TbSectRgn(global, window->contRgn, global);
  TbUnionRgn(window->updateRgn, global, window->updateRgn);
  TbDisposeRgn(global);
}

void TbInvalWindowRect(TbWindowPtr window, const TbRect* rect) {
  TbRegion* r = TbNewRgn();
  TbRectRgn(r, rect);
  TbInvalWindowRgn(window, r);
  TbDisposeRgn(r);
}

void TbValidWindowRgn(TbWindowPtr window, const TbRegion* rgn) {
  if (!TbIsWindow(window) || !rgn) return;
  TbRegion* global = TbNewRgn();
  TbCopyRgn(rgn, global);
  TbOffsetRgn(global, int16_t(-window->port.portBounds.left), int16_t(-window->port.portBounds.top));
  // Subtracting cannot add anything outside the content, so no clipping is needed here.
  TbDiffRgn(window->updateRgn, global, window->updateRgn);
  TbDisposeRgn(global);
}

void TbGetWindowUpdateRgn(TbWindowPtr window, TbRegion* rgn) {
  if (!rgn) return;
  if (!TbIsWindow(window)) {
    TbSetEmptyRgn(rgn);
    return;
  }
  TbCopyRgn(window->updateRgn, rgn);
  // The copy is handed out in the port's coordinates; the window's own region stays global and is
  // not emptied.
  TbOffsetRgn(rgn, window->port.portBounds.left, window->port.portBounds.top);
}

TbWindowPtr TbGetWindowList() { return Windows().list; }

TbWindowPtr TbGetNextWindow(TbWindowPtr window) { return TbIsWindow(window) ? window->nextWindow : nullptr; }

// Compares addresses along the list without reading the record asked about, so it can be asked of
// a pointer whose window has already been deleted.
bool TbIsWindow(TbWindowPtr window) {
  if (!window || window == kTbInFrontOfAll) return false;
  for (TbWindowPtr w = Windows().list; w; w = w->nextWindow)
    if (w == window) return true;
  return false;
}

uint32_t TbWindowToMessage(TbWindowPtr window) { return TbIsWindow(window) ? window->windowRef : 0; }

TbWindowPtr TbWindowFromMessage(uint32_t message) {
  if (message == 0) return nullptr;
  for (TbWindowPtr w = Windows().list; w; w = w->nextWindow)
    if (w->windowRef == message) return w;
  return nullptr;
}

int16_t TbGetWindowKind(TbWindowPtr window) { return TbIsWindow(window) ? window->windowKind : 0; }

void TbSetWindowKind(TbWindowPtr window, int16_t kind) {
  if (TbIsWindow(window)) window->windowKind = kind;
}

bool TbIsWindowVisible(TbWindowPtr window) { return TbIsWindow(window) && window->visible; }

bool TbIsWindowHilited(TbWindowPtr window) { return TbIsWindow(window) && window->hilited; }

int16_t TbGetWindowProcID(TbWindowPtr window) { return TbIsWindow(window) ? window->procID : 0; }

HWND TbGetWindowHWND(TbWindowPtr window) { return TbIsWindow(window) ? window->nativeWindow : nullptr; }

void TbGetWindowContentRect(TbWindowPtr window, TbRect* global) {
  if (global) *global = TbIsWindow(window) ? ContentRect(window) : TbRect{0, 0, 0, 0};
}

void TbGetWindowStructureRect(TbWindowPtr window, TbRect* global) {
  if (global) *global = TbIsWindow(window) ? StructureRect(window) : TbRect{0, 0, 0, 0};
}

int32_t TbGetWRefCon(TbWindowPtr window) { return TbIsWindow(window) ? window->refCon : 0; }

void TbSetWRefCon(TbWindowPtr window, int32_t refCon) {
  if (TbIsWindow(window)) window->refCon = refCon;
}

void TbGetWTitle(TbWindowPtr window, unsigned char* title) {
  if (!title) return;
  if (!TbIsWindow(window)) {
    title[0] = 0;
    return;
  }
  // The copy takes the length byte and the text, so the caller's buffer has to hold up to 256
  // bytes.
  std::memcpy(title, window->title, size_t(window->title[0]) + 1);
}

void TbSetWTitle(TbWindowPtr window, const unsigned char* title) {
  // Checks only for null and not for a listed window, because MakeWindow sets the title before the
  // window enters the list.
  if (!window) return;
  if (!title) {
    window->title[0] = 0;
    return;
  }
  std::memcpy(window->title, title, size_t(title[0]) + 1);
  PaintFrame(window);
}

bool TbTakeActivateEvent(uint16_t mask, TbEventRecord* event, bool remove) {
  if (!TbMaskAdmitsKind(mask, kTbActivateEvt)) return false;
  while (!Windows().activateNotes.empty()) {
    TbActivateNote note = Windows().activateNotes.front();
    // Notes whose window has gone are dropped even if the caller only looks, and the search goes
    // on to the next one.
    if (!TbWindowFromMessage(note.windowRef)) {
      Windows().activateNotes.pop_front();
      continue;
    }
    TbMakeEvent(event, kTbActivateEvt, note.windowRef);
    // The flag alone tells activation from deactivation, since both arrive as the same kind of
    // event.
    event->modifiers = uint16_t((event->modifiers & ~kTbActiveFlag) | (note.activate ? kTbActiveFlag : 0));
    if (remove) Windows().activateNotes.pop_front();
    return true;
  }
  return false;
}

// Nothing is taken off a queue: the same event is answered again until the window's update region
// is emptied, as TbBeginUpdate does. The frontmost window with something to draw comes first.
bool TbFindUpdateEvent(uint16_t mask, TbEventRecord* event) {
  if (!TbMaskAdmitsKind(mask, kTbUpdateEvt)) return false;
  for (TbWindowPtr w = Windows().list; w; w = w->nextWindow) {
    if (w->visible && !TbEmptyRgn(w->updateRgn)) {
      TbMakeEvent(event, kTbUpdateEvt, w->windowRef);
      return true;
    }
  }
  return false;
}

// Drops only the activation notes. Update regions stay, so pending updates are still reported.
void TbForgetWindowEvents() { Windows().activateNotes.clear(); }
