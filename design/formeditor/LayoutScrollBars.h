// LayoutScrollBars: the layout window's two scroll bars as the window draws them and finds their
// parts (the porting layer has no controls): an arrow box at each end, the track between and the
// thumb placed by the bar's value. A bar with nothing to scroll shows no thumb and takes no press.
#pragma once

#include <cstdint>

#include "design/formeditor/LayoutEditor.h"

enum : int16_t {
  kScrollPartUp = 20,
  kScrollPartDown = 21,
  kScrollPartPageUp = 22,
  kScrollPartPageDown = 23,
  kScrollPartThumb = 129,
};

// The bars placed in the window's content rectangle, the view beside them.
void PlaceScrollBars(LayoutEditor& editor, const TbRect& window);
// Into the current port.
void DrawScrollBar(const LayoutEditor::ScrollBar& bar, bool horizontal);
TbRect ScrollThumbRect(const LayoutEditor::ScrollBar& bar, bool horizontal);
// The part under the point (window coordinates): 0 outside the bar or when it scrolls nothing.
int16_t ScrollBarPartAt(const LayoutEditor::ScrollBar& bar, bool horizontal, TbPoint point);
// The value that puts the thumb's start at `along` less `grab` (where in the thumb it was pressed).
int16_t ScrollValueAt(const LayoutEditor::ScrollBar& bar, bool horizontal, int16_t along, int16_t grab);
