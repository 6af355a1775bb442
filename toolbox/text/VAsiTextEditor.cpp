/*
 * Edits styled text as Macintosh bytes in one text-edit record: the zone holds the record and
 * handles scrolling, drawing, input and undo, and the editor offers calls on top of it. New text
 * is checked against kAsiTextLimit and goes in between BeginUndo and EndUndo; AdjustHeight then
 * recomputes lines and content size. The record's rectangles are in port coordinates, so
 * PlaceRecord must follow a move, resize or scroll before points and offsets are converted.
 * Drawing passes through the shared offscreen world and is then copied to the painter.
 */
#include "toolbox/text/VAsiTextEditor.h"

#include <algorithm>
#include <cstring>

#include "platform/host/HostBlit.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/text/TextEditorWorld.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/values/ColourWidening.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

// The values are the message codes SendMessage accepts, and code n owns bit n - 1 in GetEditState.
enum : int32_t { kEditUndo = 1, kEditRedo = 2, kEditCut = 3, kEditCopy = 4, kEditPaste = 5, kEditClear = 6,
                 kEditSelectAll = 7 };
constexpr int16_t kTextMenu = 540;
// Serves both as the largest content size, the top of the 16-bit coordinates, and as an end offset
// meaning "to the end of the text".
constexpr int32_t kMaxContent = 32767;
constexpr int32_t kNoLineHeight = 20;
constexpr COLORREF kNoLookColor = 0xFFFFFFFF;  // what a painter without a look answers

// VText counts its characters from 1, hence the shift by one when filling the string.
std::u16string UniOfMac(const uint8_t* bytes, int32_t length) {
  VText text;
  if (length > 0) text.FromChars(bytes, 0, length, kCharSetMac);
  std::u16string out(size_t(text.GetLength()), u'\0');
  for (int32_t n = 1; n <= text.GetLength(); ++n) out[size_t(n - 1)] = text.GetUniChar(n);
  return out;
}

std::vector<uint8_t> MacOfUni(const std::u16string& chars) {
  VText text;
  text.FromUniChars(chars.data(), 0, int32_t(chars.size()));
  // Two bytes a character and 8 spare: "ab" gets a buffer of 12 and is then cut to the count
  // ToBuffer answers, a negative count giving an empty result.
  std::vector<uint8_t> out(chars.size() * 2 + 8);
  out.resize(size_t(std::max(0, text.ToBuffer(out.data(), int32_t(out.size()), kCharSetMac))));
  return out;
}

// The Macintosh bytes of a character, when the set holds it (nothing otherwise).
std::vector<uint8_t> MacBytesOf(char16_t c) {
  std::vector<uint8_t> b = MacOfUni(std::u16string(1, c));
  // A character outside the set does not come back the same from the conversion, so the round trip
  // tells it from one the set holds.
  if (b.size() > 8 || UniOfMac(b.data(), int32_t(b.size())) != std::u16string(1, c)) b.clear();
  return b;
}

// Windows colours keep red in the lowest byte, then green, then blue.
TbRGBColor RGBOfWindows(uint32_t color) {
  TbRGBColor rgb;
  RGB8ToRGB16(color, color >> 8, color >> 16, &rgb);
  return rgb;
}

uint32_t WindowsOfRGB(const TbRGBColor& c) {
  // Only the high byte of each 16-bit part is kept: red 0xFFFF, green 0x8000 and blue 0 give
  // 0x000080FF.
  return uint32_t(c.red >> 8) | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8) << 16;
}

// The copy belongs to the caller; it is null when there is no source or no memory.
TbHandle CopyOf(TbHandle h) {
  if (!h) return nullptr;
  const int32_t size = TbGetHandleSize(h);
  TbHandle copy = TbNewHandle(size);
  if (copy && size > 0) std::memcpy(*copy, *h, size_t(size));
  return copy;
}

// Clearing the caller's variable lets the same handle be disposed of again without harm.
void Dispose(TbHandle& h) {
  if (h) TbDisposeHandle(h);
  h = nullptr;
}

// The record's port made current for the time of a call.
class RecordPort {
 public:
  // With a null record, or one without a port, the current port stays; the destructor sets the
  // saved port back in either case.
  explicit RecordPort(TbTEHandle te) : fSaved(TbGetPort()) {
    if (te && te->inPort) TbSetPort(te->inPort);
  }
  ~RecordPort() { TbSetPort(fSaved); }

 private:
  TbPort* fSaved;
};

}  // namespace

// ---- Zone

VAsiTextZone::VAsiTextZone(VAsiTextEditor* editor) : VScrolledView(editor), fEditor(editor) {
  SetWidthFollowsView(true);
  SetHeightFollowsView(false);
  TbPort* saved = TbGetPort();
  TbWindowPtr window = GetMacWindow();
  // The window's port is current while the record is made and set up, and the caller's port
  // returns at the end. Without a window the record has no port until PlaceRecord finds one.
  if (window) TbSetPort(&window->port);
  editRecord = TbTEStyleNew(nullptr, nullptr);
  if (editRecord) editRecord->inPort = window ? &window->port : nullptr;
  PlaceRecord();
  TbTECalText(editRecord);
  TbTESetSelect(0, 0, editRecord);
  TbTEDeactivate(editRecord);
  TbSetPort(saved);
}

// The record and all four undo handles, saved and pending, belong to the zone.
VAsiTextZone::~VAsiTextZone() {
  TbTEDispose(editRecord);
  Dispose(savedText), Dispose(savedStyles), Dispose(pendingText), Dispose(pendingStyles);
}

// The zone's corner in the coordinates of the record's port: its screen position less the screen
// position of the port's origin. A zone at 300, 200 on the screen in a port starting at 250, 150
// answers 50, 50. Without a port the window position serves.
void VAsiTextZone::Base(int32_t* x, int32_t* y) const {
  GetScreenPosition(x, y);
  if (!editRecord || !editRecord->inPort) {
    GetWindowPosition(x, y);
    return;
  }
  TbPort* saved = TbGetPort();
  TbSetPort(editRecord->inPort);
  TbPoint origin{0, 0};
  TbLocalToGlobal(&origin);
  TbSetPort(saved);
  *x -= origin.h;
  *y -= origin.v;
}

