// TbHilite: the porting layer's selection (highlight) colour, which QuickDraw keeps for the whole
// program. It starts as the system's highlight colour and changes only when a caller sets it.
#pragma once

#include "platform/porting/TbTypes.h"

void TbGetHiliteRGB(TbRGBColor* color);
void TbSetHiliteRGB(const TbRGBColor* color);
