// VItemRef: every "performs operation" of a move is a Move of its own, so each one starts with its
// out-of-range flag cleared; the flag that counts is the deepest reference's.
#include "toolbox/values/VItemRef.h"

#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VValueMultiple.h"

// Deleting the sub-reference runs this same destructor on it, so the whole chain below goes too.
// The lists are left alone.
VItemRef::~VItemRef() { delete fSubRef; }

VItemRef* VItemRef::Deepest() {
  VItemRef* r = this;
  while (r->fSubRef) r = r->fSubRef;
  return r;
}

const VItemRef* VItemRef::Deepest() const {
  const VItemRef* r = this;
  while (r->fSubRef) r = r->fSubRef;
  return r;
}

void VItemRef::DropSubRef() {
  delete fSubRef;
  fSubRef = nullptr;
}

int16_t VItemRef::GetLevel() const { return Deepest()->fLevel; }

bool VItemRef::HasChild() const { return Deepest()->FindChild() != nullptr; }

// Starts over as a top-level reference: the chain is dropped and the level returns to 1 before the
// operation runs.
void VItemRef::Init(int32_t n, int32_t operation) {
  DropSubRef();
  fPosition = 0;
  fLevel = 1;
  fOutOfRange = 1;
  Move(n, operation);
}

// Looks up the child of this level's own current item, not of the deepest one. The records are
// scanned in list order, so the first match wins if a position occurs twice.
VValueMultiple* VItemRef::FindChild() const {
  VArrayListOf<VValueMultiple::VChildListElement>* children = GetList()->fChildList;
  if (!children) return nullptr;
  for (int32_t i = 1; i <= children->GetCount(); ++i) {
    VValueMultiple::VChildListElement record = children->GetNth(i);
    if (record.position == fPosition) return record.child;
  }
  return nullptr;
}

void VItemRef::AttachChild(VValueMultiple* child) {
  VItemRef* deepest = Deepest();
  VValueMultiple* list = deepest->GetList();
  if (!list->fChildList) {
    list->fChildList = new VArrayListOf<VValueMultiple::VChildListElement>;
    if (!list->fChildList) return;
  }
  list->fChildList->Add({deepest->fPosition, 0, child});
}

// The copy may already hold a chain, so that goes first. Cloning the sub-reference comes back here
// for the next level, which copies the chain to its end.
void VItemRef::CopyStateInto(VItemRef& copy) const {
  copy.DropSubRef();
  copy.fLevel = fLevel;
  copy.fPosition = fPosition;
  copy.fOutOfRange = fOutOfRange;
  if (fSubRef) copy.fSubRef = fSubRef->Clone();
}

// Clears the flag of this level only; the cases that hand over to another reference through Move
// clear that one's flag as well.
VItemRef& VItemRef::Move(int32_t n, int32_t operation) {
  fOutOfRange = 0;
  switch (operation) {
    case kItemRefGoToFlat: GoToFlat(n); break;
    case kItemRefGoToOwn: GoToOwn(n); break;
    case kItemRefDeepestGoToFlat: Deepest()->Move(n, kItemRefGoToFlat); break;
    case kItemRefDeepestGoToOwn: Deepest()->Move(n, kItemRefGoToOwn); break;
    case kItemRefNextFlat: NextFlat(); break;
    case kItemRefPreviousFlat: PreviousFlat(); break;
    case kItemRefNext: Deepest()->Step(1); break;
    case kItemRefPrevious: Deepest()->Step(-1); break;
    case kItemRefNextClimbing: Climbing(kItemRefNext); break;
    case kItemRefPreviousClimbing: Climbing(kItemRefPrevious); break;
    case kItemRefDescend: Descend(); break;
    case kItemRefDescendToLast: DescendToLast(); break;
    case kItemRefAscend: Ascend(); break;
    case kItemRefTop:
      DropSubRef();
      fPosition = 1;
      break;
    case kItemRefDeepestFirst: Deepest()->fPosition = 1; break;
    case kItemRefDeepestLast: {
      VItemRef* deepest = Deepest();
      // An empty list gives position 0 here, and the flag stays clear.
      deepest->fPosition = deepest->GetList()->GetCount();
      break;
    }
    default: break;
  }
  return *this;
}