// viewRect is the part that shows, destRect the whole text moved by the scroll offset. With y 50
// and a vertical scroll of 40, viewRect.top is 51 and destRect.top is 11, so what lies 40 pixels
// down the text appears at the top.
void VAsiTextZone::PlaceRecord() {
  if (!editRecord) return;
  if (TbWindowPtr window = GetMacWindow()) editRecord->inPort = &window->port;
  int32_t x = 0, y = 0, ox = 0, oy = 0;
  Base(&x, &y);
  GetScrollOrigin(&ox, &oy);
  const int32_t width = fEditor && fEditor->WantsNoWrapping() ? kMaxContent : GetWidth();
  // Rectangles hold 16-bit values, and the far edges easily pass them: 50 + 1 - 40 + 32767 is
  // 32778 and is held at 32767 instead of wrapping to a negative edge.
  auto clip = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
  editRecord->viewRect = TbRect{clip(y + 1), clip(x + 1), clip(y + GetHeight() - 2), clip(x + GetWidth() - 2)};
  editRecord->destRect = TbRect{clip(y + 1 - oy), clip(x + 1 - ox), clip(y + 1 - oy + kMaxContent),
                                clip(x + width - 2 - ox)};
  // Line breaks depend on the width alone, so the costly recalculation is kept for a change of
  // width.
  if (width != fPlacedWidth) {
    fPlacedWidth = width;
    TbTECalText(editRecord);
  } else {
    TbTEScroll(0, 0, editRecord);  // the selection's rectangle follows
  }
}

// This and the overrides below let the base class move first, because PlaceRecord reads the new
// geometry back from it.
void VAsiTextZone::SetPosition(int32_t x, int32_t y, int16_t mode) {
  VScrolledView::SetPosition(x, y, mode);
  PlaceRecord();
}

void VAsiTextZone::SetSize(int32_t width, int32_t height, int16_t mode) {
  // Compared before the base class stores the new size; afterwards the two would always be equal.
  const bool changed = width != GetWidth() || height != GetHeight();
  VScrolledView::SetSize(width, height, mode);
  if (!changed) return;
  PlaceRecord();
  TbTECalText(editRecord);
  // New line breaks can change the text's height, so the content size follows the view size.
  AdjustHeight(kRedrawLater);
}

void VAsiTextZone::SetOrigin(int32_t x, int32_t y, bool notify, intptr_t parameter) {
  VScrolledView::SetOrigin(x, y, notify, parameter);
  PlaceRecord();
}

void VAsiTextZone::SetContentSize(int32_t width, int32_t height, bool notify, intptr_t parameter) {
  VScrolledView::SetContentSize(width, height, notify, parameter);
  PlaceRecord();
}

void VAsiTextZone::ShiftOrigin(int32_t dx, int32_t dy) {
  VScrolledView::ShiftOrigin(dx, dy);
  PlaceRecord();
}

void VAsiTextZone::Draw(VPainter& painter) {
  if (!IsVisible() || !editRecord) return;
  // The window or the scroll offset may have changed since the last placing, and the shift below
  // relies on current rectangles.
  PlaceRecord();
  const int32_t width = GetWidth(), height = GetHeight();
  if (width <= 0 || height <= 0) return;
  // The world may be larger than the zone, so the clipping, erasing and copying below are held to
  // the zone's own size. Nothing has been redirected yet at this point, so returning without a
  // world leaves nothing to put back.
  TbGWorldPtr world = TextEditorWorldFor(int16_t(std::min(width, 32767)), int16_t(std::min(height, 32767)));
  if (!world) return;  // nothing to draw through
  int32_t x = 0, y = 0, ox = 0, oy = 0;
  Base(&x, &y);
  GetScrollOrigin(&ox, &oy);
  TbPort* savedPort = nullptr;
  void* savedDevice = nullptr;
  // Both port and device are kept, since TbSetGWorld replaces the pair.
  TbGetGWorld(&savedPort, &savedDevice);
  TbPort* ownPort = editRecord->inPort;
  // The record draws into its own inPort, so it is pointed at the world until the copy is done.
  editRecord->inPort = &world->port;
  TbSetGWorld(&world->port, nullptr);
  const TbRect all{0, 0, int16_t(height), int16_t(width)};
  TbClipRect(&all);
  TbRGBColor black{0, 0, 0};
  // Until told otherwise the zone takes its look's field background (white without a look).
  if (!fBackgroundSet) {
    const COLORREF look = painter.GetLookColor(kLookColorFieldBackground);
    background = look == kNoLookColor ? TbRGBColor{0xFFFF, 0xFFFF, 0xFFFF} : RGBOfWindows(look);
  }
  TbRGBBackColor(&background);
  TbRGBForeColor(&black);
  TbEraseRect(&all);
  // The text draws at the world's corner.
  TbRect* rects[] = {&editRecord->destRect, &editRecord->viewRect, &editRecord->selRect};
  for (TbRect* r : rects)
    r->left = int16_t(r->left - x), r->right = int16_t(r->right - x), r->top = int16_t(r->top - y),
    r->bottom = int16_t(r->bottom - y);
  TbTEUpdate(&editRecord->viewRect, editRecord);
  // The source is the world's corner, where the text was just drawn; the scroll offset is added to
  // the painter's origin to reach the visible part.
  BitBlt(painter.GetDC(), painter.GetOriginX() + ox, painter.GetOriginY() + oy, width, height, world->dc, 0, 0,
         SRCCOPY);
  // The rectangles go back by the same amount, so that clicks and caret positions are in window
  // port coordinates again.
  for (TbRect* r : rects)
    r->left = int16_t(r->left + x), r->right = int16_t(r->right + x), r->top = int16_t(r->top + y),
    r->bottom = int16_t(r->bottom + y);
  editRecord->inPort = ownPort;
  TbSetGWorld(savedPort, savedDevice);
}

void VAsiTextZone::Redraw() { Invalidate(IsVisible() ? kRedrawNow : kRedrawNone); }

int32_t VAsiTextZone::LineAt(int32_t offset) const {
  int32_t n = 1;
  while (n < editRecord->nLines && editRecord->lineStarts[size_t(n)] <= offset) ++n;
  return n;
}

