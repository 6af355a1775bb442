// EntryWindowGeometry: the window of an entry follows its form: its size limits come from the form's
// sizing (a fixed direction cannot be resized, an automatic one is at least as large as its widest
// page), its content is laid out again when the window changes size (objects anchored to the right
// or bottom edge follow it, growable ones stretch, form event 29 tells the method), and each user's
// last place of a form's window is kept in the structure's 'POSW' resource of the form's number,
// so that the next opening puts it back. That resource is read bounded by its data: a size that is
// not whole entries, or a place that is empty or off every screen, is refused.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VFormContext;
class VFormWindow;

constexpr TbTypeCode kWindowPositionsType = TbFourCC("POSW");
constexpr int32_t kWindowPositionEntrySize = 10;
// A window of that kind code is never smaller than this.
constexpr TbTypeCode kProcessWindowKindCode = TbFourCC("PROC");
constexpr int16_t kProcessWindowMinWidth = 380, kProcessWindowMinHeight = 350;
constexpr int16_t kWindowLargest = 32000;
// The windows data entry opens itself: a title bar with close and zoom boxes and a sizable border.
constexpr int16_t kEntryWindowProc = 8;

struct EntryWindowLimits {
  int16_t minWidth = 0, maxWidth = kWindowLargest, minHeight = 0, maxHeight = kWindowLargest;
};

// The limits of the window showing the context (its kind code 'PROC' or another).
EntryWindowLimits GetEntryWindowLimits(const VFormContext& context, TbTypeCode windowKind = 0);
// Brings the window's size within the limits; true when it was resized.
bool FitEntryWindow(const VFormContext& context, VFormWindow& window, TbTypeCode windowKind = 0);
// Sizes the entry's window (its content) and reads the new size back into the form window.
void SizeEntryWindow(VFormWindow& window, int16_t width, int16_t height);
// The size box pressed at `press`: the window grows by what the mouse moved since, within the limits
// (the shell's routing moves windows by their title bars).
void GrowEntryWindow(VFormWindow& window, TbPoint press, const EntryWindowLimits& limits = EntryWindowLimits{});
// The title bar pressed at `press`: the window follows the mouse until the release.
void DragEntryWindow(VFormWindow& window, TbPoint press);
// The zoom box (`part` of TbFindWindow) pressed: released inside, the window takes the frame's area
// within the limits, or goes back to the user's size; true when it zoomed.
bool ZoomEntryWindow(VFormWindow& window, TbPoint press, int16_t part, const EntryWindowLimits& limits = EntryWindowLimits{});
// The size the content is laid out for (form coordinates), and the one it starts with.
struct EntryContentSize {
  int16_t width = 0, height = 0;
  // The form's own size: a window smaller than it moves no object (0: no such bound).
  int16_t limitWidth = 0, limitHeight = 0;
};
// Lays the form out again for the window's size: the objects anchored to the far edges follow the
// difference. Form event 29 is sent at once (sendNow) or left for *pending. True when the size changed.
bool ResizeEntryContent(VFormContext& context, VFormWindow& window, EntryContentSize& content, bool sendNow, bool force,
                        bool* pending);
void WindowToFormPoint(const VFormContext& context, int16_t* v, int16_t* h);

// The screen point (h, v) from the top left of the program frame's document area, where data entry's
// windows open when no place is kept for them, so that they open inside the frame wherever it lies;
// from the screen's corner when the program has no frame.
TbPoint EntryWindowPlace(int16_t h, int16_t v);

// The stored place of the user's window of the form (its global content rectangle); false when there
// is none, or the resource is damaged or the place unusable.
bool ReadEntryWindowPosition(int16_t formNumber, int16_t user, TbRect* place);
// Makes the form's empty positions resource when it has none (the windows of the form are then kept).
void MakeEntryWindowPositions(int16_t formNumber);
// Keeps the window's place for the current user in the form's positions resource, when there is one;
// false when nothing was kept.
bool SaveEntryWindowPosition(int16_t formNumber, const VFormWindow& window);
// The user the places are kept for: the current one, 1 when that is 0 or below.
int16_t EntryPositionUser();
