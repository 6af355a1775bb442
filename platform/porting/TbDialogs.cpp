/*
 * Builds dialogs from item lists, draws them and turns events into item hits. Live dialogs are
 * listed in the current state, and a window is looked up there before it is treated as a dialog,
 * so other windows and disposed dialogs are turned away. TbOwnModalDialog is the waiting loop: it
 * offers an event to the filter first, then gives dialog events to TbDialogSelect, which finds the
 * item by point or key. Changing an item's text, hilite or value redraws it at once.
 */
#include "platform/porting/TbDialogs.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/host/HostStopSignals.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDialogItemDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTraps.h"

namespace {

constexpr uint32_t kModalSleepTicks = 6;

std::vector<TbDialogRecord*>& Dialogs() { return CurrentPortingState().windows.dialogs; }

TbDialogRecord* AsDialog(TbWindowPtr window) {
  auto& d = Dialogs();
  // The pointer is only compared with the list, not followed, so a null or stale one simply isn't
  // found. The cast relies on the window standing first in the dialog record.
  auto it = std::find(d.begin(), d.end(), reinterpret_cast<TbDialogRecord*>(window));
  return it == d.end() ? nullptr : *it;
}

// Resource numbers are big-endian whatever the host: the bytes FF FE give -2.
int16_t ReadBig16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }

// ^0 to ^3 replaced by the alert texts; a caret before anything else stays as it is.
void SubstituteAlertTexts(unsigned char* text) {
  // Built apart from the source, since a replacement may be longer than its marker, and cut at 255
  // characters. With "Memo" as the first text, "Save ^0?" becomes "Save Memo?". Inserted text is
  // not searched again, so a marker inside it stays.
  TbStr255 out = {0};
  for (int i = 1; i <= text[0]; ++i) {
    const bool marker = text[i] == '^' && i < text[0] && text[i + 1] >= '0' && text[i + 1] <= '3';
    const unsigned char* part = marker ? CurrentPortingState().windows.alertTexts[text[i + 1] - '0'] : nullptr;
    const int length = part ? part[0] : 1;
    const unsigned char* from = part ? part + 1 : text + i;
    for (int k = 0; k < length && out[0] < 255; ++k) out[++out[0]] = from[k];
    // Steps over the digit as well as the caret.
    if (marker) ++i;
  }
  std::memcpy(text, out, size_t(out[0]) + 1);
}

// The item list: a 16-bit count less one, then per item 4 spare bytes, the rectangle, the kind
// byte, the data length and the data, padded to an even length.
bool ParseItems(TbHandle items, std::vector<TbDialogItem>* out) {
  // No list at all counts as a dialog without items, not as a failure.
  if (!items || !*items) return true;
  int32_t size = TbGetHandleSize(items);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*items);
  if (size < 2) return false;
  // The stored count is one less than the real one, so -1 means an empty list.
  int32_t count = int32_t(ReadBig16(p)) + 1, at = 2;
  for (int32_t i = 0; i < count; ++i) {
    // The fixed part is 4 spare bytes, 8 for the rectangle and one each for kind and length. The
    // data is checked separately, once its length is known.
    if (at + 14 > size) return false;
    TbDialogItem item{};
    item.rect = TbRect{ReadBig16(p + at + 4), ReadBig16(p + at + 6), ReadBig16(p + at + 8), ReadBig16(p + at + 10)};
    uint8_t kind = p[at + 12], length = p[at + 13];
    at += 14;
    if (at + length > size) return false;
    item.kind = int16_t(kind & 0x7F);
    item.enabled = (kind & kTbItemDisabled) ? 0 : 1;
    if (item.kind == kTbButtonItem || item.kind == kTbCheckBoxItem || item.kind == kTbRadioItem ||
        item.kind == kTbStaticTextItem || item.kind == kTbEditTextItem) {
      item.text[0] = length;
      std::memcpy(item.text + 1, p + at, length);
      // The alert texts go in while the list is parsed, so TbParamText has to be called before the
      // dialog is made; later calls do not change it.
      if (item.kind == kTbStaticTextItem) SubstituteAlertTexts(item.text);
    } else if ((item.kind == kTbIconItem || item.kind == kTbPictureItem) && length >= 2) {
      item.resourceNumber = ReadBig16(p + at);
    }
    // A data length of 5 moves on by 6, keeping the next item at an even offset.
    at += length + (length & 1);
    out->push_back(item);
  }
  return true;
}

