/*
 * Walks chains of layout objects in pre-order, in two ways. The iterator stacks the siblings still
 * to visit and finds the next object before the caller works on the present one. The
 * selected-object functions keep no state between calls and climb back through the `group` links
 * instead.
 */
#include "design/formobjects/LayoutObjectIterator.h"

LayoutObjectIterator::LayoutObjectIterator(LayoutObject* first, bool selected, bool groups, bool subObjects)
    : start(first), current(first), selectedOnly(selected), intoGroups(groups), intoSubObjects(subObjects) {
  following = current ? After(current) : nullptr;
  if (selectedOnly && current && !current->selected) {
    current = following;
    Advance();
  }
}

LayoutObject* LayoutObjectIterator::After(LayoutObject* x) {
  while (x) {
    LayoutObject* candidate = x->next;
    if (((intoGroups && x->IsGroup()) || (intoSubObjects && x->HasSubObjects())) && x->firstMember &&
        depth < kDeepest) {
      // The sibling waits until the members are done. A missing one isn't stacked, so a pop goes
      // straight to the nearest level with something left; with the stack full, members are passed
      // over.
      if (candidate) pending[depth++] = candidate;
      candidate = x->firstMember;
    }
    if (!candidate) {
      if (depth == 0) return nullptr;
      candidate = pending[--depth];
      if (!candidate) return nullptr;
    }
    if (!selectedOnly || candidate->selected) return candidate;
    x = candidate;
  }
  return nullptr;
}

LayoutObject* LayoutObjectIterator::Advance() {
  following = current ? After(current) : nullptr;
  return following;
}

void LayoutObjectIterator::Restart() {
  current = start;
  Advance();
  if (selectedOnly && start && !start->selected) {
    current = following;
    Advance();
  }
}

void LayoutObjectIterator::RestartAt(LayoutObject* object) {
  start = object;
  Restart();
}

LayoutGroupIterator::LayoutGroupIterator(LayoutObject* group, bool groups)
    : LayoutObjectIterator(group ? group->firstMember : nullptr, false, groups, false),
      stopAt(group ? group->next : nullptr) {
  // The base constructor can't reach this class's Advance, so the stop test is made here too.
  if (following && following == stopAt) following = nullptr;
}

LayoutObject* LayoutGroupIterator::Advance() {
  LayoutObjectIterator::Advance();
  if (following && following == stopAt) following = nullptr;
  return following;
}

LayoutObject* FirstSelected(LayoutObject* object) {
  if (!object) return nullptr;
  return object->selected ? object : NextSelected(object);
}

LayoutObject* NextSelected(LayoutObject* object) {
  LayoutObject* p = object;
  while (p) {
    LayoutObject* holder = p->group;
    // Open objects and unselected groups are entered; a selected group is handed out whole.
    LayoutObject* q = (p->building || (p->IsGroup() && !p->selected)) && p->firstMember ? p->firstMember : p->next;
    // At a chain's end the walk goes on after the holder, as many levels up as needed; without a
    // holder the list is done.
    while (!q) {
      if (!holder) return nullptr;
      q = holder->next;
      holder = holder->group;
    }
    // Coming round to the starting object ends the search.
    if (q == object) return nullptr;
    if (q->selected) return q;
    p = q;
  }
  return nullptr;
}

void DeselectChainExcept(LayoutObject* first, LayoutObject* kept) {
  LayoutObjectIterator it(first, false, true, true);
  while (it.current) {
    if (it.current != kept) it.current->selected = false;
    it.current = it.following;
    it.Advance();
  }
}
