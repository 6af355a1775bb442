#include "toolbox/views/CursorServices.h"

#include "platform/porting/TbCursor.h"

namespace {

int32_t gShownCursor = 0;

void ShowArrow(int32_t cursorId) {
  gShownCursor = cursorId;
  TbInitCursor();
}

int32_t ShownCursor() { return gShownCursor; }

}  // namespace

template <>
const CursorServices ServiceHook<CursorServices>::kStandard = {ShowArrow, ShownCursor};

void SetFrameCursor(int32_t cursorId) { Installed<CursorServices>().setCursor(cursorId); }

int32_t GetFrameCursor() { return Installed<CursorServices>().getCursor(); }
