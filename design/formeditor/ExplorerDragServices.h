// ExplorerDragServices: what a drag from one of the explorer's lists carries, as the layout window
// places it: a table's field or a table's form. The structure editor, which owns the explorer, installs
// it; without it the explorer's drags carry nothing.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

struct ExplorerDraggedItem {
  enum class Kind : uint8_t { kNone, kField, kForm };
  Kind kind = Kind::kNone;
  int16_t table = 0;  // from 1
  int16_t field = 0;  // from 1, for a field
  std::string formName;  // for a form, at most 31 characters
  bool formProtected = false;  // the form belongs to a component that keeps it from being shown
};

struct ExplorerDragServices {
  // The item the explorer's list of that name was dragged from (its selected line); false for none.
  bool (*draggedItem)(const std::string& list, ExplorerDraggedItem* item);
};
template <>
const ExplorerDragServices ServiceHook<ExplorerDragServices>::kStandard;