// Gives a scroll step for the wheel and for dragging. It probes 5 pixels above or below the view's
// top and takes the first line starting at or after the offset found there; when no line does, the
// step is 20.
int32_t VAsiTextZone::LineHeightAtTop(bool atTop) {
  PlaceRecord();
  const TbRect& view = editRecord->viewRect;
  const TbPoint at{int16_t(atTop ? view.top - 5 : view.top + 5), view.left};
  const int32_t offset = TbTEGetOffset(at, editRecord);
  for (int32_t n = 1; n <= editRecord->nLines; ++n)
    if (editRecord->lineStarts[size_t(n - 1)] >= offset) return TbTEGetHeight(n, n, editRecord);
  return kNoLineHeight;
}

// To be called after a change of text, style or size. The content is the text's height plus 2,
// never lower than the zone: in a zone 200 high, a text of 300 gives 302 and one of 100 gives 200.
// Without wrapping the content is 32767 wide, which leaves room to scroll sideways.
void VAsiTextZone::AdjustHeight(int16_t mode) {
  if (!editRecord) return;
  PlaceRecord();
  const int32_t width = fEditor && fEditor->WantsNoWrapping() ? kMaxContent : GetWidth();
  TbTECalText(editRecord);
  int32_t height = std::min(TbTEGetHeight(editRecord->nLines, 1, editRecord) + 2, kMaxContent);
  height = std::max(height, GetHeight());
  // SetContentSize runs only on a real change, and its override places the record again.
  if (width != GetContentWidth() || height != GetContentHeight()) SetContentSize(width, height, true, mode);
  if (IsVisible()) Invalidate(mode);
}

// The record scrolls itself by moving destRect, and that movement is carried into the view's
// scroll offset. If destRect.top goes from 11 to -19, dy is -30 and an offset of 40 becomes 70;
// PlaceRecord then arrives at the same -19.
void VAsiTextZone::ScrollToSelection() {
  if (!editRecord) return;
  PlaceRecord();
  RecordPort port(editRecord);
  const TbRect before = editRecord->destRect;
  TbTEAutoView(true, editRecord);
  TbTESelView(editRecord);
  // Automatic scrolling is on only for this call; left on, the record could move destRect without
  // the view's offset knowing.
  TbTEAutoView(false, editRecord);
  const int32_t dx = editRecord->destRect.left - before.left, dy = editRecord->destRect.top - before.top;
  if (dx == 0 && dy == 0) return;
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // The base class is called without notice to avoid placing the record twice; the scroll bars are
  // brought up to date through ScrollChanged.
  VScrolledView::SetOrigin(ox - dx, oy - dy, false, 0);
  PlaceRecord();
  if (fEditor) fEditor->ScrollChanged();
  Redraw();
}

void VAsiTextZone::SetBackColor(uint32_t color) {
  background = RGBOfWindows(color);
  // From now on Draw keeps this colour instead of asking the painter's look.
  fBackgroundSet = true;
}

int32_t VAsiTextZone::GetLength(bool whole) {
  if (!editRecord) return 0;
  return whole ? editRecord->teLength : editRecord->selEnd - editRecord->selStart;
}

// The length that remains once the selection is replaced, which is what the limit tests for typing
// and pasting must count from.
int32_t VAsiTextZone::GetLengthAfterReplace() { return GetLength(true) - GetLength(false); }

bool VAsiTextZone::WouldPass(int32_t added) { return GetLengthAfterReplace() + added > kAsiTextLimit; }

// Bit n - 1 tells whether edit command n is possible. Paste is always offered, clear needs text,
// select all needs text not yet wholly selected, cut and copy need a selection, undo and redo
// share one test. Ten characters with three selected and no undo give 0x7C.
int32_t VAsiTextZone::GetEditState() {
  int32_t state = 0x10;
  const int32_t length = GetLength(true), selected = GetLength(false);
  if (length > 0) state |= 0x20 | (selected == length ? 0 : 0x40);
  if (selected > 0) state |= 0x0C;
  if (HasUndo()) state |= 0x03;
  return state;
}

// ---- Undo

bool VAsiTextZone::BeginUndo(bool stylesOnly) {
  // Brackets may nest, and only the outermost takes the state, so a compound change is undone in
  // one step. The depth is counted even with undo disabled, so each call needs its EndUndo.
  if (undoEnabled && undoDepth == 0 && editRecord) {
    Dispose(pendingText), Dispose(pendingStyles);
    pendingSelStart = editRecord->selStart, pendingSelEnd = editRecord->selEnd;
    if (stylesOnly) {
      pendingStyles = TbTEGetStyleScrap(editRecord);
    } else {
      // The style scrap covers the selection, so the selection is widened to the whole text by
      // writing the fields directly, without redrawing, and put back right after.
      editRecord->selStart = 0, editRecord->selEnd = editRecord->teLength;
      pendingStyles = TbTEGetStyleScrap(editRecord);
      pendingText = CopyOf(editRecord->text);
      editRecord->selStart = pendingSelStart, editRecord->selEnd = pendingSelEnd;
    }
    undoStylesOnly = stylesOnly;
  }
  ++undoDepth;
  return pendingStyles != nullptr;
}

// Closing the outermost bracket moves the pending state into the saved one, replacing it, so there
// is a single level of undo. Without commit, or when the state could not be taken, the pending
// handles are dropped and the earlier undo remains.
void VAsiTextZone::EndUndo(bool commit) {
  if (undoDepth == 1) {
    if (commit && pendingStyles && (pendingText || undoStylesOnly)) {
      Dispose(savedText), Dispose(savedStyles);
      savedText = undoStylesOnly ? nullptr : pendingText;
      if (undoStylesOnly) Dispose(pendingText);
      savedStyles = pendingStyles;
      // The handles now belong to the saved state; clearing these names keeps the next BeginUndo
      // from disposing of them.
      pendingText = pendingStyles = nullptr;
      savedStylesOnly = undoStylesOnly;
      // The saved range tells a styles-only undo where its scrap belongs; the other pair is the
      // selection to show after the next Undo.
      savedSelStartUndo = pendingSelStart, savedSelEndUndo = pendingSelEnd;
      otherSelStart = pendingSelStart, otherSelEnd = pendingSelEnd;
    } else {
      Dispose(pendingText), Dispose(pendingStyles);
    }
    undoIsRedo = false;
  }
  if (undoDepth > 0) --undoDepth;
}

void VAsiTextZone::ForgetUndo() { Dispose(savedText), Dispose(savedStyles); }

