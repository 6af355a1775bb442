// DialogWindowSizes: the sizes a dialog's window may take, changed by the code that runs the dialog. The
// form gives its own limits; code can mark either direction fixed, and resize the open window, which the
// form then fits its objects to.
#pragma once

#include <cstdint>

#include "toolbox/dialogs/DialogContexts.h"

// Whether the window may change width (horizontal) or height; nothing without a form.
void SetDialogResizable(DialogContext* context, bool horizontal, bool resizable);
// Minimum and maximum width, minimum and maximum height: 0 and 32000 each way when the form gives none,
// all four 0 without a dialog.
void GetDialogSizeLimits(DialogContext* context, int16_t limits[4]);
// The open window sized (a negative size keeps that side) and the form fitted to it.
void ResizeDialogWindow(DialogContext* context, int16_t width, int16_t height);
