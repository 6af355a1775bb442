// TaskWindowEvents: what the event loop of a toolbox task does with each event it takes: it hands
// the event to the task's windows (the registered windows whose owner task it is; the windows
// without one for a null task) through their operations.
#pragma once

#include "platform/porting/TbTypes.h"

class VTask_Root;
class VWindow;

// Null events move the mouse over every window and give idle time; a press goes by the window part
// under it (content, title bar, size box, close box); a release goes to the window under the mouse;
// keys go to the active window; an update repaints the window through an offscreen buffer.
void DeliverTaskEvent(VTask_Root* task, const TbEventRecord& event);

// Repaints the window's invalid part through an offscreen buffer, as an update event of its window does.
void PaintWindowUpdate(VWindow* window);
// A drop event (kTbDropEvent) for the window: its data taken, then offered to the frame under the
// point and its parents; whether a frame took it.
bool DeliverDropToWindow(VWindow* window, const TbEventRecord& event);