// Of the saved state: a later bracket that was not kept does not change what undo can do.
bool VAsiTextZone::HasUndo() const { return savedStyles && (savedText || savedStylesOnly); }

// Exchanges the present state with the saved one, so that a second call works as redo.
void VAsiTextZone::Undo() {
  if (!HasUndo()) return;
  RecordPort port(editRecord);
  const int32_t currentStart = editRecord->selStart, currentEnd = editRecord->selEnd;
  if (!savedText) {
    // The range is selected first so that the scrap taken for redo covers exactly the characters
    // the saved styles go onto.
    TbTESetSelect(savedSelStartUndo, savedSelEndUndo, editRecord);
    TbHandle taken = TbTEGetStyleScrap(editRecord);
    TbTEUseStyleScrap(savedSelStartUndo, savedSelEndUndo, savedStyles, false, editRecord);
    if (taken) Dispose(savedStyles), savedStyles = taken;
  } else {
    TbTESetSelect(0, kMaxContent, editRecord);
    TbHandle takenStyles = TbTEGetStyleScrap(editRecord);
    // The present text is copied before TbTESetText overwrites it.
    TbHandle takenText = CopyOf(editRecord->text);
    TbTESetText(*savedText, TbGetHandleSize(savedText), editRecord);
    TbTEUseStyleScrap(0, kMaxContent, savedStyles, false, editRecord);
    // The exchange needs both halves; if either could not be taken, the old saved state stays and
    // what was taken is released.
    if (takenText && takenStyles) {
      Dispose(savedText), Dispose(savedStyles);
      savedText = takenText, savedStyles = takenStyles;
    } else {
      Dispose(takenText), Dispose(takenStyles);
    }
  }
  undoIsRedo = !undoIsRedo;
  // Each undo brings back the selection the state had: before the edit, then after it.
  TbTESetSelect(otherSelStart, otherSelEnd, editRecord);
  // After typing one character at 5, the first Undo selects 5 and keeps 6 here, and the next one
  // selects 6 again.
  otherSelStart = currentStart, otherSelEnd = currentEnd;
  TbTECalText(editRecord);
}

// ---- Input

bool VAsiTextZone::ClickLoop(TbTEHandle te, void* data) {
  // Called over and over while TbTEClick follows the mouse. It scrolls one step when the mouse is
  // outside the view and there is more content that way: offset 40, height 200 and content 302
  // still allow scrolling down, as 240 is below 302.
  auto* zone = static_cast<VAsiTextZone*>(data);
  TbPoint mouse{};
  TbGetMouse(&mouse);
  const TbRect& view = te->viewRect;
  int32_t ox = 0, oy = 0;
  zone->GetScrollOrigin(&ox, &oy);
  int32_t dx = 0, dy = 0;
  if (mouse.v > view.bottom && oy + zone->GetHeight() < zone->GetContentHeight()) dy = zone->LineHeightAtTop(false);
  else if (mouse.v < view.top && oy > 0) dy = -zone->LineHeightAtTop(true);
  if (mouse.h > view.right && ox + zone->GetWidth() < zone->GetContentWidth()) dx = zone->GetHorizontalLineStep(false);
  else if (mouse.h < view.left && ox > 0) dx = -zone->GetHorizontalLineStep(true);
  if (dy != 0) TbTESetSelect(te->selStart, te->selStart, te);
  if (dx != 0 || dy != 0) {
    zone->VScrolledView::SetOrigin(ox + dx, oy + dy, false, 0);
    // TbTEClick goes on reading the record's rectangles, so they must match the new offset before
    // the next turn.
    zone->PlaceRecord();
    if (zone->fEditor) zone->fEditor->ScrollChanged();
  }
  // The selection is shown as it follows the mouse.
  TbPort* saved = TbGetPort();
  // Redrawing at once may leave another port current, while the tracking needs the one it had.
  zone->Invalidate(kRedrawNow);
  TbSetPort(saved);
  // True keeps the tracking going until the button is released.
  return true;
}

bool VAsiTextZone::MouseDown(VClic& clic) {
  if (!IsVisible() || !editRecord || (fEditor && !fEditor->IsVisible())) return false;
  // A refused focus still uses up the click, so it is not offered elsewhere.
  if (!IsFocused() && !RequestFocus()) return true;
  PlaceRecord();
  int32_t x = 0, y = 0, ox = 0, oy = 0;
  Base(&x, &y);
  GetScrollOrigin(&ox, &oy);
  // The click counts from the content's corner, so the scroll offset comes off: with y 50, an
  // offset of 40 and a click at 60, the port position is 70.
  const TbPoint point{int16_t(y + clic.GetY() - oy), int16_t(x + clic.GetX() - ox)};
  {
    RecordPort port(editRecord);
    TbTESetClickLoop(&VAsiTextZone::ClickLoop, this, editRecord);
    TbTEClick(point, clic.IsShift(), editRecord);
    // The loop holds a plain pointer to this zone, so it is taken out as soon as the click ends.
    TbTESetClickLoop(nullptr, nullptr, editRecord);
  }
  // A click starts a new selection, and the end moved by earlier shifted arrows no longer matters.
  startIsActive = verticalStartIsActive = false;
  Redraw();
  return true;
}

bool VAsiTextZone::RightMouseDown(VClic& clic) {
  if (!fEditor || !fEditor->IsVisible()) return false;
  // The style commands are updated before the menu opens so that it shows the state of the present
  // selection.
  fEditor->UpdateStyleCommands();
  ShowTextMenu(ProgramResourceFile(), kTextMenu, clic.GetX(), clic.GetY(), 0);
  return true;
}

void VAsiTextZone::HandleWheel(VClic& clic) {
  const int32_t lines = clic.GetWheelDelta();
  if (lines == 0 || !GetParent()) return;
  // Lines away from the user scroll up, by the line above the top.
  const int32_t step = LineHeightAtTop(lines > 0);
  // The sign turns because a wheel movement away from the user is positive: 3 lines of 14 pixels
  // scroll by -42.
  GetParent()->SendMessage(this, kMsgScrollVertically, -intptr_t(lines) * step);
}

