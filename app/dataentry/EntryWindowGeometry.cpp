/*
 * Derives the sizes an entry window may take from its form, applies them, lays the content out
 * again, and stores window places per form and user. Sizing, moving and zooming act on the
 * platform window, and UpdateGlobalPosition then refreshes the wrapper, whose width and height the
 * later steps read. Layout is a separate step: ResizeEntryContent compares the window with the
 * size recorded at the last layout and shifts objects by the difference. Places live in one
 * resource per form as a packed array of 10-byte entries, searched by user; saving needs that
 * resource to exist already.
 */
#include "app/dataentry/EntryWindowGeometry.h"

#include <algorithm>
#include <cstring>

#include "app/dataentry/FormSizes.h"
#include "forms/runtime/FormSplitters.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/ApplicationServices.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/ToolboxResources.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/FrameWindows.h"
#include "toolbox/system/WindowSizing.h"
#include "toolbox/views/FrameMessages.h"

namespace {

// One entry: the user's signed byte, a byte not written, the rectangle's four 16-bit values in the
// program's memory order.
struct PositionEntry {
  int8_t user;
  uint8_t unused;
  int16_t top, left, bottom, right;
};
// The array is stepped by kWindowPositionEntrySize and its fields are read at the offsets 2, 4, 6
// and 8, so two single bytes and four 16-bit values must stay exactly 10 bytes.
static_assert(sizeof(PositionEntry) == kWindowPositionEntrySize);

constexpr int16_t kLowestStoredUser = -128, kHighestStoredUser = 127;

// Copies field by field because the bytes come from a resource block and need not be aligned for
// 16-bit access.
PositionEntry EntryAt(const uint8_t* bytes) {
  PositionEntry e{};
  e.user = int8_t(bytes[0]);
  e.unused = bytes[1];
  std::memcpy(&e.top, bytes + 2, 2);
  std::memcpy(&e.left, bytes + 4, 2);
  std::memcpy(&e.bottom, bytes + 6, 2);
  std::memcpy(&e.right, bytes + 8, 2);
  return e;
}

// Byte 1 is left as it is: an existing entry keeps its value, and SaveEntryWindowPosition zeroes a
// new entry before calling this.
void PutEntry(uint8_t* bytes, int8_t user, const TbRect& r) {
  bytes[0] = uint8_t(user);
  std::memcpy(bytes + 2, &r.top, 2);
  std::memcpy(bytes + 4, &r.left, 2);
  std::memcpy(bytes + 6, &r.bottom, 2);
  std::memcpy(bytes + 8, &r.right, 2);
}

// The index of the user's entry among the whole entries, -1 when none.
int32_t FindUserEntry(const uint8_t* bytes, int32_t count, int16_t user) {
  // With several entries for one user the first wins, for reading and for saving alike.
  for (int32_t i = 0; i < count; ++i)
    if (EntryAt(bytes + int64_t(i) * kWindowPositionEntrySize).user == user) return i;
  return -1;
}

// The entry keeps the user in a signed byte. Without this test user 200 would be stored as -56 and
// share that user's place.
bool StorableUser(int16_t user) { return user >= kLowestStoredUser && user <= kHighestStoredUser; }

// A place the window can be shown at: not empty, not beyond what a window may be, on the screen.
bool UsablePlace(const TbRect& r) {
  if (r.bottom <= r.top || r.right <= r.left) return false;
  // The differences are computed as int, so extreme 16-bit edges do not wrap: -32768 to 32767
  // gives 65535 and is refused.
  if (r.bottom - r.top > kWindowLargest || r.right - r.left > kWindowLargest) return false;
  TbRect screen{};
  GetMainClientBounds(&screen, true);
  // Any overlap with the screen is enough; a window that merely touches an edge from outside does
  // not count.
  return r.left < screen.right && r.right > screen.left && r.top < screen.bottom && r.bottom > screen.top;
}

// The sizing of a form along one axis, so that width and height go through the same rule.
struct Direction {
  bool fixed;
  bool autoSize;
  int16_t formMin, formMax;
};

// A fixed direction gets equal limits. Otherwise, with autoSize, offset 10, widest page 400 and
// formMin 300, the minimum is 410; a formMax of 350 is then raised to 410, so the maximum never
// lies below the minimum. Sums are made in 32 bits and capped at kWindowLargest before they are
// narrowed.
void DirectionLimits(const Direction& d, int16_t offset, int16_t contentSize, int16_t widestPage, int16_t* minimum,
                     int16_t* maximum) {
  if (d.fixed) {
    *minimum = *maximum = int16_t(std::min<int32_t>(offset + contentSize, kWindowLargest));
    return;
  }
  int32_t least = d.autoSize ? offset + widestPage : offset;
  least = std::max<int32_t>(least, d.formMin);
  *minimum = int16_t(std::min<int32_t>(least, kWindowLargest));
  *maximum = std::max(*minimum, std::min<int16_t>(d.formMax, kWindowLargest));
}

}  // namespace

