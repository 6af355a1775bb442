/*
 * Passes cursor requests to the installed table. The standard pair stores the requested id in the
 * current views state, so it can be read back although the arrow is what shows.
 */
#include "toolbox/views/CursorServices.h"

#include "platform/porting/TbCursor.h"
#include "toolbox/views/ViewsState.h"

namespace {

int32_t& ShownCursorId() { return CurrentViewsState().shownCursor; }

void ShowArrow(int32_t cursorId) {
  ShownCursorId() = cursorId;
  TbInitCursor();
}

int32_t ShownCursor() { return ShownCursorId(); }

}  // namespace

template <>
const CursorServices ServiceHook<CursorServices>::kStandard = {.setCursor = ShowArrow, .getCursor = ShownCursor};

void SetFrameCursor(int32_t cursorId) { Installed<CursorServices>().setCursor(cursorId); }

int32_t GetFrameCursor() { return Installed<CursorServices>().getCursor(); }
