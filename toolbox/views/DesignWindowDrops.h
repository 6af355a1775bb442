// DesignWindowDrops: what a drag asks of a design window of the structure editor. The editor owns one
// record per window that takes drops: whether it takes them now, its own procedure (message 11 finds the
// element under a point, 12 draws the drop feedback and answers its rectangle) and the fields a finished
// drop is delivered into, which the editor reads once the drag is over. The views reach the record of a
// porting-layer window through DesignWindowDropServices; without the editor no window has one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

enum : int16_t {
  kDesignMsgIdle = 5,
  kDesignMsgElementAt = 11,
  kDesignMsgDropFeedback = 12,
};

// The feedback modes the procedure is called with: the drag moves over the window, it moves on with the
// element found last, the feedback ends (at the drop or as the drag leaves).
enum : int16_t {
  kDropFeedbackTrack = 0,
  kDropFeedbackMove = 1,
  kDropFeedbackEnd = 2,
};

struct DesignWindowDropRecord;
using DesignWindowProc = int32_t (*)(DesignWindowDropRecord* record, int16_t message);

struct DesignWindowDropRecord {
  TbWindowPtr window = nullptr;
  bool allowsDrops = false;
  DesignWindowProc procedure = nullptr;
  // In and out of messages 11 and 12, in the window's local coordinates.
  TbPoint point{};
  int16_t mode = 0;
  int32_t element = 0;  // -1 asks message 11; 0 none under the point
  int32_t value = 0;
  TbRect feedback{};  // message 12's answer
  std::string source;  // the form object the drag being tracked started from, empty for none
  // The last drop delivered; pending until the window has handled it.
  struct Drop {
    bool pending = false;
    int32_t keptElement = 0;  // the element the feedback ended on
    int32_t element = 0;      // the frame's current element
    TbPoint windowPoint{};
    TbPoint screenPoint{};
    std::vector<uint8_t> sourceProperties;  // the source's drag-and-drop block
    int32_t sourceProcess = 0;
    std::string sourceObject;  // the form object the drag started from, empty for none
    int32_t sourceElement = -1;
    bool shift = false;  // held at the drop
  } drop;
};

struct DesignWindowDropServices {
  DesignWindowDropRecord* (*recordOf)(HWND window);  // null: not a design window
};
template <>
const DesignWindowDropServices ServiceHook<DesignWindowDropServices>::kStandard;

DesignWindowDropRecord* DesignWindowDropRecordOf(HWND window);
// Once a drag that dropped on the window has ended, the window's idle turn (message 5), in which it
// handles the drop: the loop that gives it one may be held by the dialog the drag started from.
void HandOverDesignDrop(HWND window);