// Flattened numbering: each item is followed by all the items of its child.
void VItemRef::GoToFlat(int32_t n) {
  DropSubRef();
  // r is n with the items of the children passed so far taken out. Say item 2 has a child with a
  // total of 3: n = 4 gives position 2 and item 2 of the child, while n = 6 exceeds 2 + 3, so r
  // becomes 3, own item 3.
  int32_t r = n;
  if (VArrayListOf<VValueMultiple::VChildListElement>* children = GetList()->fChildList) {
    for (int32_t i = 1; i <= children->GetCount(); ++i) {
      VValueMultiple::VChildListElement record = children->GetNth(i);
      // Stopping here relies on the child records being in ascending order of position.
      if (record.position >= r) break;
      int32_t total = record.child->GetTotalCount();
      if (r <= record.position + total) {
        // The position must be set before Descend, which finds the child by it.
        fPosition = record.position;
        if (Descend())
          fSubRef->Move(r - record.position, kItemRefGoToFlat);
        else
          fOutOfRange = 0;
        return;
      }
      r -= total;
    }
  }
  // What remains counts own items only; GoToOwn clamps it when it lies outside the list.
  Move(r, kItemRefGoToOwn);
}

// The lower bound is applied before the upper one, so an empty list ends at position 0 with the
// flag set, whatever n was.
void VItemRef::GoToOwn(int32_t n) {
  DropSubRef();
  fPosition = n;
  if (n < 1) {
    fPosition = 1;
    fOutOfRange = 1;
  }
  int32_t count = GetList()->GetCount();
  if (fPosition > count) {
    fPosition = count;
    fOutOfRange = 1;
  }
}

void VItemRef::Step(int32_t delta) {
  // Move calls Step straight on the deepest reference, having cleared only the flag of the level
  // it was called on, so this level clears its own.
  fOutOfRange = 0;
  fPosition += delta;
  int32_t count = GetList()->GetCount();
  if (fPosition > count) {
    fPosition = count;
    fOutOfRange = 1;
  } else if (fPosition < 1) {
    fPosition = 1;
    fOutOfRange = 1;
  }
}

// Tries the deepest level first. When a sub-reference has run out, it is dropped before the step,
// because Next moves the deepest reference and that must now be this one.
void VItemRef::NextFlat() {
  if (fSubRef) {
    fSubRef->Move(0, kItemRefNextFlat);
    if (fSubRef->fOutOfRange) {
      DropSubRef();
      Move(0, kItemRefNext);
    }
    return;
  }
  // An item without a child, or with one whose new reference starts out of range, is followed by
  // the next item of this list.
  if (!Descend() || fSubRef->fOutOfRange) {
    DropSubRef();
    Move(0, kItemRefNext);
  }
}

void VItemRef::PreviousFlat() {
  if (fSubRef) {
    fSubRef->Move(0, kItemRefPreviousFlat);
    // An item comes before its child's items, so stepping back out of the child lands on the
    // owning item without moving this level.
    if (fSubRef->fOutOfRange) DropSubRef();
    return;
  }
  Move(0, kItemRefPrevious);
  if (fOutOfRange) return;
  Move(0, kItemRefDescendToLast);
  // DescendToLast sets the flag when the item has no child; the step back itself succeeded, so it
  // is cleared.
  fOutOfRange = 0;
}

// Recurses to the level just above the deepest and climbs at most once per call. If that level is
// at its end too, its flag stays set.
void VItemRef::Climbing(int32_t stepOperation) {
  if (!fSubRef) {
    Move(0, stepOperation);
    return;
  }
  if (fSubRef->fSubRef) {
    fSubRef->Move(0, stepOperation == kItemRefNext ? kItemRefNextClimbing : kItemRefPreviousClimbing);
    return;
  }
  fSubRef->Move(0, stepOperation);
  if (fSubRef->fOutOfRange) {
    DropSubRef();
    Move(0, stepOperation);
  }
}

// With a sub-reference present the answer is true even if the deeper descent failed; that failure
// shows only in the deeper flag.
bool VItemRef::Descend() {
  if (fSubRef) {
    fSubRef->Move(0, kItemRefDescend);
    return true;
  }
  VValueMultiple* child = FindChild();
  VItemRef* sub = child ? child->NewItemRefAt(1, kItemRefGoToFlat) : nullptr;
  if (!sub) {
    fOutOfRange = 1;
    return false;
  }
  sub->fLevel = int16_t(fLevel + 1);
  fSubRef = sub;
  return true;
}

void VItemRef::DescendToLast() {
  if (fSubRef) {
    fSubRef->Move(0, kItemRefDescendToLast);
    return;
  }
  if (!Descend()) return;
  // The last item must be current before descending again, since the child is looked up by
  // position. The recursion ends by failing to descend, which sets the flag cleared below.
  fSubRef->Move(0, kItemRefDeepestLast);
  fSubRef->Move(0, kItemRefDescendToLast);
  fSubRef->fOutOfRange = 0;
}

void VItemRef::Ascend() {
  if (!fSubRef)
    fOutOfRange = 1;
  else if (fSubRef->fSubRef)
    fSubRef->Move(0, kItemRefAscend);
  else
    DropSubRef();
}