EntryWindowLimits GetEntryWindowLimits(const VFormContext& context, TbTypeCode windowKind) {
  EntryWindowLimits limits;
  // Process windows ignore the form: they get their own minimums and keep the default maximums.
  if (windowKind == kProcessWindowKindCode) {
    limits.minWidth = kProcessWindowMinWidth;
    limits.minHeight = kProcessWindowMinHeight;
    return limits;
  }
  const FormRecord* form = context.GetForm();
  if (!form) return limits;
  const ObjectRect content = context.GetContentRect();
  const int16_t left = context.GetContentLeft();
  // The width includes the strip left of the content, while the height below has offset 0, in step
  // with WindowToFormPoint, which shifts only h.
  DirectionLimits({form->sizing.fixedH, form->sizing.autoSizeH, form->minWidth, form->maxWidth}, left,
                  int16_t(content.right - content.left), WidestPageWidth(context), &limits.minWidth, &limits.maxWidth);
  DirectionLimits({form->sizing.fixedV, form->sizing.autoSizeV, form->minHeight, form->maxHeight}, 0,
                  int16_t(content.bottom - content.top), TallestPageHeight(context), &limits.minHeight, &limits.maxHeight);
  return limits;
}

bool FitEntryWindow(const VFormContext& context, VFormWindow& window, TbTypeCode windowKind) {
  const EntryWindowLimits limits = GetEntryWindowLimits(context, windowKind);
  const int32_t width = window.GetWidth(), height = window.GetHeight();
  const int32_t fitWidth = std::min<int32_t>(std::max<int32_t>(width, limits.minWidth), limits.maxWidth);
  const int32_t fitHeight = std::min<int32_t>(std::max<int32_t>(height, limits.minHeight), limits.maxHeight);
  // A window already within the limits is not touched, so no needless resize is set off.
  if (fitWidth == width && fitHeight == height) return false;
  SizeEntryWindow(window, int16_t(fitWidth), int16_t(fitHeight));
  return true;
}

// The entry's window is the porting layer's, which the form window only wraps: it is sized and moved
// there, and the wrapper reads its new place back.
void SizeEntryWindow(VFormWindow& window, int16_t width, int16_t height) {
  TbSizeWindow(window.GetMacWindow(), width, height, true);
  window.UpdateGlobalPosition(false);
}

void GrowEntryWindow(VFormWindow& window, TbPoint press, const EntryWindowLimits& limits) {
  // The wrapper is refreshed only when the window really changed size.
  if (GrowWindowBetween(window.GetMacWindow(), press, limits.minWidth, limits.maxWidth, limits.minHeight,
                        limits.maxHeight))
    window.UpdateGlobalPosition(false);
}

void DragEntryWindow(VFormWindow& window, TbPoint press) {
  TbDragWindow(window.GetMacWindow(), press, nullptr);
  window.UpdateGlobalPosition(false);
}

bool ZoomEntryWindow(VFormWindow& window, TbPoint press, int16_t part, const EntryWindowLimits& limits) {
  TbWindowPtr macWindow = window.GetMacWindow();
  // Nothing changes unless the tracking reports a release inside the box.
  if (!TbTrackBox(macWindow, press, part)) return false;
  ZoomWindow(macWindow, part == kTbInZoomOut);
  // Must precede the reads below, which would otherwise measure the window as it was before the
  // zoom.
  window.UpdateGlobalPosition(false);
  const int32_t width = window.GetWidth(), height = window.GetHeight();
  // std::clamp is undefined when the upper bound is below the lower, hence the inner max. A window
  // zoomed to 1200 with a maximum of 800 is brought back to 800.
  const int16_t fitWidth = int16_t(std::clamp<int32_t>(width, limits.minWidth, std::max(limits.minWidth, limits.maxWidth)));
  const int16_t fitHeight = int16_t(std::clamp<int32_t>(height, limits.minHeight, std::max(limits.minHeight, limits.maxHeight)));
  if (fitWidth != width || fitHeight != height) SizeEntryWindow(window, fitWidth, fitHeight);
  return true;
}

bool ResizeEntryContent(VFormContext& context, VFormWindow& window, EntryContentSize& content, bool sendNow, bool force,
                        bool* pending) {
  int16_t v = int16_t(window.GetHeight()), h = int16_t(window.GetWidth());
  WindowToFormPoint(context, &v, &h);
  // A window narrower than the strip would give a negative form width, which counts as 0.
  const int16_t width = std::max<int16_t>(h, 0), height = std::max<int16_t>(v, 0);
  // An unchanged size ends here, with no layout, no event and *pending untouched, unless the
  // caller forces it.
  if (!force && width == content.width && height == content.height) return false;
  window.GetView()->SetSize(window.GetWidth(), window.GetHeight(), kRedrawLater);
  // Going from 600 to 650 gives dw = 50, and the objects are shifted with the old edge 600. The
  // recorded size may therefore be overwritten only after both shifts.
  const int16_t dw = int16_t(width - content.width), dh = int16_t(height - content.height);
  // The old far edges are the lines the anchored objects follow.
  ShiftObjectsForWidth(context, content.width, dw, content.limitWidth);
  ShiftObjectsForHeight(context, content.height, dh, content.limitHeight);
  content.width = width;
  content.height = height;
  context.UpdateView();
  window.GetView()->InvalidateRect(0, 0, window.GetWidth(), window.GetHeight(), kRedrawLater);
  // The event comes after the layout, so the form's method finds the objects at their new places.
  // When it is deferred, *pending is only ever set, never cleared, so several resizes can share
  // one flag; with no flag given, no event is sent.
  if (sendNow) {
    if (FormEntry* entry = context.GetEntryContext()) entry->SendFormEvent(nullptr, kEventResize, 0);
    else context.RunFormMethodForEvent(kEventResize);
  } else if (pending) {
    *pending = true;
  }
  return true;
}

