// ConfirmDialog: the confirmation that answers yes or no: the message with an OK and a Cancel
// button, run as a modal dialog of the porting layer. Return accepts, Escape declines.
#pragma once

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

// owner: the window the question is about, or null. The message is length-prefixed Mac Roman.
bool ShowConfirmDialog(TbWindowPtr owner, const unsigned char* message);
// The same with the buttons' titles; an empty or null title keeps "OK" or "Cancel".
bool ShowConfirmDialog(TbWindowPtr owner, const unsigned char* message, const unsigned char* acceptTitle,
                       const unsigned char* cancelTitle);
