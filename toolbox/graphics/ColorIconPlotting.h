// ColorIconPlotting: colour icons ('cicn' data, TbColorIcons.h) drawn by the older code into the
// current port, at their natural size from the rectangle's top-left corner: normally, disabled (a
// dark grey shape with a white relief) or dimmed (the colours halfway to white, or darkened). The
// disabled and dimmed forms change the icon's colour table for the drawing and put it back.
#pragma once

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTypes.h"

void PlotColorIcon(const TbRect& rect, TbHandle icon);
void PlotDisabledColorIcon(TbPort* port, const TbRect& rect, TbHandle icon);
void PlotDimmedColorIcon(const TbRect& rect, TbHandle icon, bool lighten);

// The darkening of PlotDimmedColorIcon: near greys halved, others keep their dominant component.
TbRGBColor DarkenedColor(const TbRGBColor& color);
