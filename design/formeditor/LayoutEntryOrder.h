// LayoutEntryOrder: the form editor's entry-order tool (the form menu's first item). While it is the
// tool, the page shows its enterable objects linked by arrows in entry order (the order of the page's
// chain), and a drag from one enterable object to another makes the second follow the first. Leaving
// the tool keeps the order as set by hand; taking it sorts the pages first unless the order was set
// by hand before.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class LayoutEditor;
class LayoutObject;

constexpr int16_t kToolEntryOrder = 180;

// Fields (unless their entry settings forbid entry), variables of the kinds that take entry, subforms,
// list boxes, and groups with an enterable member.
bool IsEnterableObject(const LayoutObject& object);
// The first enterable object from the object (itself included when asked) along the chain; null when none.
LayoutObject* NextEnterableObject(LayoutObject* object, bool includeSelf);
// The topmost enterable object of the current page under the form point; null when none.
LayoutObject* FindEnterableObjectAt(const LayoutEditor& editor, TbPoint at);
// The tool taken or left, as the form menu's first item does.
void ToggleEntryOrderTool(LayoutEditor& editor);
// The object `to` put right after `from` in the page's chain, one step of the history; false (and no
// step) when they are the same object or either is not enterable.
bool LinkEntryOrder(LayoutEditor& editor, LayoutObject* from, LayoutObject* to);
// The arrows of the current page in the current port, in window coordinates.
void DrawEntryOrder(const LayoutEditor& editor);