// Item numbers start at 1. An unknown dialog or a number out of range gives null, which the
// accessors below take as "no such item".
TbDialogItem* Item(TbDialogPtr dialog, int16_t item) {
  TbDialogRecord* d = AsDialog(dialog);
  if (!d || item < 1 || item > d->itemCount) return nullptr;
  return &d->items[item - 1];
}

bool IsControl(int16_t kind) { return kind >= kTbButtonItem && kind <= kTbResourceControlItem; }

void DrawItem(TbDialogRecord* d, int16_t number) {
  const TbDialogItem& item = d->items[number - 1];
  // Only item 1 can be the default button, and only if it is a push button.
  TbDrawDialogItem(item, number == 1 && item.kind == kTbButtonItem, number == d->editField);
}

// Draws in the dialog's port, the caller's port and the dialog port's pen and colour put back afterwards.
class DialogPortSetter {
 public:
  // The caller's port is noted before the switch, the pen and colour after it, because those
  // belong to the dialog's port.
  explicit DialogPortSetter(TbDialogRecord* d) : fSaved(TbGetPort()) {
    TbSetPort(&d->window.port);
    TbGetPenState(&fPen);
    TbGetForeColor(&fFore);
    TbPenNormal();
  }
  ~DialogPortSetter() {
    // Colour and pen go back while the dialog's port is still current; restoring the port first
    // would apply them to the caller's.
    TbRGBForeColor(&fFore);
    TbSetPenState(&fPen);
    TbSetPort(fSaved);
  }
  DialogPortSetter(const DialogPortSetter&) = delete;
  DialogPortSetter& operator=(const DialogPortSetter&) = delete;

 private:
  TbPort* fSaved;
  TbPenState fPen;
  TbRGBColor fFore;
};

void RedrawItem(TbDialogPtr dialog, int16_t number) {
  TbDialogRecord* d = AsDialog(dialog);
  if (!d || number < 1 || number > d->itemCount) return;
  DialogPortSetter port(d);
  DrawItem(d, number);
}

TbDialogRecord* FrontDialog() { return AsDialog(TbOwnFrontWindow()); }

bool HitByPoint(TbDialogRecord* d, TbPoint global, int16_t* itemHit) {
  TbPoint local = global;
  // Item rectangles are in the window's local coordinates, while events carry global ones.
  TbPortGlobalToLocal(&d->window.port, &local);
  for (int16_t i = 0; i < d->itemCount; ++i) {
    const TbDialogItem& item = d->items[i];
    if (!TbPtInRect(local, &item.rect)) continue;
    // The first item that contains the point decides. If it is disabled or inactive, nothing is
    // hit, even when a later item lies under the same point.
    if (!item.enabled || (IsControl(item.kind) && item.hilite == kTbInactiveHilite)) return false;
    *itemHit = int16_t(i + 1);
    return true;
  }
  return false;
}

