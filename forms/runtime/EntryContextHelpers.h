// EntryContextHelpers: small services the entry context asks of the form it shows: the page an
// object with the go-to-page action names by its value, the window a menu or a key acts on, and the
// width of a dialog's OK and Cancel buttons for their titles.
#pragma once

#include "platform/porting/TbWindows.h"

class VFormContext;
class VFormObject;

// For an active object with the go-to-page action: the number it holds (its list's selected line,
// its number rounded, or its array's current element) becomes the page shown after the event when
// it is above 0. True when a page was asked for.
bool GoToPageByValue(VFormObject& object);

// The window a menu choice or a key acts on when that window is in front: behind a palette the first
// visible window (the process's own palettes count), otherwise the first visible one that floats not.
TbWindowPtr FrontEntryWindow(TbWindowPtr window);

// The "bOK" and "bCancel" buttons of a dialog's form grow to the left to hold their titles with 20
// pixels to spare; Cancel moves left by what OK grew, so that the two stay apart.
void FitDialogButtons(VFormContext& context);
