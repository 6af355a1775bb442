// LayoutObjectIterator: the one walk over a list of layout objects, depth first and pre-order (a
// group before its members), optionally only the selected ones. `following` is found before the
// caller works on `current`, so the caller may unlink or delete `current`: work on current, then
// current = following, then Advance.
#pragma once

#include <cstdint>

#include "design/formobjects/LayoutObjects.h"

class LayoutObjectIterator {
 public:
  static constexpr int32_t kDeepest = 63;

  LayoutObjectIterator(LayoutObject* first, bool selectedOnly, bool intoGroups, bool intoSubObjects);
  virtual ~LayoutObjectIterator() = default;
  virtual LayoutObject* Advance();
  void Restart();
  void RestartAt(LayoutObject* object);

  LayoutObject* start = nullptr;
  LayoutObject* current = nullptr;
  LayoutObject* following = nullptr;
  bool selectedOnly, intoGroups, intoSubObjects;
  LayoutObject* pending[kDeepest] = {};
  int32_t depth = 0;

 protected:
  LayoutObject* After(LayoutObject* x);
};

// The members of one group, and nothing after them.
class LayoutGroupIterator : public LayoutObjectIterator {
 public:
  LayoutGroupIterator(LayoutObject* group, bool intoGroups);
  LayoutObject* Advance() override;

  LayoutObject* stopAt = nullptr;
};

// The selected objects in selection order: a selected group whole, members of others one by one.
LayoutObject* FirstSelected(LayoutObject* object);
LayoutObject* NextSelected(LayoutObject* object);
// Clears the selection of every object of the list (members too) but the kept one.
void DeselectChainExcept(LayoutObject* first, LayoutObject* kept);