bool HitByKey(TbDialogRecord* d, const TbEventRecord* event, int16_t* itemHit) {
  uint8_t c = uint8_t(event->message & 0xFF);
  // Return (13) and Enter (3) stand for item 1, and Escape (27) below for item 2, so these keys do
  // not reach the edit text.
  if ((c == 13 || c == 3) && d->itemCount >= 1) {
    *itemHit = 1;
    return true;
  }
  if (c == 27 && d->itemCount >= 2) {
    *itemHit = 2;
    return true;
  }
  TbDialogItem* edit = Item(&d->window, d->editField);
  if (!edit) return false;
  // Typing works at the end of the text only: backspace drops the last character and other keys
  // append one. At 255 characters a key adds nothing but is still reported as a hit on the field.
  if (c == 8) {
    if (edit->text[0] > 0) --edit->text[0];
  } else if (edit->text[0] < 255) {
    edit->text[++edit->text[0]] = c;
  }
  RedrawItem(&d->window, d->editField);
  *itemHit = d->editField;
  return true;
}

}  // namespace

void TbParamText(const unsigned char* text0, const unsigned char* text1, const unsigned char* text2,
                 const unsigned char* text3) {
  const unsigned char* texts[4] = {text0, text1, text2, text3};
  for (int i = 0; i < 4; ++i) {
    // A null argument keeps the text set earlier.
    if (texts[i]) std::memcpy(CurrentPortingState().windows.alertTexts[i], texts[i], size_t(texts[i][0]) + 1);
  }
}

TbDialogPtr TbNewDialog(const TbRect* bounds, const unsigned char* title, bool visible, int16_t procID,
                        TbWindowPtr behind, bool goAwayFlag, int32_t refCon, TbHandle items) {
  std::vector<TbDialogItem> parsed;
  // Parsed before anything is allocated, so a damaged list leaves nothing to undo.
  if (!ParseItems(items, &parsed)) return nullptr;
  TbDialogRecord* d = new (std::nothrow) TbDialogRecord{};
  if (!d) return nullptr;
  d->itemCount = int16_t(parsed.size());
  d->items = new (std::nothrow) TbDialogItem[parsed.size() + 1];
  if (!d->items) {
    delete d;
    return nullptr;
  }
  std::copy(parsed.begin(), parsed.end(), d->items);
  // The first edit text in the list receives the keys.
  for (int16_t i = 0; i < d->itemCount; ++i) {
    if (d->items[i].kind == kTbEditTextItem) {
      d->editField = int16_t(i + 1);
      break;
    }
  }
  // Listed before the window is made, so a lookup during TbNewCWindow already finds the dialog. If
  // the window fails, the entry comes off again before the record is freed.
  Dialogs().push_back(d);
  TbWindowPtr w = TbNewCWindow(&d->window, bounds, title, visible, procID, behind, goAwayFlag, refCon);
  if (!w) {
    Dialogs().pop_back();
    delete[] d->items;
    delete d;
    return nullptr;
  }
  w->windowKind = kTbDialogKind;
  // Drawn at once, so that it is seen before its update event, which waits behind any typing.
  if (visible) TbDrawDialog(w);
  return w;
}

TbDialogPtr TbGetNewDialog(int16_t dialogID, void*, TbWindowPtr behind) {
  TbHandle d = TbGetResource(TbFourCC("DLOG"), dialogID);
  // 20 fixed bytes plus the title's length byte are the least the resource can hold.
  if (!d || !*d || TbGetHandleSize(d) < 21) return nullptr;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*d);
  int32_t size = TbGetHandleSize(d);
  TbRect bounds{ReadBig16(p), ReadBig16(p + 2), ReadBig16(p + 4), ReadBig16(p + 6)};
  int16_t procID = ReadBig16(p + 8);
  bool visible = p[10] != 0, goAway = p[12] != 0;
  int32_t refCon = int32_t(uint32_t(p[14]) << 24 | uint32_t(p[15]) << 16 | uint32_t(p[16]) << 8 | p[17]);
  int16_t itemsID = ReadBig16(p + 18);
  TbStr255 title = {0};
  // A title that would run past the end of the resource is left empty, and the dialog is still
  // made.
  if (20 + 1 + p[20] <= size) std::memcpy(title, p + 20, size_t(p[20]) + 1);
  TbHandle items = TbGetResource(TbFourCC("DITL"), itemsID);
  // A missing item list means no dialog here, although TbNewDialog itself accepts a null handle.
  if (!items) return nullptr;
  return TbNewDialog(&bounds, title, visible, procID, behind, goAway, refCon, items);
}

