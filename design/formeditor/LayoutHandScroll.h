// LayoutHandScroll: the mouse's own ways of scrolling the view over the form. The hand tool pressed in
// the view: the form follows the mouse until the button comes up, within the scroll bars' range, the
// markers' labels hidden while it moves and back after. The wheel: a step of a bar per line, with
// Shift across.
#pragma once

#include <cstdint>
#include <functional>

#include "design/formeditor/LayoutEditor.h"

constexpr int16_t kToolHand = 182;

// Follows the press at the window point; `shown` draws the window at the editor's new offsets (and
// with the labels hidden or back). True when the view moved.
bool TrackHandScroll(LayoutEditor& editor, TbPoint local, const std::function<void()>& shown);
// The wheel turned by that many lines (up positive) over the view; true when it moved.
bool WheelScroll(LayoutEditor& editor, int32_t lines, bool across);
