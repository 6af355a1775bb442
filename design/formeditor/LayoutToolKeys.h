// LayoutToolKeys: a palette tool chosen by a single key in the layout window, by the editor's key
// table ('DLKy' 10000; the user mode's 10001): 8-byte entries of four big-endian words, the key (an
// upper-case character), one unused, the palette group and the element of the group to choose, or a
// negative element to keep the group's current one (with Shift the next of the group, round).
#pragma once

#include <cstdint>

#include "design/formeditor/LayoutEditor.h"

// The tool the key names made the editor's; false for a key the table does not hold.
bool ChooseToolByKey(LayoutEditor& editor, uint8_t character, bool shift);