void TbDisposeDialog(TbDialogPtr dialog) {
  TbDialogRecord* d = AsDialog(dialog);
  if (!d) return;
  // The window lives inside the record, so it is closed while the record still exists and is still
  // listed. One that is already closed is skipped.
  if (TbIsWindow(dialog)) TbCloseWindow(dialog);
  Dialogs().erase(std::find(Dialogs().begin(), Dialogs().end(), d));
  delete[] d->items;
  delete d;
}

bool TbIsDialog(TbWindowPtr window) { return AsDialog(window) != nullptr; }

bool TbIsDialogEvent(const TbEventRecord* event) {
  if (!event) return false;
  switch (event->what) {
    case kTbUpdateEvt:
    case kTbActivateEvt:
      return TbIsDialog(TbWindowFromMessage(event->message));
    case kTbMouseDown: {
      TbWindowPtr w;
      // The order matters: TbFindWindow fills in w, which the two later tests read. Clicks count
      // only in the front window here, a condition TbDialogSelect does not make.
      return TbFindWindow(event->where, &w) == kTbInContent && TbIsDialog(w) && w == TbOwnFrontWindow();
    }
    case kTbKeyDown:
    case kTbAutoKey:
      return FrontDialog() != nullptr;
    default:
      return false;
  }
}

// True only when an item was hit. An update is handled in full and still gives false, though with
// the dialog filled in.
bool TbDialogSelect(const TbEventRecord* event, TbDialogPtr* dialog, int16_t* itemHit) {
  if (!event || !dialog || !itemHit) return false;
  *dialog = nullptr;
  *itemHit = 0;
  switch (event->what) {
    case kTbUpdateEvt: {
      TbWindowPtr w = TbWindowFromMessage(event->message);
      if (!TbIsDialog(w)) return false;
      *dialog = w;
      // The pair around the drawing marks the window's pending area as dealt with, so the same
      // update is not reported again.
      TbBeginUpdate(w);
      TbDrawDialog(w);
      TbEndUpdate(w);
      return false;
    }
    case kTbMouseDown: {
      TbWindowPtr w;
      if (TbFindWindow(event->where, &w) != kTbInContent || !TbIsDialog(w)) return false;
      *dialog = w;
      return HitByPoint(AsDialog(w), event->where, itemHit);
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      TbDialogRecord* d = FrontDialog();
      if (!d) return false;
      *dialog = &d->window;
      return HitByKey(d, event, itemHit);
    }
    default:
      return false;
  }
}

void TbDrawDialog(TbDialogPtr dialog) {
  TbDialogRecord* d = AsDialog(dialog);
  if (!d) return;
  DialogPortSetter port(d);
  // Drawn in list order, so where items overlap the later one shows on top.
  for (int16_t i = 1; i <= d->itemCount; ++i) DrawItem(d, i);
}

void TbModalDialog(TbModalFilterProc filter, int16_t* itemHit) {
  TbTrapAs<TbModalDialogProc>(kTrapModalDialog)(filter, itemHit);
}

