// StructureWindowDrags: presses of the headless screen on the structure window: a point of its content
// in screen coordinates, a rectangle's centre, and a press moved and released, handed to the window.
#pragma once

#include <gtest/gtest.h>

#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureWindow.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"

inline DisplayPoint StructureGlobal(TbPoint local) {
  TbPort* saved = TbGetPort();
  TbSetPort(&TheStructureView().window->port);
  TbLocalToGlobal(&local);
  TbSetPort(saved);
  return DisplayPoint{local.v, local.h};
}

inline TbPoint Centre(const TbRect& r) { return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)}; }

// Each drag a press of its own, never the second of a double click.
inline void DragInStructure(TbPoint from, TbPoint to) {
  TheStructureView().lastClick = 0;
  DisplayInjectMouseDown(StructureGlobal(from));
  DisplayMoveMouse(StructureGlobal(to));
  DisplayInjectMouseUp(StructureGlobal(to));
  TbEventRecord event{};
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
  StructureWindowEvent(event);
}

// A press with the Control key (the contextual click), released `rows` rows of the pop-up menu below it.
inline void ContextPressInStructure(TbPoint local, int16_t rows) {
  TheStructureView().lastClick = 0;
  const DisplayPoint global = StructureGlobal(local);
  DisplayInjectMouseDown(global, kDisplayControlKey);
  const DisplayPoint release{int16_t(global.v + rows * kTbPopUpItemHeight), int16_t(global.h + 4)};
  DisplayMoveMouse(release);
  DisplayInjectMouseUp(release);
  TbEventRecord event{};
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask, &event));
  StructureWindowEvent(event);
}

