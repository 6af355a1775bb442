// TbDialogItemDrawing: how the layer draws a dialog's items in the current port, in the classic
// look: push buttons as rounded frames with their centred title (the default button, item 1,
// ringed by a thick outline), check boxes and radio buttons as a box or a circle with their title,
// static texts wrapped within their rectangle, edit texts framed three pixels outside it with the
// insertion point after the text when they take the keys, icons and pictures from their
// resources. Inactive controls are drawn gray. User items are their owner's to draw and are left
// alone; help items and resource controls have nothing to show.
#pragma once

#include "platform/porting/TbDialogs.h"

void TbDrawDialogItem(const TbDialogItem& item, bool defaultButton, bool editing);
