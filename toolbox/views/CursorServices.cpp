#include "toolbox/views/CursorServices.h"

#include "platform/porting/TbCursor.h"

namespace {

int32_t gShownCursor = 0;

void ShowArrow(int32_t cursorId) {
  gShownCursor = cursorId;
  TbInitCursor();
}

int32_t ShownCursor() { return gShownCursor; }

CursorServices gCursors{ShowArrow, ShownCursor};

}  // namespace

void InstallCursorServices(const CursorServices& services) { gCursors = services; }

void SetFrameCursor(int32_t cursorId) { gCursors.setCursor(cursorId); }

int32_t GetFrameCursor() { return gCursors.getCursor(); }
