// ExplorerDragItems: the item a drag from the explorer carries, read from the selected line of the list
// the drag started from (a press selects the line before the drag begins).
#pragma once

#include <cstdint>
#include <string>

#include "design/formeditor/ExplorerDragServices.h"

// The explorer's list of that name: its selected line as a field of a table (the tables page) or a
// form (the forms page); false for another line, another list, or with the explorer closed.
bool ExplorerDraggedItemOf(const std::string& list, ExplorerDraggedItem* item);
// The field of the tables page's selected line: its table and field, from 1.
bool ExplorerDraggedField(int16_t* table, int16_t* field);
