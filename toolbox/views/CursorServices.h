// CursorServices: the cursors that frames and draggers show, by cursor id. The cursors themselves
// (their resources, the busy and the help cursors) are the controls' cursor object's, which
// installs these answers; without it every id shows the arrow.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct CursorServices {
  void (*setCursor)(int32_t cursorId);
  int32_t (*getCursor)();  // the id shown now
};
template <>
const CursorServices ServiceHook<CursorServices>::kStandard;

void SetFrameCursor(int32_t cursorId);
int32_t GetFrameCursor();
