// LayoutHandScroll: the hand tool drags the view over the form: pressed in the view, the form follows
// the mouse until the button comes up, within the scroll bars' range. The markers' labels are hidden
// while it moves and come back after.
#pragma once

#include <cstdint>
#include <functional>

#include "design/formeditor/LayoutEditor.h"

constexpr int16_t kToolHand = 182;

// Follows the press at the window point; `shown` draws the window at the editor's new offsets (and
// with the labels hidden or back). True when the view moved.
bool TrackHandScroll(LayoutEditor& editor, TbPoint local, const std::function<void()>& shown);