// The entry windows show no scroll bars: only the palette's strip lies before the content.
void WindowToFormPoint(const VFormContext& context, int16_t*, int16_t* h) { *h = int16_t(*h - context.GetContentLeft()); }

int16_t EntryPositionUser() {
  const int16_t user = Installed<ApplicationServices>().currentUserId();
  return user <= 0 ? 1 : user;
}

TbPoint EntryWindowPlace(int16_t h, int16_t v) {
  // TbPoint takes the vertical coordinate first, the reverse of the parameters.
  TbPoint place{v, h};
  // Without a frame the system would measure the front window instead.
  if (!TbMainFrameFromId(TbGetLayerOption(kTbMainFrameOption))) return place;
  VSystem system;
  TbRect client{}, area{};
  system.GetMainClientBounds(&client);
  // A frame without width gives no usable origin, so the point stays as passed.
  if (client.right <= client.left) return place;
  system.GetDocumentArea(ToolbarMargins{}, &area);
  // With the client at 100, the document area 60 inside it and h = 20, the window opens at 180.
  place.h = int16_t(client.left + area.left + h);
  place.v = int16_t(client.top + area.top + v);
  return place;
}

bool ReadEntryWindowPosition(int16_t formNumber, int16_t user, TbRect* place) {
  if (formNumber == 0 || !StorableUser(user)) return false;
  TbHandle positions = GetPseudoResource(kWindowPositionsType, formNumber, false);
  if (!positions) return false;
  const int32_t size = TbGetHandleSize(positions);
  // 25 bytes are not a whole number of 10-byte entries, so nothing is read from them.
  // SaveEntryWindowPosition is more lenient and keeps the whole entries.
  if (size < 0 || size % kWindowPositionEntrySize != 0) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*positions);
  const int32_t found = FindUserEntry(bytes, size / kWindowPositionEntrySize, user);
  if (found < 0) return false;
  const PositionEntry e = EntryAt(bytes + int64_t(found) * kWindowPositionEntrySize);
  const TbRect r{e.top, e.left, e.bottom, e.right};
  // Checked before *place is written, so the caller's rectangle is unchanged on every false
  // return.
  if (!UsablePlace(r)) return false;
  *place = r;
  return true;
}

void MakeEntryWindowPositions(int16_t formNumber) {
  if (formNumber == 0 || CurPseudoResFile() == 0) return;
  if (GetPseudoResource(kWindowPositionsType, formNumber, false)) return;
  TbHandle empty = TbNewHandle(0);
  // Once added, the handle belongs to the resource; if adding fails it is still owned here and
  // must be released.
  if (empty && !AddPseudoResource(empty, kWindowPositionsType, formNumber)) TbDisposeHandle(empty);
}

bool SaveEntryWindowPosition(int16_t formNumber, const VFormWindow& window) {
  const int16_t user = EntryPositionUser();
  if (formNumber == 0 || CurPseudoResFile() == 0 || !StorableUser(user)) return false;
  TbHandle positions = GetPseudoResource(kWindowPositionsType, formNumber, false);
  if (!positions) return false;
  TbRect place{};
  TbGetWindowContentRect(window.GetMacWindow(), &place);
  // Only whole entries are kept: a damaged tail is dropped with this write.
  const int32_t size = std::max(TbGetHandleSize(positions), 0);
  // 25 bytes hold 2 whole entries. A new user makes that 3 entries and 30 bytes, a known one
  // leaves 2 and 20 bytes.
  const int32_t count = size / kWindowPositionEntrySize;
  int32_t index = FindUserEntry(reinterpret_cast<const uint8_t*>(*positions), count, user);
  const int32_t kept = index >= 0 ? count : count + 1;
  if (index < 0) index = count;
  TbSetHandleSize(positions, kept * kWindowPositionEntrySize);
  // Resizing can fail for lack of memory. The size is read back so that no entry is written past
  // the end of the block.
  if (TbGetHandleSize(positions) != kept * kWindowPositionEntrySize) return false;
  // The handle is dereferenced again because resizing may have moved the block.
  auto* bytes = reinterpret_cast<uint8_t*>(*positions);
  if (index == count) std::memset(bytes + int64_t(index) * kWindowPositionEntrySize, 0, kWindowPositionEntrySize);
  PutEntry(bytes + int64_t(index) * kWindowPositionEntrySize, int8_t(user), place);
  ChangedPseudoResourceChecked(positions, true);
  MarkPseudoResourcePurgeable(positions);
  return true;
}
