#include "TbCursor.h"

#include "DisplayScreen.h"
#include "TbTraps.h"

void TbSetCursor(const TbCursor* cursor) { TbTrapAs<TbSetCursorProc>(kTrapSetCursor)(cursor); }

void TbOwnSetCursor(const TbCursor* cursor) { DisplaySetCursor(cursor); }

const TbCursor* TbGetCurrentCursor() { return static_cast<const TbCursor*>(DisplayGetCursor()); }
