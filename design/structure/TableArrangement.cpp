// TableArrangement: the search is bounded (40,000 places a table, each rated against the boxes
// placed so far), and every box's table is locked before one is moved, so that an arrangement is
// made whole or not at all.
#include "design/structure/TableArrangement.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "design/structure/RelationLines.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureState.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/views/ProgressCalls.h"

namespace {

constexpr int32_t kField = 2000;         // the square the boxes are placed in
constexpr int32_t kSpiralStart = 1000;
constexpr int32_t kStep = 10;
constexpr int32_t kRoom = 20;            // the least gap between two boxes
constexpr int32_t kLineOut = 23;         // a relation's vertical segment beside the nearer edge
constexpr int32_t kMidwayGap = 46;       // from this gap on it runs midway between the boxes
constexpr int32_t kRowDrop = 14;
constexpr int32_t kFinalCorner = 50;
constexpr int32_t kStepsPerTable = (kField / kStep) * (kField / kStep);
constexpr int16_t kArrangeTexts = 680, kArrangingText = 7;

struct Work {
  TableBox* box = nullptr;
  std::vector<Work*> related;
  int32_t outgoing = 0, incoming = 0, fields = 0;
  int32_t width = 0, height = 0;
  bool placed = false;
  int32_t x = 0, y = 0;
};

struct Link {
  Work* from;
  int16_t field;
  Work* to;
  int16_t toField;  // 0: the target's title
};

struct Arrangement {
  std::vector<Work> works;
  std::vector<Link> links;
  int32_t title = 0, row = 0;
  int64_t steps = 0;  // of the gauge, kStepsPerTable a table
};

Work* WorkOf(Arrangement& a, const TableBox* box) {
  for (Work& w : a.works)
    if (w.box == box) return &w;
  return nullptr;
}

bool Meets(int32_t l1, int32_t t1, int32_t r1, int32_t b1, int32_t l2, int32_t t2, int32_t r2, int32_t b2) {
  return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
}

bool Free(const Arrangement& a, const Work& w, int32_t x, int32_t y) {
  for (const Work& o : a.works)
    if (o.placed && &o != &w &&
        Meets(x - kRoom, y - kRoom, x + w.width + kRoom, y + w.height + kRoom, o.x, o.y, o.x + o.width, o.y + o.height))
      return false;
  return true;
}

// The height of a field's row in its box, the title's middle when the row would fall outside it.
int32_t RowY(const Arrangement& a, const Work& w, int16_t field) {
  const int32_t y = a.title + a.row * (field - 1) + kRowDrop;
  return w.y + (field < 1 || y >= w.height ? a.title / 2 : y);
}

struct Rating {
  int32_t crossings = 0;
  int32_t length = 0;
  int32_t shortest = INT32_MAX;
};

bool SegmentCrosses(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Work& box) {
  const int32_t l = std::min(x1, x2), r = std::max(x1, x2) + 1, t = std::min(y1, y2), b = std::max(y1, y2) + 1;
  return Meets(l, t, r, b, box.x, box.y, box.x + box.width, box.y + box.height);
}

// One relation line: out of the source's nearer side, down or up a vertical segment, into the target.
void RateLine(const Arrangement& a, const Work& from, int16_t field, const Work& to, int16_t toField, Rating* rating) {
  const int32_t ys = RowY(a, from, field), yt = RowY(a, to, toField);
  int32_t xs, xt, x;
  if (to.x >= from.x + from.width) {  // target on the right
    xs = from.x + from.width, xt = to.x;
    x = xt - xs >= kMidwayGap ? xs + (xt - xs) / 2 : xs + kLineOut;
  } else if (to.x + to.width <= from.x) {  // on the left
    xs = from.x, xt = to.x + to.width;
    x = xs - xt >= kMidwayGap ? xt + (xs - xt) / 2 : xs - kLineOut;
  } else {  // one above the other: both lines leave on the right
    xs = from.x + from.width, xt = to.x + to.width;
    x = std::max(xs, xt) + kLineOut;
  }
  const int32_t length = std::abs(x - xs) + std::abs(yt - ys) + std::abs(xt - x);
  rating->length += length;
  rating->shortest = std::min(rating->shortest, length);
  for (const Work& o : a.works) {
    if (!o.placed || &o == &from || &o == &to) continue;
    rating->crossings += SegmentCrosses(xs, ys, x, ys, o) + SegmentCrosses(x, ys, x, yt, o) + SegmentCrosses(x, yt, xt, yt, o);
  }
}

// The lines between the box and its placed related boxes, both ways.
Rating Rate(const Arrangement& a, const Work& w) {
  Rating rating;
  for (const Link& l : a.links) {
    if (l.from == &w && l.to->placed && l.to != &w) RateLine(a, w, l.field, *l.to, l.toField, &rating);
    else if (l.to == &w && l.from->placed && l.from != &w) RateLine(a, *l.from, l.field, w, l.toField, &rating);
  }
  return rating;
}

bool HasPlacedRelated(const Work& w) {
  return std::any_of(w.related.begin(), w.related.end(), [](const Work* r) { return r->placed; });
}

// The square spiral from the middle of the field, each leg ending past its side's bound, which
// then moves out by a step.
template <typename Visit>
void Spiral(Visit visit) {
  int32_t x = kSpiralStart, y = kSpiralStart;
  int32_t right = kSpiralStart, bottom = kSpiralStart + kStep, left = kSpiralStart - kStep, top = kSpiralStart - kStep;
  while (left > 0 || top > 0 || right < kField || bottom < kField) {
    for (; x <= right; x += kStep) if (!visit(x, y)) return;
    right += kStep;
    for (; y <= bottom; y += kStep) if (!visit(x, y)) return;
    bottom += kStep;
    for (; x >= left; x -= kStep) if (!visit(x, y)) return;
    left -= kStep;
    for (; y >= top; y -= kStep) if (!visit(x, y)) return;
    top -= kStep;
  }
}

void PlaceBox(Arrangement& a, Work& w) {
  const bool rated = HasPlacedRelated(w);
  bool found = false;
  Rating best;
  int32_t bestX = 0, bestY = 0;
  Spiral([&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x + w.width > kField || y + w.height > kField || !Free(a, w, x, y)) return true;
    w.x = x, w.y = y;
    if (!rated) {
      found = true, bestX = x, bestY = y;
      return false;
    }
    const Rating r = Rate(a, w);
    if (!found || r.crossings < best.crossings || (r.crossings == best.crossings && r.length < best.length)) {
      found = true, best = r, bestX = x, bestY = y;
    }
    return true;
  });
  if (!found) bestX = bestY = 0;  // no free place left: the corner, as the field has no more room
  w.x = bestX, w.y = bestY;
  if (rated && found) {
    // A few pixels up or down so that the shortest line runs level.
    int32_t y = bestY - a.title / 2, shortest = INT32_MAX, kept = bestY;
    for (int32_t n = 0; n < a.row + 5; ++n, ++y) {
      w.y = y;
      const Rating r = Rate(a, w);
      if (r.shortest < shortest) shortest = r.shortest, kept = y;
    }
    w.y = kept;
  }
  // The gauge moves once a table: drawing it costs more than the whole search of a small box.
  a.steps += kStepsPerTable;
  UpdateProgress64(a.steps, kStepsPerTable * int64_t(a.works.size()));
  w.placed = true;
}

