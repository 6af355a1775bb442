// LayoutMarkerDrag: the output markers and the width marker dragged in the rulers. A press on a
// marker's tab in the vertical ruler, or on its label in the view while the labels show, drags the
// marker: its line and label follow the mouse between the markers above and below it, the selected
// objects reaching down to its area stretch or move with it, and the marker lands where it was let
// go, one step of the history. With Shift the markers below move along; with Option a copy of the
// marker is dragged (a new additional header or break); with Command an additional header or a break
// is taken out. A press on the width marker's tab in the horizontal ruler drags it along the ruler.
#pragma once

#include <cstdint>
#include <functional>

#include "design/formeditor/LayoutEditor.h"

// The marker whose tab in the vertical ruler is under the window point, or whose label is while the
// markers and their labels show; -1 for none. Asked with the window's port current.
int16_t MarkerAtWindowPoint(const LayoutEditor& editor, TbPoint local);
// The width marker's tab in the horizontal ruler is under the window point.
bool WidthMarkerAtWindowPoint(const LayoutEditor& editor, TbPoint local);

// Follows the press on a marker (as MarkerAtWindowPoint found it) until the button comes up, the
// modifiers of the press deciding as above. `redraw` draws the window again, the preview made anew
// first when objects changed. Held past the view's edge (below it, or above it while scrolled; right
// or left for the width marker) the view scrolls an arrow step every few ticks and `scrolled` shows it
// at its new offsets. True when the form changed.
bool TrackMarker(LayoutEditor& editor, int16_t index, TbPoint local, uint16_t modifiers,
                 const std::function<void(bool objectsChanged)>& redraw, const std::function<void()>& scrolled);
bool TrackWidthMarker(LayoutEditor& editor, TbPoint local, const std::function<void(bool objectsChanged)>& redraw,
                      const std::function<void()>& scrolled);
