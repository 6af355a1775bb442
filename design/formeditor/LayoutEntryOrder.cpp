#include "design/formeditor/LayoutEntryOrder.h"

#include <cmath>

#include "design/formeditor/LayoutEditor.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"

namespace {

constexpr int16_t kFieldRecord = 1, kVariableRecord = 9, kSubformRecord = 11, kGroupRecord = 18, kListBoxRecord = 22;
constexpr uint32_t kEnterableTypes[] = {0, 2, 3, 4, 6, 11, 21, 23, 25, 26, 28, 29};
constexpr double kPi = 3.14159, kThreeQuarters = 2.3561925, kQuarter = 0.7853975;
constexpr int32_t kHeadLength = 7;
constexpr TbRGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};

int16_t Trunc(double v) { return int16_t(std::trunc(v)); }

void Line(int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
  TbMoveTo(int16_t(h1), int16_t(v1));
  TbLineTo(int16_t(h2), int16_t(v2));
}

TbPoint Centre(const LayoutEditor& editor, const LayoutObject& object) {
  const TbRect r = editor.FormToWindowRect(object.bounds);
  return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

// The arrow from A's centre to B's: a black line between two white ones, a head half-way, a mark at A.
void DrawEntryArrow(const LayoutEditor& editor, const LayoutObject& a, const LayoutObject& b) {
  const TbPoint pa = Centre(editor, a), pb = Centre(editor, b);
  const int32_t xa = pa.h, ya = pa.v, xb = pb.h, yb = pb.v;
  double t = 0;
  if (xa == xb) t = yb < ya ? 4.712388 : 1.570796;
  else t = std::atan(double(yb - ya) / double(xb - xa)) + (xb < xa ? kPi : 0.0);
  TbPenNormal();
  TbRGBForeColor(&kWhite);
  const int16_t u = Trunc(std::cos(t + kThreeQuarters) + 0.5), v = Trunc(std::sin(t + kThreeQuarters) + 0.5);
  const int16_t w = Trunc(0.5 - std::cos(t + kQuarter)), z = Trunc(0.5 - std::sin(t + kQuarter));
  Line(xa + u, ya + v, xb + u, yb + v);
  Line(xa + w, ya + z, xb + w, yb + z);
  TbRGBForeColor(&kBlack);
  Line(xa, ya, xb, yb);
  // The head: filled with lines from its tip across its base, outlined in white.
  const int32_t xm = (xa + xb) / 2, ym = (ya + yb) / 2;
  const int32_t x1 = xm + Trunc(kHeadLength * std::cos(t + kThreeQuarters) + 0.5);
  const int32_t y1 = ym + Trunc(kHeadLength * std::sin(t + kThreeQuarters) + 0.5);
  const int32_t x2 = xm + Trunc(-kHeadLength * std::cos(t + kQuarter) + 0.5);
  const int32_t y2 = ym + Trunc(-kHeadLength * std::sin(t + kQuarter) + 0.5);
  constexpr int32_t kSteps = 16;
  for (int32_t s = 0; s <= kSteps; ++s)
    Line(xm, ym, x1 + (x2 - x1) * s / kSteps, y1 + (y2 - y1) * s / kSteps);
  TbRGBForeColor(&kWhite);
  Line(xm, ym, x1, y1);
  Line(x1, y1, x2, y2);
  Line(x2, y2, xm, ym);
  // The start mark.
  const TbRect outer{int16_t(ya - 3), int16_t(xa - 3), int16_t(ya + 3), int16_t(xa + 3)};
  TbPaintRect(&outer);
  TbRGBForeColor(&kBlack);
  const TbRect inner{int16_t(ya - 2), int16_t(xa - 2), int16_t(ya + 2), int16_t(xa + 2)};
  TbPaintRect(&inner);
}

bool Contains(const TbRect& r, TbPoint p) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }

}  // namespace

bool IsEnterableObject(const LayoutObject& object) {
  switch (object.GetRecordKind()) {
    case kFieldRecord: return static_cast<const EditableObject&>(object).GetEntryOption270();
    case kVariableRecord: {
      if (!object.IsVariable()) return false;
      const uint32_t type = static_cast<const VarObject&>(object).objectType;
      for (uint32_t t : kEnterableTypes)
        if (t == type) return true;
      return false;
    }
    case kSubformRecord:
    case kListBoxRecord: return true;
    case kGroupRecord:
      for (const LayoutObject* m = object.firstMember; m; m = m->next)
        if (IsEnterableObject(*m)) return true;
      return false;
    default: return false;
  }
}

LayoutObject* NextEnterableObject(LayoutObject* object, bool includeSelf) {
  for (LayoutObject* o = object ? (includeSelf ? object : object->next) : nullptr; o; o = o->next)
    if (IsEnterableObject(*o)) return o;
  return nullptr;
}

LayoutObject* FindEnterableObjectAt(const LayoutEditor& editor, TbPoint at) {
  LayoutObject* found = nullptr;
  // The chain is the drawing order: the last one under the point is the topmost.
  for (LayoutObject* o = editor.GetLayoutObjectAt(-1); o; o = o->next)
    if (IsEnterableObject(*o) && Contains(o->GetOuterBounds(), at)) found = o;
  return found;
}

void ToggleEntryOrderTool(LayoutEditor& editor) {
  if (editor.CurrentTool() == kToolEntryOrder) {
    // The order the user saw and set is kept from now on.
    editor.SetTool(kToolArrow);
    editor.Header().manualEntryOrder = 1;
    editor.SetModified();
    return;
  }
  editor.SetTool(kToolEntryOrder);
  editor.SelectAll(false);
  if (!editor.Header().manualEntryOrder) editor.SortEntryOrder(false);
}

bool LinkEntryOrder(LayoutEditor& editor, LayoutObject* from, LayoutObject* to) {
  if (!from || !to || from == to || !IsEnterableObject(*from) || !IsEnterableObject(*to)) return false;
  editor.BeginUndoStep("Entry Order");
  // The undo step copied the objects: the pointers still name the page's own.
  editor.UnlinkObject(to);
  editor.InsertChainAfter(to, to, from);
  // A link is an order set by hand: no automatic order may undo it (the form is written at every
  // change for its preview).
  editor.Header().manualEntryOrder = 1;
  editor.SetModified();
  return true;
}

void DrawEntryOrder(const LayoutEditor& editor) {
  TbPenNormal();
  for (LayoutObject* a = NextEnterableObject(editor.GetLayoutObjectAt(-1), true); a; a = NextEnterableObject(a, false))
    if (LayoutObject* b = NextEnterableObject(a, false)) DrawEntryArrow(editor, *a, *b);
  TbRGBForeColor(&kBlack);
  TbPenNormal();
}