void TbOwnModalDialog(TbModalFilterProc filter, int16_t* itemHit) {
  // Without a place for the result the loop could not report a hit, so it does not start.
  if (!itemHit) return;
  *itemHit = 0;
  // The program's stop (SIGTERM, the display gone) cannot reach the loop that shows the dialog: the
  // wait ends with nothing hit, which ends an alert.
  const uint32_t stops = HostStopsAsked();
  // Compared with the count at entry, so a stop asked for earlier does not end this dialog.
  for (;;) {
    if (HostStopsAsked() != stops || DisplayConnectionLost()) return;
    TbDialogRecord* front = FrontDialog();
    if (!front) return;
    TbEventRecord e;
    TbWaitNextEvent(kTbEveryEvent, &e, kModalSleepTicks, nullptr);
    // Looked up again because the dialog may have been closed, or another window brought forward,
    // during the wait.
    front = FrontDialog();
    if (!front) return;
    // The filter comes before the null-event test, so it also sees the null events of idle waits
    // and can end the dialog on them. The item number is then whatever it stored.
    if (filter && filter(&front->window, &e, itemHit)) return;
    if (e.what == kTbNullEvent) continue;
    TbDialogPtr hitDialog;
    if (TbIsDialogEvent(&e)) {
      // A hit in a dialog other than the front one does not end the wait, and its item number is
      // cleared.
      if (TbDialogSelect(&e, &hitDialog, itemHit) && hitDialog == &front->window) return;
      *itemHit = 0;
    } else if (e.what == kTbUpdateEvt) {  // another window's update is not ours to draw: consume it
      TbWindowPtr w = TbWindowFromMessage(e.message);
      // Nothing is drawn between the two calls; they only settle the update, which would otherwise
      // keep coming back.
      TbBeginUpdate(w);
      TbEndUpdate(w);
    }
  }
}

int16_t TbCountDialogItems(TbDialogPtr dialog) {
  TbDialogRecord* d = AsDialog(dialog);
  return d ? d->itemCount : 0;
}

bool TbGetDialogItem(TbDialogPtr dialog, int16_t item, int16_t* kind, TbRect* rect) {
  TbDialogItem* i = Item(dialog, item);
  if (!i) return false;
  // The disabled flag is combined with the kind as in the item list, so callers must mask it off
  // before comparing kinds.
  if (kind) *kind = int16_t(i->kind | (i->enabled ? 0 : kTbItemDisabled));
  if (rect) *rect = i->rect;
  return true;
}

void TbGetDialogItemText(TbDialogPtr dialog, int16_t item, unsigned char* text) {
  if (!text) return;
  TbDialogItem* i = Item(dialog, item);
  if (!i) {
    // An unknown item gives an empty text, so the caller's buffer always holds a valid string.
    text[0] = 0;
    return;
  }
  std::memcpy(text, i->text, size_t(i->text[0]) + 1);
}

void TbSetDialogItemText(TbDialogPtr dialog, int16_t item, const unsigned char* text) {
  TbDialogItem* i = Item(dialog, item);
  if (!i || !text) return;
  // Copied as it is: markers such as ^0 are not replaced here.
  std::memcpy(i->text, text, size_t(text[0]) + 1);
  RedrawItem(dialog, item);
}

uint8_t TbGetDialogItemHilite(TbDialogPtr dialog, int16_t item) {
  TbDialogItem* i = Item(dialog, item);
  return i ? i->hilite : 0;
}

void TbSetDialogItemHilite(TbDialogPtr dialog, int16_t item, uint8_t hilite) {
  TbDialogItem* i = Item(dialog, item);
  // An unchanged hilite returns early, which spares a needless redraw.
  if (!i || i->hilite == hilite) return;
  i->hilite = hilite;
  RedrawItem(dialog, item);
}

int16_t TbGetDialogItemValue(TbDialogPtr dialog, int16_t item) {
  TbDialogItem* i = Item(dialog, item);
  return i && (i->kind == kTbCheckBoxItem || i->kind == kTbRadioItem) ? i->value : int16_t(0);
}

void TbSetDialogItemValue(TbDialogPtr dialog, int16_t item, int16_t value) {
  TbDialogItem* i = Item(dialog, item);
  if (!i || (i->kind != kTbCheckBoxItem && i->kind != kTbRadioItem)) return;
  // Reduced to 0 or 1 before the comparison, so setting 5 on a marked box changes nothing. Other
  // radio buttons are not touched; clearing the rest of a group is up to the caller.
  value = value != 0 ? 1 : 0;
  if (i->value == value) return;
  i->value = value;
  RedrawItem(dialog, item);
}
