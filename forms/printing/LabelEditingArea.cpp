// The area draws through a painter over the window's port. Rubber bands and drag outlines are drawn
// over a fresh drawing of the area at every mouse move rather than by XOR, so that nothing is left
// behind when the area is drawn again between two moves.
#include "forms/printing/LabelEditingArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelPrinting.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/MeasuringPort.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ScrapShims.h"
#include "toolbox/system/UpdateRecords.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }
// Can be null while no label exists, so the entry points below test it before they use Obj or
// Scaled, which do not.
LabelRecord* L() { return ProgramLabel(); }

constexpr int16_t kHandleSize = 4;
constexpr int16_t kDragDelayTicks = 20;
constexpr int16_t kDefaultPlaceInset = 10;
constexpr int16_t kDuplicateOffset = 10;
// Matches the 255 bytes that TextWidth can measure through its one length byte.
constexpr size_t kMostPastedText = 255;
// Palette colours are stored in objects with this added: palette colour 4 becomes 259. A negative
// stored background means that no pattern was chosen.
constexpr int16_t kColorBase = 255;
constexpr int16_t kDefaultForeColor = 271;
constexpr int16_t kTransparentPattern = 20;
constexpr int16_t kFieldTypePicture = 3;

// The pattern list of the popups: black first, white twentieth, greys and hatches between and after.
constexpr uint8_t kPatterns[kPatternCount][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF},
    {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}, {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF},
    {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF}, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
    {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}, {0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00},
    {0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10, 0x10}, {0x08, 0x1C, 0x22, 0xC1, 0x80, 0x01, 0x02, 0x04},
    {0x88, 0x14, 0x22, 0x41, 0x88, 0x00, 0xAA, 0x00}, {0x40, 0xA0, 0x00, 0x00, 0x04, 0x0A, 0x00, 0x00},
    {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}, {0x80, 0x80, 0x41, 0x3E, 0x08, 0x08, 0x14, 0xE3},
    {0x10, 0x20, 0x54, 0xAA, 0xFF, 0x02, 0x04, 0x08}, {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8},
    {0x00, 0x08, 0x14, 0x2A, 0x55, 0x2A, 0x14, 0x08}, {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D},
    {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77}, {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, {0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88},
};

bool Shift(uint16_t m) { return (m & kTbShiftKey) != 0; }
bool Option(uint16_t m) { return (m & kTbOptionKey) != 0; }
bool Command(uint16_t m) { return (m & kTbCmdKey) != 0; }

// Never 0, so that UnzoomRect can divide by it.
double Zoom() { return L() && L()->editingZoom != 0 ? L()->editingZoom : 1.0; }

// Scales around the label's top left corner, which stays fixed. With the corner at left 100 and z
// 0.5, a rectangle from 150 to 190 becomes 125 to 145. The size is scaled apart from the position,
// so objects of equal size stay equal wherever they lie.
TbRect Scaled(const TbRect& r, double z) {
  const TbRect& label = L()->labelRect;
  const int16_t top = int16_t(label.top + z * (r.top - label.top));
  const int16_t left = int16_t(label.left + z * (r.left - label.left));
  return TbRect{top, left, int16_t(top + int32_t((r.bottom - r.top) * z)), int16_t(left + int32_t((r.right - r.left) * z))};
}