// One end of the selection moves and the other stays. From an empty selection the direction
// chooses the end: at 5, shift-left gives 4 to 5 with the start active, shift-right then returns
// to 5, and another shift-right moves the end to 6.
void VAsiTextZone::ShiftArrow(bool right) {
  int32_t s = editRecord->selStart, e = editRecord->selEnd;
  bool startActive = startIsActive || verticalStartIsActive;
  if (s == e) startActive = !right;
  if (startActive) s = TbTEGetCaretPosition(s, right, editRecord);
  else e = TbTEGetCaretPosition(e, right, editRecord);
  s = std::max(s, int32_t(0));
  // When the moving end passes the fixed one they change places, and so does the active end.
  if (s > e) std::swap(s, e), startActive = !startActive;
  startIsActive = startActive;
  verticalStartIsActive = false;
  TbTESetSelect(s, e, editRecord);
  // The anchor is the end that stays, for later extending by the record itself.
  editRecord->anchor = startActive ? e : s;
}

// Like ShiftArrow, but by a line: the offset is looked up just below or just above the active
// end's line at the same horizontal position. If 12 to 20 has its end active and moving up reaches
// 3, the result is 3 to 12 with the start active and the anchor at 12.
void VAsiTextZone::ShiftVertical(bool down) {
  int32_t s = editRecord->selStart, e = editRecord->selEnd;
  bool startActive = verticalStartIsActive || startIsActive;
  if (s == e) startActive = !down;
  const int32_t edge = startActive ? s : e;
  const int32_t line = LineAt(edge);
  const TbPoint p = TbTEGetPoint(edge, editRecord);
  const int32_t lineHeight = TbTEGetHeight(line, line, editRecord);
  int32_t moved = edge;
  // On the last line, down goes to the end of the text; on the first, up goes to 0.
  if (down) moved = line >= editRecord->nLines ? editRecord->teLength : TbTEGetOffset(TbPoint{int16_t(p.v + 1), p.h}, editRecord);
  else moved = line <= 1 ? 0 : TbTEGetOffset(TbPoint{int16_t(p.v - lineHeight - 1), p.h}, editRecord);
  if (startActive) s = moved;
  else e = moved;
  if (s > e) std::swap(s, e), startActive = !startActive;
  verticalStartIsActive = startActive;
  startIsActive = false;
  TbTESetSelect(s, e, editRecord);
  editRecord->anchor = startActive ? e : s;
}

int16_t VAsiTextZone::HandleKey(VKeySwitch& key) {
  if (key.IsCommand() || !editRecord) return kKeyNotHandled;
  RecordPort port(editRecord);
  const int16_t type = key.GetKeyType();
  const bool shift = key.IsShift();
  // Key types from 138 to 145 only move or scroll, so a read-only zone still accepts them.
  const bool changes = !(type >= kTypeHome && type <= kTypeDown);
  if (fReadOnly && changes) return kKeyNotHandled;
  switch (type) {
    case kTypeHome:
      TbTESetSelect(0, shift ? editRecord->selEnd : 0, editRecord);
      if (shift) editRecord->anchor = editRecord->selEnd;
      break;
    case kTypeEnd:
      TbTESetSelect(shift ? editRecord->selStart : editRecord->teLength, editRecord->teLength, editRecord);
      break;
    case kTypePageUp:
    // Returns at once: ScrollToSelection at the end would bring the view straight back to the
    // caret.
    case kTypePageDown: return HandleScrollKey(key) ? kKeyHandled : kKeyNotHandled;
    case kTypeLeft:
    case kTypeRight:
      if (shift) {
        ShiftArrow(type == kTypeRight);
      } else {
        // The record takes the arrows as control characters: 28 left, 29 right, 30 up, 31 down.
        TbTEKey(type == kTypeLeft ? 28 : 29, editRecord);
        startIsActive = verticalStartIsActive = false;
      }
      break;
    case kTypeUp:
    case kTypeDown:
      if (shift) ShiftVertical(type == kTypeDown);
      else TbTEKey(type == kTypeUp ? 30 : 31, editRecord);
      break;
    case kTypeBackspace:
      fEditor->SetChanged(true);
      BeginUndo(false);
      TbTEKey(8, editRecord);
      EndUndo(true);
      break;
    case kTypeDelete:
      fEditor->SetChanged(true);
      if (editRecord->selStart == editRecord->selEnd)
        TbTESetSelect(editRecord->selStart, editRecord->selStart + 1, editRecord);
      // The bracket opens after the next character was selected, so undo brings that character
      // back selected.
      BeginUndo(false);
      TbTEDelete(editRecord);
      EndUndo(true);
      break;
    default: {
      // The selection is replaced by what is typed, so a full text still accepts a key when
      // something is selected.
      if (WouldPass(1)) return kKeyNotHandled;
      char16_t c = key.GetCharacter();
      // Tab and Return may come without a character; their key types, 9 and 13, are the characters
      // themselves.
      if (c == 0 && (type == kTypeTab || type == kTypeReturn)) c = char16_t(type);
      const std::vector<uint8_t> bytes = c ? MacBytesOf(c) : std::vector<uint8_t>{};
      bool typed = false;
      BeginUndo(false);
      for (uint8_t b : bytes) {
        // Lets through tab, return, 32 to 126 and everything from 128; the other control
        // characters and 127 are skipped.
        if (!(b == 9 || b == 13 || (b >= 32 && b <= 126) || b >= 128)) continue;
        fEditor->SetChanged(true);
        startIsActive = verticalStartIsActive = false;
        TbTEKey(b, editRecord);
        typed = true;
      }
      // When nothing was typed the bracket is dropped, and undo still refers to the last real
      // change.
      EndUndo(typed);
      if (!typed) {
        TbSysBeep(0);
        return kKeyNotHandled;
      }
      break;
    }
  }
  // The content size comes first, since a caret on a newly added line can only be scrolled to once
  // the content reaches that far.
  AdjustHeight(kRedrawNow);
  ScrollToSelection();
  return kKeyHandled;
}

// The record is deactivated before the base class passes the focus on, and the redraw then shows
// it without its caret.
void VAsiTextZone::LoseFocus(VFrame* newFocus) {
  TbTEDeactivate(editRecord);
  VScrolledView::LoseFocus(newFocus);
  Redraw();
}

void VAsiTextZone::TakeFocus() {
  TbTEActivate(editRecord);
  VScrolledView::TakeFocus();
  Redraw();
}