// The box the thresholds choose: they start at the largest outgoing, incoming and field counts and
// are lowered field count first, then incoming, then outgoing, so the first unplaced box to reach
// them is the one with the most outgoing relations, then incoming ones, then fields (the first in
// the structure's order of those that tie).
Work* NextToPlace(const std::vector<Work*>& works) {
  Work* best = nullptr;
  for (Work* w : works) {
    if (w->placed) continue;
    if (!best || w->outgoing > best->outgoing ||
        (w->outgoing == best->outgoing &&
         (w->incoming > best->incoming || (w->incoming == best->incoming && w->fields > best->fields))))
      best = w;
  }
  return best;
}

void PlaceWithRelated(Arrangement& a, Work& w) {
  PlaceBox(a, w);
  while (Work* next = NextToPlace(w.related)) PlaceWithRelated(a, *next);
}

void Relate(Work* a, Work* b) {
  if (a != b && std::find(a->related.begin(), a->related.end(), b) == a->related.end()) a->related.push_back(b);
}

Arrangement Gather() {
  Arrangement a;
  StructureView& view = TheStructureView();
  a.title = view.metrics.titleHeight;
  a.row = std::max<int16_t>(view.metrics.rowHeight, 1);
  for (const auto& box : view.boxes) {
    Work w;
    w.box = box.get();
    const TbRect r = DescriptorBox(box->descriptor);
    w.width = std::max(r.right - r.left, 1);
    w.height = std::max(r.bottom - r.top, 1);
    w.fields = DescriptorFieldCount(box->descriptor);
    a.works.push_back(w);
  }
  for (Work& w : a.works)
    for (int16_t f = 1; f <= w.fields; ++f) {
      const RelationTarget target = RelatedFieldOf(*w.box, f);
      Work* to = target.box ? WorkOf(a, target.box) : nullptr;
      if (!to || to == &w) continue;
      a.links.push_back(Link{&w, f, to, target.field});
      Relate(&w, to);
      Relate(to, &w);
      ++w.outgoing;
      ++to->incoming;
    }
  return a;
}

}  // namespace

int16_t ArrangeTables() {
  Arrangement a = Gather();
  if (a.works.empty()) return -1;
  std::vector<TableBox*> locked;
  for (const Work& w : a.works) {
    if (!LockTableDescriptor(w.box->descriptor)) {
      for (TableBox* box : locked) UnlockTableDescriptor(box->descriptor);
      return -1;
    }
    locked.push_back(w.box);
  }
  std::vector<Work*> all;
  for (Work& w : a.works) all.push_back(&w);
  unsigned char title[256];
  GetIndexedString(title, kArrangeTexts, kArrangingText);
  BeginProgressSimple(title[0] ? title : nullptr, 0);
  while (Work* next = NextToPlace(all)) PlaceWithRelated(a, *next);
  EndProgress();
  int32_t minX = INT32_MAX, minY = INT32_MAX;
  for (const Work& w : a.works) minX = std::min(minX, w.x), minY = std::min(minY, w.y);
  for (const Work& w : a.works) {
    const int32_t x = w.x - minX + kFinalCorner, y = w.y - minY + kFinalCorner;
    SetDescriptorBox(w.box->descriptor, TbRect{int16_t(y), int16_t(x), int16_t(y + w.height), int16_t(x + w.width)});
    MarkDescriptorChanged(w.box->descriptor);
    UnlockTableDescriptor(w.box->descriptor);
  }
  InvalidateStructure();
  return 0;
}