// Right and bottom edges are outside, so a rectangle without width or height contains no point.
bool Contains(const TbRect& r, TbPoint p) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }
// Rectangles that merely share an edge do not intersect.
bool Intersects(const TbRect& a, const TbRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Encloses(const TbRect& outer, const TbRect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
}
bool Empty(const TbRect& r) { return r.bottom <= r.top || r.right <= r.left; }

TbRect SpannedRect(TbPoint a, TbPoint b) {
  return TbRect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

// The selected objects' indices in ascending order, counted from 1 because slot 0 of the list
// holds no object. They are a copy: inserting or deleting objects makes them stale.
std::vector<int16_t> Selected() {
  std::vector<int16_t> chosen;
  if (!L()) return chosen;
  for (int16_t i = 1; i <= L()->ObjectCount(); ++i)
    if (L()->objects[size_t(i)].selected) chosen.push_back(i);
  return chosen;
}

// Does not check the index. Adding or reordering objects can move them in memory, so a reference
// should not be kept across such a change.
LabelObject& Obj(int16_t index) { return L()->objects[size_t(index)]; }

// The four corner handles, or a line's two by its direction.
std::vector<TbRect> HandlesOf(const LabelObject& o) {
  // Handles are laid around the zoomed bounds, in area coordinates, and so keep their 4 pixels at
  // every zoom.
  const TbRect r = ZoomRect(o.bounds);
  // Centres a handle on a corner: v 100, h 50 gives 98 to 102 by 48 to 52.
  auto at = [](int16_t v, int16_t h) {
    return TbRect{int16_t(v - kHandleSize / 2), int16_t(h - kHandleSize / 2), int16_t(v + kHandleSize / 2),
                  int16_t(h + kHandleSize / 2)};
  };
  if (o.kind == kLabelLine) {
    // A line keeps its direction, as LineDirection numbers it, in the justification field. Cases 2
    // and 3 sit one pixel inside the bounds, which ApplyTool widens for thin lines.
    switch (o.justification) {
      case 1: return {at(r.bottom, r.left), at(r.top, r.right)};
      case 2: return {at(r.top, int16_t(r.left + 1)), at(r.bottom, int16_t(r.left + 1))};
      case 3: return {at(int16_t(r.top + 1), r.left), at(int16_t(r.top + 1), r.right)};
      default: return {at(r.top, r.left), at(r.bottom, r.right)};
    }
  }
  return {at(r.top, r.left), at(r.top, r.right), at(r.bottom, r.left), at(r.bottom, r.right)};
}

void Beep(int16_t ticks) { TbSysBeep(ticks); }

// A new slot after the last object, filled from the palette and selected; 0 when the label is full.
int16_t NewSlot() {
  LabelRecord* label = L();
  if (!label || label->ObjectCount() + 1 > kMostLabelObjects) {
    Beep(10);
    return 0;
  }
  // The first object must get index 1, so an empty list first receives its unused slot 0.
  if (label->objects.empty()) label->objects.resize(1);
  label->objects.emplace_back();
  const int16_t index = label->ObjectCount();
  InitLabelObjectFromPalette(index, 1);
  return index;
}

// Measures at most the first 255 bytes, in the object's own font. The temporary port keeps the
// font calls away from the port in use.
int16_t TextWidth(const std::string& text, const LabelObject& o) {
  MeasuringPort port;
  TbTextFont(o.fontNumber);
  TbTextSize(o.fontSize);
  TbTextFace(o.textStyle);
  unsigned char p[256];
  p[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(p + 1, text.data(), p[0]);
  return TbStringWidth(p);
}

// The widest line of a caption.
int16_t CaptionWidth(const std::string& caption, const LabelObject& o) {
  int16_t widest = 0;
  size_t start = 0;
  // The test includes the end of the text, so an empty caption is measured as one empty line.
  // "AB\rCDE" is measured from 0 and from 3; the next start, 7, lies past the length of 6 and ends
  // the loop.
  while (start <= caption.size()) {
    size_t end = caption.find('\r', start);
    if (end == std::string::npos) end = caption.size();
    widest = std::max(widest, TextWidth(caption.substr(start, end - start), o));
    start = end + 1;
  }
  return widest;
}

// The bottom left corner for an object added without a point; callers subtract the height from v.
// An area with bottom 400 and left 20 gives v 390, h 30.
TbPoint DefaultPlace() {
  const TbRect& area = L()->editingArea;
  return TbPoint{int16_t(area.bottom - kDefaultPlaceInset), int16_t(area.left + kDefaultPlaceInset)};
}

std::string FieldName(int16_t table, int16_t field) {
  TbHandle d = TableDescriptor(table);
  unsigned char name[64] = {0};
  // A negative field number marks a field that starts a new line in its object, so the sign is
  // dropped for the lookup. Without a descriptor the name stays empty.
  if (d) DescriptorFieldName(d, int16_t(field < 0 ? -field : field), name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The bounds a shape takes in the label: the unzoomed band, kept inside the label's coordinates.
void MoveSelection(int16_t dv, int16_t dh) {
  // Offsets are in label units, not zoomed pixels; both pairs of edges move alike, so sizes are
  // kept.
  for (int16_t i : Selected()) {
    TbRect& b = Obj(i).bounds;
    b = TbRect{int16_t(b.top + dv), int16_t(b.left + dh), int16_t(b.bottom + dv), int16_t(b.right + dh)};
  }
}

// The window the area lies in, made the current port for the time of a tracking loop.
class AreaPort {
 public:
  // Remembers the current port before switching, and the destructor restores it on whichever path
  // the tracking loop is left. Without an editor window the port stays as it was.
  AreaPort() : fSaved(TbGetPort()) {
    if (S().labelEditor.window) TbSetPort(&S().labelEditor.window->port);
  }
  ~AreaPort() { TbSetPort(fSaved); }
  // A copy would restore the saved port a second time, possibly after another port had been set.
  AreaPort(const AreaPort&) = delete;
  AreaPort& operator=(const AreaPort&) = delete;

 private:
  TbPort* fSaved;
};

// Draws one frame of a tracking loop. The band, line ends and outlines are in area coordinates,
// already zoomed; parts passed as null or false are left out. Without a device context nothing is
// drawn, but tracking goes on.
void RedrawWithBand(const TbRect* band, bool line, TbPoint from, TbPoint to, const std::vector<TbRect>* outlines) {
  HDC dc = TbGetPortHDC();
  if (!dc || !L()) return;
  VPainter painter(dc, false);
  // Forced, because areaDrawn is normally set during tracking and would make the call return
  // before it wiped the previous band.
  DrawLabelArea(painter, L()->editingArea, true);
  painter.SetLineRGB(RGB(0, 0, 0));
  painter.SetLineSize(1);
  if (line) painter.DrawLineCoords(from.h, from.v, to.h, to.v);
  if (band) painter.FrameRectXor(band->left, band->top, band->right - band->left, band->bottom - band->top);
  if (outlines)
    for (const TbRect& r : *outlines) painter.FrameRectXor(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// With Shift a line stays horizontal or vertical and a rectangle square.
TbPoint Constrained(TbPoint start, TbPoint at, bool line, uint16_t modifiers) {
  if (!Shift(modifiers)) return at;
  const int16_t dv = int16_t(at.v - start.v), dh = int16_t(at.h - start.h);
  if (line) {
    // The longer movement wins and a tie stays horizontal. From v 10, h 10 to v 30, h 15 the line
    // becomes vertical, ending at v 30, h 10.
    if (std::abs(dv) > std::abs(dh)) at.h = start.h;
    else at.v = start.v;
    return at;
  }
  // The longer side is used for both directions while each keeps its sign, so dragging up or left
  // also works. From v 10, h 10 to v 4, h 30 the side is 20 and the corner lands at v -10, h 30.
  const int16_t side = int16_t(std::max(std::abs(dv), std::abs(dh)));
  at.v = int16_t(start.v + (dv < 0 ? -side : side));
  at.h = int16_t(start.h + (dh < 0 ? -side : side));
  return at;
}

// Follows the mouse from the start until the button is released; the end point in area coordinates.
TbPoint TrackTool(TbPoint start, int16_t tool, uint16_t modifiers) {
  AreaPort port;
  // The starting value of last lies at the edge of the coordinates, so the first look at the mouse
  // draws the band.
  TbPoint at = start, last{-32768, -32768};
  const bool line = tool == kToolLine;
  while (TbStillDown()) {
    // Lets other processes run while the button is held; this loop would otherwise keep them
    // waiting.
    YieldIfSliceOver();
    TbGetMouse(&at);
    at = Constrained(start, at, line, modifiers);
    // Each frame redraws the whole area, so a mouse at rest draws nothing.
    if (at.v == last.v && at.h == last.h) continue;
    last = at;
    const TbRect band = SpannedRect(start, at);
    RedrawWithBand(line ? nullptr : &band, line, start, at, nullptr);
  }
  // Where the button came up, even when it was released before the first look.
  TbGetMouse(&at);
  return Constrained(start, at, line, modifiers);
}

// The direction of a line drawn from a to b: 2 vertical, 3 horizontal, else 0 falling, 1 rising.
int16_t LineDirection(TbPoint a, TbPoint b) {
  // Two equal points count as vertical.
  if (a.h == b.h) return 2;
  if (a.v == b.v) return 3;
  // The result is the same from whichever end the line was drawn. From v 0, h 0 to v 10, h 20 both
  // comparisons agree and give 0; from v 10, h 0 to v 0, h 20 they differ and give 1.
  return ((a.h < b.h) == (a.v < b.v)) ? 0 : 1;
}

bool ApplyTool(int16_t tool, TbPoint start, TbPoint end, uint16_t modifiers) {
  // Object bounds are kept unzoomed, so the band is converted before it is compared with them or
  // stored.
  const TbRect band = UnzoomRect(SpannedRect(start, end));
  if (tool == kToolArrow) {
    if (!Shift(modifiers)) DeselectAll();
    for (int16_t i = 1; i <= L()->ObjectCount(); ++i) {
      LabelObject& o = Obj(i);
      // Touching the band is enough to be selected; with Option the object must lie wholly inside
      // it.
      if (Option(modifiers) ? Encloses(band, o.bounds) : Intersects(band, o.bounds)) o.selected = 1;
    }
    return true;
  }
  // A press without movement makes no shape and leaves the drawing tool chosen.
  if (start.v == end.v && start.h == end.h) return false;
  if (tool == kToolLine) {
    TbRect bounds = band;
    // A straight line would have no width or height, and Contains could then not hit it. A
    // vertical line at h 50 gets bounds from 50 to 51. The direction is taken from the untouched
    // end points, so the widening does not turn it into a slanted line.
    if (bounds.right - bounds.left < 3) ++bounds.right;
    if (bounds.bottom - bounds.top < 3) ++bounds.bottom;
    return AddShapeObject(kLabelLine, bounds, LineDirection(start, end));
  }
  // The tool's number is used directly as the object's kind, so the two numberings must stay in
  // step for the shapes drawn this way.
  return AddShapeObject(tool, band, 0);
}

void TrackAndApplyTool(TbPoint start, uint16_t modifiers) {
  // Read once, so that the band shown and the object made belong to the same tool even if it
  // changes while the loop yields. AddShapeObject sets the arrow afterwards.
  const int16_t tool = L()->currentTool;
  const TbPoint end = TrackTool(start, tool, modifiers);
  ApplyTool(tool, start, end, modifiers);
}

// The selected objects' outlines dragged with the mouse; the offset, unzoomed, moves them.
void DragSelection(TbPoint start) {
  AreaPort port;
  TbPoint at = start, last = start;
  std::vector<TbRect> outlines;
  // The zoomed outlines are taken once; each frame offsets them from the start point, so rounding
  // does not add up during the drag.
  for (int16_t i : Selected()) outlines.push_back(ZoomRect(Obj(i).bounds));
  while (TbStillDown()) {
    YieldIfSliceOver();
    TbGetMouse(&at);
    if (at.v == last.v && at.h == last.h) continue;
    last = at;
    std::vector<TbRect> moved;
    for (const TbRect& r : outlines)
      moved.push_back(TbRect{int16_t(r.top + at.v - start.v), int16_t(r.left + at.h - start.h),
                             int16_t(r.bottom + at.v - start.v), int16_t(r.right + at.h - start.h)});
    RedrawWithBand(nullptr, false, start, at, &moved);
  }
  TbGetMouse(&at);
  int32_t dv = at.v - start.v, dh = at.h - start.h;
  if (std::abs(dv) < 2 && std::abs(dh) < 2) return;  // a click
  // Releasing outside the area cancels the move.
  if (!Contains(L()->editingArea, at)) return;
  // Taken only once the move is certain, so that a click or a cancelled drag does not replace the
  // undo state.
  TakeAreaSnapshot();
  const double z = Zoom();
  // The mouse moved in screen pixels but bounds are in label units: 30 pixels at zoom 0.5 move the
  // objects by 60.
  if (z != 1.0) {
    dv = int32_t(dv / z);
    dh = int32_t(dh / z);
  }
  MoveSelection(int16_t(dv), int16_t(dh));
}

// Waits up to the drag delay for the button to be released; true when it is still down.
bool HeldForDrag() {
  const uint32_t start = TbTickCount();
  while (TbStillDown()) {
    // The unsigned difference stays right when the tick counter wraps round.
    if (TbTickCount() - start >= uint32_t(kDragDelayTicks)) return true;
    YieldIfSliceOver();
  }
  return false;
}

// Shift toggles the object and starts no drag. Without Shift, an object that is already selected
// leaves the selection alone, so that several objects can be dragged together by one of them.
void ClickObject(int16_t index, TbPoint point, uint16_t modifiers) {
  LabelObject& o = Obj(index);
  if (Shift(modifiers)) {
    o.selected = o.selected ? 0 : 1;
  } else {
    if (!o.selected) {
      DeselectAll();
      o.selected = 1;
    }
    // A short click only selects; the drag begins when the button is still down after the delay.
    if (HeldForDrag()) DragSelection(point);
  }
  L()->pendingProperties = index;
}

// Drags one corner or line end, or with Command fits the object to its content. The index comes
// from HitTestHandles, so the object is a selected one.
void ResizeByHandle(int16_t index, TbPoint point, uint16_t modifiers) {
  TakeAreaSnapshot();
  LabelObject& o = Obj(index);
  if (Command(modifiers)) {
    if (o.kind == kLabelStaticText || o.kind == kLabelFieldObject) {
      // Text grows from its bottom edge: with 3 lines of 14 the top moves to 42 above the bottom.
      // The width is kept.
      o.bounds.top = int16_t(o.bounds.bottom - LabelLineHeight(index) * CountTextLines(index));
    } else if (o.kind == kLabelPicture && o.picture.size() >= 10) {
      // Back to the picture's own size, the top left corner staying. PictureFrame needs the 10
      // bytes tested for.
      const TbRect frame = PictureFrame(o.picture);
      o.bounds.bottom = int16_t(o.bounds.top + frame.bottom - frame.top);
      o.bounds.right = int16_t(o.bounds.left + frame.right - frame.left);
    }
    return;
  }
  // The corner opposite the handle nearest the click stays.
  const TbRect z = ZoomRect(o.bounds);
  // With top 10 and bottom 50, a click at v 48 is nearer the bottom, so v 10 stays. Left and right
  // are decided in the same way.
  const TbPoint fixed{std::abs(point.v - z.top) < std::abs(point.v - z.bottom) ? z.bottom : z.top,
                      std::abs(point.h - z.left) < std::abs(point.h - z.right) ? z.right : z.left};
  // The modifiers are passed as 0, so Shift does not constrain a resize.
  const TbPoint end = TrackTool(fixed, o.kind == kLabelLine ? kToolLine : kToolRectangle, 0);
  // Ending outside the area, or exactly where the button was pressed, leaves the object as it was.
  if (!Contains(L()->editingArea, end) || (end.v == point.v && end.h == point.h)) return;
  o.bounds = UnzoomRect(SpannedRect(fixed, end));
  // Dragging one end past the other can turn a falling line into a rising one, so the direction is
  // worked out again.
  if (o.kind == kLabelLine) o.justification = LineDirection(fixed, end);
}

// The screen's painter keeps the form's last patterns: the area draws with solid ones.
void SolidPens(VPainter& painter) {
  static const uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  painter.SetFillPatternBits(kSolid);
  painter.SetLinePatternBits(kSolid);
}

void DrawHandles(VPainter& painter, const LabelObject& o) {
  painter.SetFillRGB(RGB(0, 0, 0));
  for (const TbRect& h : HandlesOf(o)) painter.PaintRectCoords(h.left, h.top, h.right - h.left, h.bottom - h.top);
}

}  // namespace

TbRect PictureFrame(const std::vector<uint8_t>& picture) {
  // The frame ends at byte 9; a shorter picture gives an empty rectangle, which AddPictureObject
  // turns into one of 1 by 1.
  if (picture.size() < 10) return TbRect{};
  // The header is in host order, as the picture player reads it.
  auto word = [&](size_t at) { return int16_t(picture[at] | (picture[at + 1] << 8)); };
  return TbRect{word(2), word(4), word(6), word(8)};
}

void LabelPattern(int16_t number, uint8_t pattern[8]) {
  // Numbers count from 1; one outside the table takes the transparent pattern, so the index below
  // stays within the table.
  const int16_t n = number < 1 || number > kPatternCount ? kTransparentPattern : number;
  std::memcpy(pattern, kPatterns[n - 1], 8);
}

// From label units to the area's pixels; without a label the rectangle comes back unchanged.
TbRect ZoomRect(const TbRect& rect) { return L() ? Scaled(rect, Zoom()) : rect; }
// The inverse of ZoomRect except for fractions cut off by the conversions, so a rectangle sent
// both ways can differ by a pixel.
TbRect UnzoomRect(const TbRect& rect) { return L() ? Scaled(rect, 1.0 / Zoom()) : rect; }

void MeasureLabelArea(const TbRect& area) {
  LabelRecord* label = L();
  // Places the label once: a later call with another area does nothing until editingArea has been
  // emptied. DrawLabelArea can therefore call this at each drawing.
  if (!label || !Empty(label->editingArea)) return;
  // Copied because PlaceLabelRect overwrites it and the old corner is needed for the offset.
  const TbRect before = label->labelRect;
  PlaceLabelRect(*label, area);
  // Objects are kept from the label's corner: a label placed anew carries them along.
  const int16_t dv = int16_t(label->labelRect.top - before.top), dh = int16_t(label->labelRect.left - before.left);
  // When the corner moves from v 0, h 0 to v 40, h 60, an object at v 5, h 5 goes to v 45, h 65
  // and keeps its place on the label.
  for (int16_t i = 1; i <= label->ObjectCount(); ++i) {
    TbRect& b = Obj(i).bounds;
    b = TbRect{int16_t(b.top + dv), int16_t(b.left + dh), int16_t(b.bottom + dv), int16_t(b.right + dh)};
  }
}

// Centres the label in the area, shrinking it when it does not fit but not enlarging it.
// Afterwards labelRect has the size seen on screen, zoom included, while object bounds remain
// unzoomed distances from its corner.
void PlaceLabelRect(LabelRecord& l, const TbRect& area) {
  LabelRecord* label = &l;
  label->editingArea = area;
  // At least 1 each, so that the ratios and zooms below do not divide by zero.
  const int32_t w = std::max<int32_t>(label->labelWidth, 1), h = std::max<int32_t>(label->labelHeight, 1);
  const int32_t W = std::max<int32_t>(area.right - area.left, 1), H = std::max<int32_t>(area.bottom - area.top, 1);
  if (h <= H && w <= W) {
    label->editingZoom = 1.0;
    // A label 200 wide in an area 300 wide gets 50 on either side.
    const int16_t top = int16_t(area.top + (H - h) / 2), left = int16_t(area.left + (W - w) / 2);
    label->labelRect = TbRect{top, left, int16_t(top + h), int16_t(left + w)};
    return;
  }
  // The tighter direction sets the zoom. A label 400 wide and 200 high in an area of 200 by 200
  // compares 1 with 0.5 and takes the other branch: zoom 0.5, shown height 100, inset 50 above and
  // below.
  if (double(H) / W < double(h) / w) {
    label->editingZoom = double(H) / h;
    const int16_t inset = int16_t((W - w * label->editingZoom) * 0.5);
    label->labelRect = TbRect{area.top, int16_t(area.left + inset), area.bottom, int16_t(area.right - inset)};
  } else {
    label->editingZoom = double(W) / w;
    const int16_t inset = int16_t((H - h * label->editingZoom) * 0.5);
    label->labelRect = TbRect{int16_t(area.top + inset), area.left, int16_t(area.bottom - inset), area.right};
  }
}

// Looks only at selected objects, since the others show no handles. The point is in area
// coordinates and the first match by index wins.
int16_t HitTestHandles(TbPoint point) {
  if (!L()) return 0;
  for (int16_t i = 1; i <= L()->ObjectCount(); ++i) {
    if (!Obj(i).selected) continue;
    for (const TbRect& h : HandlesOf(Obj(i)))
      if (!Empty(h) && Contains(h, point)) return i;
  }
  return 0;
}

int16_t HitTestObjects(TbPoint point) {
  if (!L()) return 0;
  // Searched from the end because later objects are nearer the front. The whole bounding rectangle
  // counts, so a slanted line is also hit beside its stroke.
  for (int16_t i = L()->ObjectCount(); i >= 1; --i)
    if (Contains(ZoomRect(Obj(i).bounds), point)) return i;
  return 0;
}

// Handles go before objects, otherwise a handle lying over another object could not be grabbed.
// The base added to the index tells callers which was hit; it must stay above the highest object
// index for the two ranges not to overlap.
int16_t HitTestLabel(TbPoint point) {
  if (const int16_t handle = HitTestHandles(point)) return int16_t(kHandleHitBase + handle);
  return HitTestObjects(point);
}

int16_t LabelLineHeight(int16_t index) {
  if (!L() || index < 0 || index > L()->ObjectCount()) return 0;
  const LabelObject& o = Obj(index);
  MeasuringPort port;
  TbTextFont(o.fontNumber);
  TbTextSize(o.fontSize);
  TbTextFace(o.textStyle);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  // Ascent 9, descent 2 and leading 1 give 14 with the 2 pixels added.
  return int16_t(info.ascent + info.descent + info.leading + 2);
}

int16_t CountTextLines(int16_t index) {
  if (!L() || index < 0 || index > L()->ObjectCount()) return 1;
  const std::string& caption = Obj(index).text;
  // Lines are separated by carriage returns: "A\rB" has 2 lines, and an empty caption counts as 1.
  return int16_t(1 + std::count(caption.begin(), caption.end(), '\r'));
}

// With index 0 this is the name of the given field. With an object's index the table and field
// arguments are ignored and the names of its own fields are joined.
std::string GetFieldObjectCaption(int16_t index, int16_t table, int16_t field) {
  if (index == 0) return FieldName(table, field);
  if (!L() || index > L()->ObjectCount()) return std::string();
  std::string caption;
  const LabelObject& o = Obj(index);
  for (size_t i = 0; i < o.fields.size(); ++i) {
    // The sign of a field decides what precedes it: fields 3, 5 and -7 read as the first two names
    // joined by a plus, then the third on a new line. The first field's sign has no effect here.
    if (i > 0) caption += o.fields[i].field < 0 ? "\r" : "+";
    caption += FieldName(o.fields[i].table, o.fields[i].field);
  }
  return caption;
}

void InitLabelObjectFromPalette(int16_t index, uint8_t selected) {
  if (!L() || index < 0 || index > L()->ObjectCount()) return;
  const LabelPalette& p = S().labelEditor.palette;
  LabelObject& o = Obj(index);
  // Clears the whole object, so kind, bounds, text and fields have to be set after this call.
  o = LabelObject{};
  o.selected = selected;
  // Palette colour 0 stands for the default foreground; colour 4 is stored as 259.
  o.frameColor = o.fillColor = p.foreColor == 0 ? kDefaultForeColor : int16_t(p.foreColor + kColorBase);
  const int16_t back = p.backColor == 0 ? kColorBase : int16_t(p.backColor + kColorBase);
  o.frameBackColor = o.fillBackColor = back;
  // Palette items count from 1: item 1 is thickness 0, item 3 is thickness 2.
  o.lineThickness = p.thickness <= 1 ? 0 : int16_t(p.thickness - 1);
  // Item 1 or below means no pattern and is marked by a negative background colour. Higher items
  // are one ahead of the pattern table: item 5 takes pattern 4.
  auto patternOf = [&](int16_t item, uint8_t pattern[8], int16_t& backColor) {
    if (item <= 1) {
      LabelPattern(kTransparentPattern, pattern);
      backColor = int16_t(-back);
    } else {
      LabelPattern(int16_t(item - 1), pattern);
      backColor = back;
    }
  };
  patternOf(p.frame, o.framePattern, o.frameBackColor);
  patternOf(p.fill, o.fillPattern, o.fillBackColor);
  o.fontNumber = p.fontNumber;
  o.fontName = p.fontName;
  o.fontSize = p.fontSize;
  o.textStyle = p.style;
  o.justification = p.justification;
}

// Applies one palette property, chosen by what, to the selected objects. The snapshot comes first
// so that one undo covers the whole selection.
void ApplyPaletteToSelection(int16_t what, bool shift) {
  if (!L()) return;
  TakeAreaSnapshot();
  const LabelPalette& p = S().labelEditor.palette;
  for (int16_t i : Selected()) {
    LabelObject& o = Obj(i);
    const bool text = o.kind == kLabelStaticText || o.kind == kLabelFieldObject;
    switch (what) {
      case 1:
        o.frameColor = int16_t(p.foreColor + kColorBase);
        // Shift limits a colour change to the frame and leaves the fill as it was.
        if (!shift) o.fillColor = o.frameColor;
        break;
      case 2:
        o.frameBackColor = int16_t(p.backColor + kColorBase);
        if (!shift) o.fillBackColor = o.frameBackColor;
        break;
      case 3: o.lineThickness = p.thickness <= 1 ? 0 : int16_t(p.thickness - 1); break;
      case 4:
      case 5: {
        // Frame and fill share the same steps; these references choose which of them is changed.
        uint8_t* pattern = what == 4 ? o.framePattern : o.fillPattern;
        int16_t& back = what == 4 ? o.frameBackColor : o.fillBackColor;
        const int16_t item = what == 4 ? p.frame : p.fill;
        if (item <= 1) {
          // Taking the absolute value first keeps the sign right when the same choice is repeated:
          // 260 becomes -260, and -260 stays so.
          back = int16_t(-std::abs(back));
          LabelPattern(kTransparentPattern, pattern);
        } else {
          back = int16_t(std::abs(back));
          LabelPattern(int16_t(item - 1), pattern);
        }
        break;
      }
      default:
        // Font settings must not reach other kinds: a line, for one, keeps its direction in
        // justification.
        if (!text) break;
        if (what == 6) o.fontSize = p.fontSize;
        if (what == 7) {
          o.fontNumber = p.fontNumber;
          o.fontName = p.fontName;
        }
        if (what == 8) o.justification = p.justification;
        if (what == 9) o.textStyle = p.style;
        // These settings change the line height, so the bottom follows while the top and the width
        // stay.
        if (what == 6 || what == 7 || what == 9)
          o.bounds.bottom = int16_t(o.bounds.top + LabelLineHeight(i) * CountTextLines(i));
        break;
    }
  }
  // Makes the next drawing happen even when it is not forced.
  L()->areaDrawn = 0;
}

bool AddShapeObject(int16_t kind, const TbRect& bounds, int16_t direction) {
  const int16_t index = NewSlot();
  if (!index) return false;
  LabelObject& o = Obj(index);
  o.kind = kind;
  o.bounds = bounds;
  if (kind == kLabelRoundRect) {
    o.fontSize = 6;
    o.justification = 6;
  }
  // For a line this field is the direction that HandlesOf reads, so it replaces the justification
  // taken from the palette.
  if (kind == kLabelLine) o.justification = direction;
  // One shape for each choice of a tool: the next press selects again. When the label is full the
  // function has already returned and the tool stays.
  L()->currentTool = kToolArrow;
  return true;
}

bool AddTextObject(const std::string& text, const TbPoint* point) {
  const int16_t index = NewSlot();
  if (!index) return false;
  LabelObject& o = Obj(index);
  o.kind = kLabelStaticText;
  o.text = text;
  // The new slot already carries the palette's font, which both measurements depend on.
  const int16_t height = LabelLineHeight(index), width = TextWidth(text, o);
  if (point) {
    // A given point becomes the top left corner, while the default place below is the bottom left
    // one.
    o.bounds = TbRect{point->v, point->h, int16_t(point->v + height), int16_t(point->h + width)};
  } else {
    const TbPoint at = DefaultPlace();
    o.bounds = TbRect{int16_t(at.v - height), at.h, at.v, int16_t(at.h + width)};
  }
  return true;
}

bool AddPictureObject(std::vector<uint8_t> picture) {
  const int16_t index = NewSlot();
  if (!index) return false;
  LabelObject& o = Obj(index);
  o.kind = kLabelPicture;
  o.lineThickness = 0;
  // The frame has to be read before the picture is moved into the object.
  const TbRect frame = PictureFrame(picture);
  o.picture = std::move(picture);
  const TbPoint at = DefaultPlace();
  // At least 1 by 1, so that a picture with an empty frame can still be hit and selected.
  const int16_t height = int16_t(std::max(frame.bottom - frame.top, 1)), width = int16_t(std::max(frame.right - frame.left, 1));
  o.bounds = TbRect{int16_t(at.v - height), at.h, at.v, int16_t(at.h + width)};
  return true;
}

bool AddFieldToLabel(int16_t object, int16_t table, int16_t field, uint8_t type, bool newLine, bool defaultLook,
                     const TbPoint* point) {
  // Object 0 makes a new field object; another index appends the field to that object. In both
  // cases the caption is rebuilt from the fields and the bounds are then fitted to it.
  if (!L()) return false;
  const bool isNew = object == 0;
  int16_t index = object;
  if (isNew) {
    if (!(index = NewSlot())) return false;
    LabelObject& o = Obj(index);
    o.kind = kLabelFieldObject;
    // A fixed look replaces what NewSlot took from the palette.
    if (defaultLook) {
      o.lineThickness = 1;
      LabelPattern(kTransparentPattern, o.framePattern);
      LabelPattern(kTransparentPattern, o.fillPattern);
      o.frameColor = kColorBase;
      o.frameBackColor = 0;
      o.fillColor = kDefaultForeColor;
      o.fillBackColor = 0;
      o.fontNumber = 1;
      o.fontSize = 9;
      o.textStyle = 1;
      o.justification = 0;
      o.text.clear();
    }
    o.fields.push_back(LabelField{table, field});
  } else {
    if (index < 1 || index > L()->ObjectCount()) return false;
    // Field 7 added on a new line is stored as -7, which the caption turns into a carriage return
    // before its name.
    Obj(index).fields.push_back(LabelField{table, int16_t(newLine ? -std::abs(field) : field)});
  }
  LabelObject& o = Obj(index);
  // The object takes the type of the field added last, and FieldObjectTakesField judges it by
  // that.
  o.fieldType = type;
  o.text = GetFieldObjectCaption(index, 0, 0);
  const int16_t line = LabelLineHeight(index);
  // A large font from a stored label can make a caption wider than the coordinates hold: the object then
  // ends at their edge instead of wrapping round to the left.
  const int32_t width = int32_t(std::min(CaptionWidth(o.text, o) * (defaultLook ? 3.0 : 1.2), 32767.0));
  auto edge = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
  if (isNew) {
    if (point) {
      o.bounds = TbRect{point->v, point->h, int16_t(point->v + line), edge(point->h + width)};
    } else {
      const TbPoint at = DefaultPlace();
      o.bounds = TbRect{int16_t(at.v - line), at.h, at.v, edge(at.h + width)};
    }
  } else if (o.bounds.bottom - o.bounds.top < 2 * line) {
    // An object lower than two lines is refitted from its bottom edge to one line and the new
    // width. With a line height of 14, bounds from 100 to 114 stay there, and a field on a new
    // line extends them to 128.
    o.bounds = TbRect{int16_t(o.bounds.bottom - line), o.bounds.left, o.bounds.bottom, edge(o.bounds.left + width)};
    if (newLine) o.bounds.bottom = int16_t(o.bounds.bottom + line);
  } else if (newLine) {
    // A higher object keeps the size it was given and only gains the new line.
    o.bounds.bottom = int16_t(o.bounds.bottom + line);
  }
  return true;
}

// Index 0, what a miss in HitTestObjects gives, is refused here, so callers can pass a hit
// straight in.
bool FieldObjectTakesField(int16_t index) {
  if (!L() || index < 1 || index > L()->ObjectCount()) return false;
  const LabelObject& o = Obj(index);
  return o.kind == kLabelFieldObject && o.fieldType != kFieldTypePicture && o.fieldType != 5 && o.fieldType != 7 &&
         o.fieldType < 10;
}

// Wider than the test for appending: a field of type 3 or 11 can make its own object, which then
// takes no further fields.
bool FieldTypeCanBeDropped(uint8_t type) { return type != 5 && type != 7 && type != 10 && type < 12; }

// There is one buffer, so each call replaces the earlier state. Edits call this before their first
// change, once they are sure to make one where that can be told.
void TakeAreaSnapshot() { TakeLabelSnapshot(&S().labelEditor.snapshot); }

void UndoLabelEdit() {
  if (S().labelEditor.snapshot.empty()) return;
  SwapLabelSnapshot(&S().labelEditor.snapshot);
  InvalidateLabelArea();
}

void AlignObjects(int16_t tool) {
  const std::vector<int16_t> chosen = Selected();
  if (chosen.empty()) return;
  TakeAreaSnapshot();
  // Starts beyond the expected coordinates on the side away from the edge sought, so the first
  // object replaces it.
  int16_t target = tool == kToolAlignRight || tool == kToolAlignBottom ? -10000 : 10000;
  for (int16_t i : chosen) {
    const TbRect& b = Obj(i).bounds;
    if (tool == kToolAlignRight) target = std::max(target, b.right);
    if (tool == kToolAlignLeft) target = std::min(target, b.left);
    if (tool == kToolAlignBottom) target = std::max(target, b.bottom);
    if (tool == kToolAlignTop) target = std::min(target, b.top);
  }
  for (int16_t i : chosen) {
    TbRect& b = Obj(i).bounds;
    int16_t dh = 0, dv = 0;
    // The outermost edge is the target: right edges at 80 and 120 move the first object by 40.
    // Sizes do not change.
    if (tool == kToolAlignRight) dh = int16_t(target - b.right);
    if (tool == kToolAlignLeft) dh = int16_t(target - b.left);
    if (tool == kToolAlignBottom) dv = int16_t(target - b.bottom);
    if (tool == kToolAlignTop) dv = int16_t(target - b.top);
    b = TbRect{int16_t(b.top + dv), int16_t(b.left + dh), int16_t(b.bottom + dv), int16_t(b.right + dh)};
  }
}

void AlignCentres(int16_t tool) {
  const std::vector<int16_t> chosen = Selected();
  if (chosen.empty()) return;
  TakeAreaSnapshot();
  const bool vertical = tool == kToolAlignVerticalCentres;
  // The largest centre is the target, so objects move down or right: centres 50 and 90 both end at
  // 90.
  int32_t target = -100000;
  for (int16_t i : chosen) {
    const TbRect& b = Obj(i).bounds;
    target = std::max(target, vertical ? b.top + (b.bottom - b.top) / 2 : b.left + (b.right - b.left) / 2);
  }
  for (int16_t i : chosen) {
    TbRect& b = Obj(i).bounds;
    const int16_t d = int16_t(target - (vertical ? b.top + (b.bottom - b.top) / 2 : b.left + (b.right - b.left) / 2));
    if (vertical) b = TbRect{int16_t(b.top + d), b.left, int16_t(b.bottom + d), b.right};
    else b = TbRect{b.top, int16_t(b.left + d), b.bottom, int16_t(b.right + d)};
  }
}

// Spreads the selection between its first and last objects. Without modifiers the gaps become
// equal, with Shift the distances between starts, with Option those between ends, and with both
// those between centres. Fewer than three objects leave nothing to place.
void DistributeObjects(int16_t tool, bool shift, bool option) {
  std::vector<int16_t> chosen = Selected();
  if (chosen.size() <= 2) return;
  const bool vertical = tool == kToolDistributeVertically;
  // These read the bounds anew at each call, so the gap mode sees where the previous object has
  // just been put.
  auto start = [&](int16_t i) { return int32_t(vertical ? Obj(i).bounds.top : Obj(i).bounds.left); };
  auto end = [&](int16_t i) { return int32_t(vertical ? Obj(i).bounds.bottom : Obj(i).bounds.right); };
  std::stable_sort(chosen.begin(), chosen.end(), [&](int16_t a, int16_t b) { return start(a) < start(b); });
  const int16_t first = chosen.front();
  // The last object is the one reaching farthest, which need not be the one that starts last.
  int16_t last = chosen.front();
  for (int16_t i : chosen)
    if (end(i) > end(last)) last = i;
  // The last object stays where it is; the others keep the order of their starts.
  chosen.erase(std::find(chosen.begin(), chosen.end(), last));
  chosen.push_back(last);
  const int32_t n = int32_t(chosen.size());
  int32_t span = 0, step = 0;
  if (!shift && !option) {
    int32_t sizes = 0;
    for (int16_t i : chosen) sizes += end(i) - start(i);
    span = end(last) - start(first);
    // Three objects 20 wide between 0 and 120 leave 60 for two gaps, so the step is 30. Larger
    // objects can give a negative step and then overlap evenly. A remainder of the division ends
    // up in the last gap, since the last object does not move.
    step = (span - sizes) / (n - 1);
  } else if (shift && !option) {
    // Starts at 0 and 100 with three objects give a step of 50.
    span = step = (start(last) - start(first)) / (n - 1);
  } else if (option && !shift) {
    span = step = (end(last) - end(first)) / (n - 1);
  } else {
    const int32_t c0 = (start(first) + end(first)) / 2, c1 = (start(last) + end(last)) / 2;
    span = step = (c1 - c0) / (n - 1);
  }
  // Also returns when the distance is too small for a step of one pixel, before the undo state is
  // replaced.
  if (span <= 0) return;
  TakeAreaSnapshot();
  auto place = [&](int16_t i, int32_t newStart) {
    TbRect& b = Obj(i).bounds;
    const int16_t d = int16_t(newStart - start(i));
    if (vertical) b = TbRect{int16_t(b.top + d), b.left, int16_t(b.bottom + d), b.right};
    else b = TbRect{b.top, int16_t(b.left + d), b.bottom, int16_t(b.right + d)};
  };
  // The first and last objects are the fixed ends; only those between them are placed.
  for (int32_t k = 1; k + 1 < n; ++k) {
    const int16_t previous = chosen[size_t(k - 1)], i = chosen[size_t(k)];
    const int32_t size = end(i) - start(i);
    if (!shift && !option) place(i, end(previous) + step);
    else if (shift && !option) place(i, start(first) + k * step);
    else if (option && !shift) place(i, end(first) + k * step - size);
    else place(i, (start(first) + end(first)) / 2 + k * step - size / 2);
  }
}

namespace {

// Order changes need two objects or more and a selection that is neither empty nor everything.
bool CanReorder() {
  const int16_t chosen = CountSelectedObjects();
  return L() && L()->ObjectCount() >= 2 && chosen >= 1 && chosen < L()->ObjectCount();
}

}  // namespace

void BringToFront() {
  if (!CanReorder()) return;
  TakeAreaSnapshot();
  // The end of the list is the front. Starting at begin() + 1 keeps slot 0 in place, and the
  // stable partition keeps the order within both groups: with B and D selected, A B C D becomes A
  // C B D.
  std::stable_partition(L()->objects.begin() + 1, L()->objects.end(), [](const LabelObject& o) { return !o.selected; });
}

void SendToBack() {
  if (!CanReorder()) return;
  TakeAreaSnapshot();
  std::stable_partition(L()->objects.begin() + 1, L()->objects.end(), [](const LabelObject& o) { return o.selected != 0; });
}

void BringForward() {
  if (!CanReorder()) return;
  TakeAreaSnapshot();
  auto& objects = L()->objects;
  // Runs from the front backwards so that an object advances by one place: with A selected, A B C
  // becomes B A C. Running the other way would carry A to the front. Stopping at 2 keeps slot 0
  // out of the swaps.
  for (size_t i = objects.size() - 1; i >= 2; --i)
    if (objects[i - 1].selected && !objects[i].selected) std::swap(objects[i - 1], objects[i]);
}

void SendBackward() {
  if (!CanReorder()) return;
  TakeAreaSnapshot();
  auto& objects = L()->objects;
  // The mirror of BringForward, running upwards for the same reason: with C selected, A B C
  // becomes A C B.
  for (size_t i = 2; i < objects.size(); ++i)
    if (objects[i].selected && !objects[i - 1].selected) std::swap(objects[i - 1], objects[i]);
}

void DuplicateSelection() {
  const std::vector<int16_t> chosen = Selected();
  // Either the whole selection is copied or nothing, when the copies would not fit in the label.
  if (chosen.empty() || L()->ObjectCount() + int32_t(chosen.size()) > kMostLabelObjects) return;
  TakeAreaSnapshot();
  for (int16_t i : chosen) {
    // Copied before the list grows, because growing may move the original. New objects go to the
    // end, so the indices still to be visited stay valid.
    LabelObject copy = Obj(i);
    Obj(i).selected = 0;
    copy.bounds = TbRect{int16_t(copy.bounds.top + kDuplicateOffset), int16_t(copy.bounds.left + kDuplicateOffset),
                         int16_t(copy.bounds.bottom + kDuplicateOffset), int16_t(copy.bounds.right + kDuplicateOffset)};
    copy.selected = 1;
    L()->objects.push_back(std::move(copy));
  }
}

// Puts a rectangle around the selection, the digit being its margin: bounds from 10 to 50 with
// digit 3 give 7 to 53. Digit 0 follows the bounds exactly.
void SurroundSelection(int16_t digit) {
  const std::vector<int16_t> chosen = Selected();
  if (chosen.empty() || L()->ObjectCount() + 1 > kMostLabelObjects) return;
  TakeAreaSnapshot();
  TbRect u = Obj(chosen.front()).bounds;
  for (int16_t i : chosen) {
    const TbRect& b = Obj(i).bounds;
    u = TbRect{std::min(u.top, b.top), std::min(u.left, b.left), std::max(u.bottom, b.bottom), std::max(u.right, b.right)};
  }
  u = TbRect{int16_t(u.top - digit), int16_t(u.left - digit), int16_t(u.bottom + digit), int16_t(u.right + digit)};
  DeselectAll();
  if (!AddShapeObject(kLabelRectangle, u, 0)) return;
  // The rectangle is made at the end of the list and then moved to the index of the rearmost
  // selected object, so it lies behind them all. With 3 and 5 selected it becomes 3, and they
  // become 4 and 6.
  LabelObject frame = std::move(L()->objects.back());
  L()->objects.pop_back();
  L()->objects.insert(L()->objects.begin() + chosen.front(), std::move(frame));
  for (int16_t i = 1; i <= L()->ObjectCount(); ++i) Obj(i).selected = i == chosen.front() ? 1 : 0;
}

void SelectAll() {
  if (!L()) return;
  for (int16_t i = 1; i <= L()->ObjectCount(); ++i) Obj(i).selected = 1;
}

void DeselectAll() {
  if (!L()) return;
  for (int16_t i = 1; i <= L()->ObjectCount(); ++i) Obj(i).selected = 0;
}

void DeleteSelectedObjects() {
  if (!L()) return;
  // Backwards, because a deletion shifts the indices of the objects after it.
  for (int16_t i = L()->ObjectCount(); i >= 1; --i)
    if (Obj(i).selected) DeleteLabelObject(i);
}

void PasteIntoLabel() {
  if (!L()) return;
  // A picture is preferred to text. The first type present ends the search, even when its data
  // cannot be fetched.
  for (TbTypeCode type : {TbFourCC("PICT"), TbFourCC("TEXT")}) {
    if (!HasScrapType(type)) continue;
    TbHandle data = TbNewHandle(0);
    const int32_t length = data ? GetScrapData(data, type) : -1;
    // With no data the selection and the undo state stay untouched; otherwise the pasted object
    // replaces the selection.
    if (length > 0) {
      TakeAreaSnapshot();
      DeleteSelectedObjects();
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*data);
      if (type == TbFourCC("PICT")) AddPictureObject(std::vector<uint8_t>(bytes, bytes + length));
      else AddTextObject(std::string(reinterpret_cast<const char*>(bytes), std::min<size_t>(size_t(length), kMostPastedText)), nullptr);
    }
    // The bytes have been copied into the object by now, so the handle can go.
    if (data) TbDisposeHandle(data);
    return;
  }
}

// Shift means different things here: another way of spacing when distributing, one place instead
// of the whole way when reordering. This function does not invalidate the area itself.
void RunArrangeTool(int16_t tool, bool shift, bool option) {
  switch (tool) {
    case kToolAlignRight: case kToolAlignLeft: case kToolAlignBottom: case kToolAlignTop: AlignObjects(tool); break;
    case kToolAlignVerticalCentres: case kToolAlignHorizontalCentres: AlignCentres(tool); break;
    case kToolDistributeVertically: case kToolDistributeHorizontally: DistributeObjects(tool, shift, option); break;
    case kToolBringToFront: shift ? BringForward() : BringToFront(); break;
    case kToolSendToBack: shift ? SendBackward() : SendToBack(); break;
    case kToolDuplicate: DuplicateSelection(); break;
    default: break;
  }
}

namespace {

constexpr uint8_t kKeyBackspace = 8, kKeyTab = 9, kKeyReturn = 13, kKeyDelete = 127;
constexpr uint8_t kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;

void BackspaceSelection() {
  for (int16_t i = L()->ObjectCount(); i >= 1; --i) {
    LabelObject& o = Obj(i);
    if (!o.selected) continue;
    // Backspace takes fields off one at a time: an object with three fields loses the third, while
    // one with a single field is deleted as a whole.
    if (o.kind == kLabelFieldObject && o.fields.size() > 1) {
      o.fields.pop_back();
      o.text = GetFieldObjectCaption(i, 0, 0);
    } else {
      DeleteLabelObject(i);
    }
  }
}

void ArrowKey(uint8_t key, uint16_t modifiers) {
  // Steps are in label units, so on a shrunken label a step covers less of the screen.
  const int16_t step = Command(modifiers) ? 10 : 1;
  const int16_t dh = key == kKeyLeft ? int16_t(-step) : key == kKeyRight ? step : 0;
  const int16_t dv = key == kKeyUp ? int16_t(-step) : key == kKeyDown ? step : 0;
  TakeAreaSnapshot();
  if (!Option(modifiers)) {
    MoveSelection(dv, dh);
    return;
  }
  for (int16_t i : Selected()) {
    TbRect& b = Obj(i).bounds;
    // With Option the right and bottom edges move instead of the object. One that would become
    // narrower or lower than 2 is skipped with a beep: width 2 minus 1 is refused. The others are
    // still resized.
    if (b.right + dh - b.left < 2 || b.bottom + dv - b.top < 2) {
      Beep(5);
      continue;
    }
    b.right = int16_t(b.right + dh);
    b.bottom = int16_t(b.bottom + dv);
  }
}

}  // namespace

uint32_t LabelAreaKey(uint8_t character, uint16_t modifiers) {
  if (!L()) return kAreaKeyNotHandled;
  // 0 tells the caller that the key was used here.
  uint32_t reply = 0;
  // The Command combinations come first; those not matched here fall through to the last branch,
  // unless the character is one of the editing keys between.
  if (Command(modifiers) && character >= '0' && character <= '9') {
    SurroundSelection(int16_t(character - '0'));
  } else if (Command(modifiers) && (character == 'a' || character == 'A')) {
    SelectAll();
  } else if (Command(modifiers) && (character == 'd' || character == 'D')) {
    DuplicateSelection();
  } else if (Command(modifiers) && (character == 'v' || character == 'V')) {
    PasteIntoLabel();
  } else if (Command(modifiers) && (character == 'x' || character == 'X')) {
    TakeAreaSnapshot();
  } else if (Command(modifiers) && (character == 'c' || character == 'C')) {
    // Copying is accepted without placing the selection on the clipboard.
  } else if (character == kKeyBackspace) {
    TakeAreaSnapshot();
    BackspaceSelection();
  } else if (character == kKeyDelete) {
    TakeAreaSnapshot();
    DeleteSelectedObjects();
  } else if (character >= kKeyLeft && character <= kKeyDown) {
    ArrowKey(character, modifiers);
  } else if (character == kKeyTab || character == kKeyReturn) {
    // Tab and Return are reported to the caller and change no object.
    reply = kAreaKeyTab;
  } else if (character <= 27 || (modifiers & (kTbCmdKey | kTbOptionKey | kTbControlKey))) {
    reply = kAreaKeyNotHandled;
  }
  L()->pendingProperties = kPendingKey;
  InvalidateLabelArea();
  return reply;
}

bool LabelAreaMouseDown(TbPoint point, uint16_t modifiers) {
  LabelRecord* label = L();
  // A layout form number of 0 or above closes the area to the mouse, and the drag and drop
  // functions below test it likewise.
  if (!label || label->layoutFormNumber >= 0) return false;
  const int16_t hit = HitTestLabel(point);
  // With a drawing tool, objects and handles under the mouse are ignored, so a shape can be
  // started on top of another.
  const bool drawing = label->currentTool >= kToolRectangle && label->currentTool <= kToolLine;
  if (hit >= kHandleHitBase && !drawing) {
    ResizeByHandle(int16_t(hit - kHandleHitBase), point, modifiers);
  } else if (hit > 0 && !drawing) {
    ClickObject(hit, point, modifiers);
  } else {
    // Taken before the selection is cleared, so that it still holds the selection from before the
    // press.
    TakeAreaSnapshot();
    DeselectAll();
    TrackAndApplyTool(point, modifiers);
    // Set after tracking, when the press has been fully dealt with.
    label->pendingProperties = kPendingEmptyClick;
  }
  InvalidateLabelArea();
  return true;
}

uint32_t LabelAreaDragEnter(bool fromThisDialog) {
  if (!L() || L()->layoutFormNumber >= 0) return kAreaDragRefused;
  // Only drags begun in this dialog are accepted.
  return fromThisDialog ? kAreaDragAccepted : kAreaDragRefused;
}

void LabelAreaDragOver(TbPoint point) {
  if (!L()) return;
  const int16_t under = HitTestObjects(point);
  const int16_t target = FieldObjectTakesField(under) ? under : 0;
  // The mouse reports many moves over the same object; a redraw is asked for only when the target
  // changes.
  if (target == L()->dropTarget) return;
  L()->dropTarget = target;
  InvalidateLabelArea();
}

bool LabelAreaDropText(const std::string& text, TbPoint point) {
  if (!L() || L()->layoutFormNumber >= 0) {
    Beep(10);
    return false;
  }
  TakeAreaSnapshot();
  DeselectAll();
  // Cleared before the redraw, so that the frame marking the drop target disappears.
  L()->dropTarget = 0;
  const bool added = AddTextObject(text, &point);
  InvalidateLabelArea();
  return added;
}

bool LabelAreaDropField(int16_t table, int16_t field, uint8_t type, TbPoint point, bool shift) {
  if (!L() || L()->layoutFormNumber >= 0) {
    Beep(10);
    return false;
  }
  const int16_t under = HitTestObjects(point);
  L()->dropTarget = 0;
  bool added = false;
  // Dropped on a field object that takes more, the field is appended, on a new line with Shift.
  // Elsewhere it makes a new object at the point, if its type allows one.
  if (FieldObjectTakesField(under)) {
    TakeAreaSnapshot();
    added = AddFieldToLabel(under, table, field, type, shift, false, nullptr);
  } else if (FieldTypeCanBeDropped(type)) {
    TakeAreaSnapshot();
    DeselectAll();
    added = AddFieldToLabel(0, table, field, type, false, false, &point);
  }
  InvalidateLabelArea();
  return added;
}

// Follows the order of LabelAreaMouseDown, so the cursor shows what a press would do: a drawing
// tool first, then handles, then objects.
int16_t LabelAreaCursor(TbPoint point, uint16_t modifiers) {
  if (!L() || L()->layoutFormNumber >= 0) return kCursorPlain;
  if (L()->currentTool >= kToolRectangle && L()->currentTool <= kToolLine) return kCursorDrawing;
  if (HitTestHandles(point)) return kCursorHandle;
  const int16_t hit = HitTestObjects(point);
  // With Shift a press toggles the object instead of dragging it, so the drag cursor is not shown.
  if (hit && Obj(hit).selected && !Shift(modifiers)) return kCursorDrag;
  return kCursorPlain;
}

void DrawLabelArea(VPainter& painter, const TbRect& area, bool force) {
  LabelRecord* label = L();
  if (!label) return;
  // Must come before the drawing: on the first call it sets the editing area, the label's
  // rectangle and the zoom that the rest relies on.
  MeasureLabelArea(area);
  if (label->areaDrawn && !force) return;
  const TbRect& a = label->editingArea;
  SolidPens(painter);
  // Drawn from back to front: background, focus frame, label sheet, objects, handles and last the
  // drop frame. Moving a step earlier would let the following ones cover it.
  painter.SetFillRGB(RGB(204, 204, 204));
  painter.PaintRectCoords(a.left, a.top, a.right - a.left, a.bottom - a.top);
  painter.SetLineRGB(RGB(0, 0, 0));
  painter.SetLineSize(1);
  if (label->areaFocused) painter.FrameRectCoords(a.left, a.top, a.right - a.left, a.bottom - a.top);
  const TbRect& r = label->labelRect;
  const VRoundRect sheet(r.left, r.top, r.right - r.left, r.bottom - r.top, 16, 16);
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.PaintRoundRect(sheet);
  painter.FrameRoundRect(sheet);
  DrawLabelObjects(painter);
  for (int16_t i = 1; i <= label->ObjectCount(); ++i)
    if (Obj(i).selected) DrawHandles(painter, Obj(i));
  // The range is tested because the target is a stored index and objects may have been deleted
  // since.
  if (label->dropTarget > 0 && label->dropTarget <= label->ObjectCount()) {
    const TbRect t = ZoomRect(Obj(label->dropTarget).bounds);
    painter.SetLineSize(2);
    painter.FrameRectXor(t.left - 3, t.top - 3, t.right - t.left + 6, t.bottom - t.top + 6);
    painter.SetLineSize(1);
  }
  label->areaDrawn = 1;
  label->layoutChanged = 0;
}

void InvalidateLabelArea() {
  LabelRecord* label = L();
  if (!label) return;
  // Clearing this lets an unforced drawing through; the invalidation below is what brings the
  // update to the window.
  label->areaDrawn = 0;
  // The editor's window, whichever port is current when the label changes.
  if (S().labelEditor.window && !Empty(label->editingArea))
    InvalidateRectInPort(&S().labelEditor.window->port, label->editingArea);
}

namespace {

// The window a port belongs to; null for an offscreen port.
TbWindowPtr WindowOfPort(const TbPort* port) {
  if (!port) return nullptr;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (&w->port == port) return w;
  return nullptr;
}

}  // namespace

void InvalidateFrontRect(const TbRect& rect) {
  // An offscreen port belongs to no window, and nothing is then invalidated.
  if (TbWindowPtr window = WindowOfPort(TbGetPort())) InvalidateWindowRect(window, &rect);
}

int16_t InvalidateRectInPort(TbPort* port, const TbRect& rect) {
  TbPort* saved = TbGetPort();
  // InvalidateFrontRect finds its window through the current port, so the port is switched for
  // that call and restored after it.
  TbSetPort(port);
  InvalidateFrontRect(rect);
  TbSetPort(saved);
  return 0;
}