void VAsiTextZone::Activate(bool active) {
  if (!editRecord) return;
  if (active) {
    // The selection kept while inactive comes back; a zone never made inactive keeps its own.
    if (fSelectionSaved) TbTESetSelect(savedSelStart, savedSelEnd, editRecord);
    fSelectionSaved = false;
    // Only the zone holding the focus shows its caret.
    if (IsFocused()) TbTEActivate(editRecord);
  } else {
    // The selection is kept aside here because it may be changed while the window is inactive;
    // Activate(true) sets it back once.
    TbTEDeactivate(editRecord);
    savedSelStart = editRecord->selStart, savedSelEnd = editRecord->selEnd;
    fSelectionSaved = true;
  }
  Redraw();
}

void VAsiTextZone::Idle(bool) {
  // The caret reaches the window only through Draw, so a true answer from TbTEIdle asks for a
  // redraw at once.
  if (editRecord && IsFocused() && IsVisible() && TbTEIdle(editRecord)) Invalidate(kRedrawNow);
}

// Answers 1 when the text was taken and 0 when refused: read-only, nothing left after conversion,
// or too long.
intptr_t VAsiTextZone::DropText(intptr_t parameter) {
  auto* drop = reinterpret_cast<const FrameTextDrop*>(parameter);
  if (!drop || fReadOnly || !editRecord) return 0;
  const std::vector<uint8_t> mac = MacOfUni(drop->text);
  // The whole length counts here, selection included, because a drop is inserted and replaces
  // nothing.
  if (mac.empty() || int32_t(mac.size()) + GetLength(true) > kAsiTextLimit) return 0;
  PlaceRecord();
  int32_t x = 0, y = 0, ox = 0, oy = 0;
  Base(&x, &y);
  GetScrollOrigin(&ox, &oy);
  const int32_t at = TbTEGetOffset(TbPoint{int16_t(y + drop->y - oy), int16_t(x + drop->x - ox)}, editRecord);
  // Opened before the selection moves to the drop point, so undo gives back the user's selection.
  BeginUndo(false);
  TbTESetSelect(at, at, editRecord);
  TbTEInsert(mac.data(), int32_t(mac.size()), editRecord);
  EndUndo(true);
  fEditor->SetChanged(true);
  AdjustHeight(kRedrawNow);
  return 1;
}

intptr_t VAsiTextZone::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMsgDropText) return DropText(parameter);
  // Other codes go to the base class. The seven edit codes are answered with 1 even when nothing
  // could be done.
  if (code < kEditUndo || code > kEditSelectAll) return VScrolledView::SendMessage(sender, code, parameter);
  if (!editRecord) return 1;
  if (fReadOnly && code != kEditCopy && code != kEditSelectAll) return 1;
  RecordPort port(editRecord);
  switch (code) {
    case kEditUndo:
    // Both commands make the same call, since Undo exchanges the two states each time.
    case kEditRedo:
      Undo();
      fEditor->SetChanged(true);
      AdjustHeight(kRedrawNow);
      break;
    case kEditCut:
      BeginUndo(false), TbTECut(editRecord), EndUndo(true);
      AdjustHeight(kRedrawNow);
      fEditor->SetChanged(true);
      break;
    case kEditCopy:
      // Copying changes nothing, so it keeps the undo of the last change.
      TbTECopy(editRecord);
      break;
    case kEditPaste: {
      // Without a handle TbGetScrap only tells the size, so a text that is too long is refused
      // before anything changes.
      const int32_t pasted = TbGetScrap(nullptr, kTbScrapText, nullptr);
      if (pasted <= 0 || pasted + GetLengthAfterReplace() > kAsiTextLimit) break;
      BeginUndo(false), TbTEStylePaste(editRecord), EndUndo(true);
      TbTECalText(editRecord);
      AdjustHeight(kRedrawNow);
      fEditor->SetChanged(true);
      break;
    }
    case kEditClear:
      // Without a selection, clear takes the character after the caret, as the Delete key does.
      if (editRecord->selStart == editRecord->selEnd)
        TbTESetSelect(editRecord->selStart, editRecord->selStart + 1, editRecord);
      BeginUndo(false), TbTEDelete(editRecord), EndUndo(true);
      AdjustHeight(kRedrawNow);
      fEditor->SetChanged(true);
      break;
    case kEditSelectAll:
      TbTESetSelect(0, kMaxContent, editRecord);
      Redraw();
      break;
  }
  return 1;
}

// ---- Editor

VAsiTextEditor::VAsiTextEditor(VFrame* parent, bool verticalBar, bool horizontalBar)
    : VTextEditorImp(parent, verticalBar, horizontalBar), fZone(new VAsiTextZone(this)) {
  SetScrolledView(fZone, true);
  fZone->AdjustHeight(kRedrawNone);
}

VAsiTextEditor::~VAsiTextEditor() = default;

bool VAsiTextEditor::CanUndo() { return fZone->HasUndo(); }

void VAsiTextEditor::ScrollChanged() { UpdateScrollBars(IsVisible() ? kRedrawNow : kRedrawNone); }

// Mode 0 puts the bytes in place of the selection; mode 1 replaces the whole text, selects its
// start and scrolls to the top. A length over the limit beeps and changes nothing.
bool VAsiTextEditor::SetTextBytes(const uint8_t* characters, int32_t length, int16_t mode) {
  if (length < 0 || (length > 0 && !characters)) return false;
  // Mode 0 counts what remains beside the selection, while mode 1 counts only the new text.
  if ((mode == 0 && length + fZone->GetLengthAfterReplace() > kAsiTextLimit) ||
      (mode == 1 && length > kAsiTextLimit)) {
    TbSysBeep(1);
    return false;
  }
  TbTEHandle te = fZone->GetRecord();
  RecordPort port(te);
  fZone->BeginUndo(false);
  if (mode == 1) TbTESetSelect(0, kMaxContent, te), TbTEDelete(te);
  if (length < 1) {
    // ApplyDefaultFont opens a bracket of its own; nested in this one it adds no separate undo
    // step.
    ApplyDefaultFont(6);
  } else if (mode == 0) {
    TbTEInsert(characters, length, te);
  } else {
    TbTESetText(characters, length, te);
    TbTESetSelect(0, 0, te);
  }
  if (mode == 1) fZone->SetOrigin(0, 0, true, kRedrawNone);
  fZone->EndUndo(true);
  fZone->AdjustHeight(kRedrawLater);
  SetChanged(true);
  return true;
}

// Returns a copy in Macintosh bytes, so the caller may keep it through later edits; offsets in it
// match the record's.
std::vector<uint8_t> VAsiTextEditor::GetTextBlock(bool whole) {
  TbTEHandle te = fZone->GetRecord();
  if (!te || !te->text) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(*te->text);
  const int32_t from = whole ? 0 : te->selStart, to = whole ? te->teLength : te->selEnd;
  return std::vector<uint8_t>(bytes + from, bytes + to);
}

void VAsiTextEditor::Delete(bool whole) {
  TbTEHandle te = fZone->GetRecord();
  RecordPort port(te);
  fZone->BeginUndo(false);
  if (whole) TbTESetSelect(0, kMaxContent, te);
  TbTEDelete(te);
  if (whole) fZone->SetOrigin(0, 0, true, kRedrawNone);
  fZone->EndUndo(true);
  TbTECalText(te);
  fZone->AdjustHeight(kRedrawLater);
  SetChanged(true);
}

void VAsiTextEditor::SetJustification(int16_t kind) {
  // Kinds 0 and 2 become the explicit flush values; any other kind is passed on as it stands.
  const int16_t just = kind == 0 ? kTbTEFlushLeft : kind == 2 ? kTbTEFlushRight : kind;
  fZone->BeginUndo(true);
  TbTESetAlignment(just, fZone->GetRecord());
  fZone->EndUndo(true);
  fZone->AdjustHeight(kRedrawLater);
  SetChanged(true);
}

// The common path for font, size, face and colour: only styles are saved for undo, then lines are
// recomputed, because a new font or size can move the breaks. The height is adjusted without
// drawing, so that scrolling to the selection and one later redraw are enough.
void VAsiTextEditor::StyleChange(int16_t mode, const TbTextStyle& style) {
  TbTEHandle te = fZone->GetRecord();
  RecordPort port(te);
  fZone->BeginUndo(true);
  TbTESetStyle(mode, &style, false, te);
  fZone->EndUndo(true);
  TbTECalText(te);
  fZone->AdjustHeight(kRedrawNone);
  if (IsVisible()) Refresh(), fZone->Invalidate(kRedrawLater);
}

// The mode goes in as the question and comes back with the bit still set only if the whole
// selection shares the font. The size, face and colour getters work the same way.
bool VAsiTextEditor::GetFont(int16_t* fontNumber) {
  int16_t mode = kTbTEFont;
  TbTextStyle style;
  TbTEContinuousStyle(&mode, &style, fZone->GetRecord());
  *fontNumber = style.font;
  return (mode & kTbTEFont) != 0;
}

void VAsiTextEditor::SetFont(int16_t fontNumber) {
  int16_t current = 0;
  // Setting what is already there would only replace the saved undo with an empty step. A mixed
  // selection makes GetFont answer false, so the font is then applied.
  if (GetFont(&current) && current == fontNumber) return;
  TbTextStyle style;
  style.font = fontNumber;
  StyleChange(kTbTEFont, style);
  SetChanged(true);
}

void VAsiTextEditor::SetFontSize(int16_t points) {
  int16_t current = 0;
  if (GetFontSize(&current) && current == points) return;
  if (points <= 0) return;
  TbTextStyle style;
  style.size = points;
  StyleChange(kTbTESize, style);
  SetChanged(true);
}

void VAsiTextEditor::SetFaceBit(uint8_t bit) {
  TbTextStyle style;
  style.face = bit;
  // Toggles the given bit over the selection instead of setting the face to it.
  StyleChange(kTbTEFace | kTbTEToggleFace, style);
}

void VAsiTextEditor::SetPlain() {
  TbTextStyle style;
  style.face = 0;
  TbTESetStyle(kTbTEFace, &style, false, fZone->GetRecord());
  TbTECalText(fZone->GetRecord());
  if (IsVisible()) fZone->Invalidate(kRedrawLater);
  SetChanged(true);
}

void VAsiTextEditor::SetTextColor(uint32_t color) {
  uint32_t current = 0;
  if (GetTextColor(&current) && current == color) return;
  TbTextStyle style;
  style.color = RGBOfWindows(color);
  StyleChange(kTbTEColor, style);
  SetChanged(true);
}

void VAsiTextEditor::ApplyDefaultFont(int16_t kind) {
  (void)kind;
  // The system dialog font, plain: the face setters toggle, so the face is set exactly here.
  fZone->BeginUndo(true);
  // A Pascal string: octal 015 is 13, the number of letters and spaces that follow, and must
  // change with the name.
  unsigned char name[] = "\015MS Sans Serif";
  TbTextStyle style;
  TbGetFontNumber(name, &style.font);
  style.size = 8;
  style.face = 0;
  // Colour is left out of the mode, so the text keeps its own.
  TbTESetStyle(kTbTEFont | kTbTESize | kTbTEFace, &style, false, fZone->GetRecord());
  fZone->EndUndo(true);
  TbTECalText(fZone->GetRecord());
}

bool VAsiTextEditor::GetFontName(VString& name) {
  int16_t number = 0;
  const bool same = GetFont(&number);
  unsigned char pascal[256] = {};
  TbGetFontName(number, pascal);
  // The first byte holds the length, and the name starts after it.
  name.FromChars(pascal + 1, 0, pascal[0], kCharSetMac);
  return same;
}

bool VAsiTextEditor::GetFace(uint8_t* face) {
  int16_t mode = kTbTEFace;
  TbTextStyle style;
  TbTEContinuousStyle(&mode, &style, fZone->GetRecord());
  *face = style.face;
  return (mode & kTbTEFace) != 0;
}

bool VAsiTextEditor::GetFontSize(int16_t* size) {
  int16_t mode = kTbTESize;
  TbTextStyle style;
  TbTEContinuousStyle(&mode, &style, fZone->GetRecord());
  *size = style.size == 0 ? 8 : style.size;
  return (mode & kTbTESize) != 0;
}

bool VAsiTextEditor::GetTextColor(uint32_t* color) {
  int16_t mode = kTbTEColor;
  TbTextStyle style;
  TbTEContinuousStyle(&mode, &style, fZone->GetRecord());
  *color = WindowsOfRGB(style.color);
  return (mode & kTbTEColor) != 0;
}

// Both ends are held inside the text: in 10 characters, 4 to 50 becomes 4 to 10. With the focus
// the change shows at once; without it the selection is only stored, and a reversed range is
// ignored.
void VAsiTextEditor::SetSelection(int32_t first, int32_t last) {
  TbTEHandle te = fZone->GetRecord();
  first = std::clamp(first, int32_t(0), te->teLength);
  last = std::clamp(last, int32_t(0), te->teLength);
  if (fZone->IsFocused() && IsVisible()) {
    RecordPort port(te);
    TbTESetSelect(first, last, te);
    fZone->Invalidate(kRedrawNow);
  } else if (last >= first) {
    TbTESetSelect(first, last, te);
  }
}

void VAsiTextEditor::GetSelection(int32_t* first, int32_t* last) {
  *first = fZone->GetRecord()->selStart;
  *last = fZone->GetRecord()->selEnd;
}

void VAsiTextEditor::Refresh() { fZone->ScrollToSelection(); }

// Searches bytes exactly, upper and lower case apart, and answers the offset or -1. In "one two
// one", searching "one" from 1 gives 8. Patterns that are empty or longer than 255 characters find
// nothing.
int32_t VAsiTextEditor::Find(int32_t from, const VString& text, bool select) {
  const int32_t length = text.GetLength();
  if (length > 255 || length == 0) return -1;
  std::u16string pattern(size_t(length), u'\0');
  for (int32_t n = 1; n <= length; ++n) pattern[size_t(n - 1)] = text.GetUniChar(n);
  const std::vector<uint8_t> wanted = MacOfUni(pattern);
  const std::vector<uint8_t> whole = GetTextBlock(true);
  if (wanted.empty()) return -1;
  // A start outside the text is moved to its nearest end, so the iterator stays valid; from the
  // very end the search finds nothing.
  const auto at = std::search(whole.begin() + std::clamp<ptrdiff_t>(from, 0, ptrdiff_t(whole.size())), whole.end(),
                              wanted.begin(), wanted.end());
  if (at == whole.end()) return -1;
  const int32_t found = int32_t(at - whole.begin());
  if (select) SetSelection(found, found + int32_t(wanted.size()));
  return found;
}

bool VAsiTextEditor::ReplaceRange(int32_t first, int32_t count, const std::u16string& text) {
  // Only what the Macintosh character set holds goes in.
  const std::vector<uint8_t> mac = MacOfUni(text);
  // Capping at one over the limit keeps the sums below within 32 bits, and such a text is still
  // refused.
  const int32_t added = int32_t(std::min<size_t>(mac.size(), size_t(kAsiTextLimit) + 1));
  // A count of -1 overwrites as many characters as are inserted.
  if (count == -1) count = added;
  const int32_t total = GetLength(true);
  if (first >= 0 && (first > total || count < 0)) return false;
  // With a total of 10, replacing 5 characters from 8 covers only the last 2.
  if (first >= 0) count = std::min(count, total - first);
  // A negative first means the selection. Otherwise the result is counted from the range: 10
  // characters, 3 added and 2 replaced make 11.
  const int32_t after = first < 0 ? added + fZone->GetLengthAfterReplace() : total + added - count;
  if (after > kAsiTextLimit) return false;
  TbTEHandle te = fZone->GetRecord();
  RecordPort port(te);
  fZone->BeginUndo(false);
  // A given range leaves the user's selection alone: it is pushed here and popped after the
  // change.
  if (first >= 0) PushSelection(), TbTESetSelect(first, first + count, te);
  TbTEDelete(te);
  TbTEInsert(mac.data(), int32_t(mac.size()), te);
  fZone->EndUndo(true);
  fZone->AdjustHeight(kRedrawLater);
  SetChanged(true);
  if (first >= 0) PopSelection();
  return true;
}

void VAsiTextEditor::Undo() {
  fZone->Undo();
  fZone->AdjustHeight(kRedrawLater);
  SetChanged(true);
}

bool VAsiTextEditor::ApplyStyleRuns(const uint8_t* runs, size_t size, int16_t mode) {
  std::vector<VTextStyleRun> parsed;
  // The runs are parsed before the record is touched, so unreadable or empty data changes nothing.
  if (!runs || !ReadStyleScrap(runs, size, parsed) || parsed.empty()) return false;
  TbTEHandle te = fZone->GetRecord();
  RecordPort port(te);
  fZone->BeginUndo(true);
  // A nonzero mode hands the scrap over whole; mode 0, or a handle that could not be made, applies
  // the parsed runs one by one.
  TbHandle scrap = mode != 0 ? TbNewHandle(int32_t(size)) : nullptr;
  if (scrap) {
    std::memcpy(*scrap, runs, size);
    TbTEUseStyleScrap(0, kMaxContent, scrap, false, te);
    TbDisposeHandle(scrap);
    fZone->EndUndo(true);
  } else {
    PushSelection();
    for (size_t n = 0; n < parsed.size(); ++n) {
      // A run reaches to the start of the next, and the last to the end of the text: runs at 0 and
      // 12 cover 0 to 12 and 12 to 32767.
      const int32_t to = n + 1 < parsed.size() ? parsed[n + 1].first : kMaxContent;
      TbTESetSelect(parsed[n].first, to, te);
      TbTextStyle style;
      style.font = parsed[n].font, style.face = parsed[n].face, style.size = parsed[n].size;
      style.color = TbRGBColor{parsed[n].red, parsed[n].green, parsed[n].blue};
      TbTESetStyle(kTbTEAllStyle, &style, false, te);
    }
    fZone->EndUndo(true);
    // The loop left the last run selected, so the user's selection is put back here.
    PopSelection();
  }
  TbTECalText(te);
  fZone->AdjustHeight(kRedrawLater);
  SetChanged(true);
  return true;
}

// Copies the selection's styles into a vector and releases the handle, so the caller owns plain
// bytes; without a scrap the result is empty.
std::vector<uint8_t> VAsiTextEditor::GetStyleScrap() {
  TbHandle scrap = TbTEGetStyleScrap(fZone->GetRecord());
  if (!scrap) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(*scrap);
  std::vector<uint8_t> out(bytes, bytes + TbGetHandleSize(scrap));
  TbDisposeHandle(scrap);
  return out;
}
