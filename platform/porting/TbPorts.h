// TbPorts: graphics ports and the current port. A port maps its local coordinates onto the
// screen through its bounds (a local point (h, v) lies at (h - bounds.left, v - bounds.top) on
// the screen); moving the origin moves the port rectangle and the bounds together. Drawing into
// ports comes with the graphics layer; here ports carry geometry and their regions.
#pragma once

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"

struct TbPort {
  int16_t portVersion;  // negative for a colour port
  TbRect portBounds;
  TbRect portRect;
  TbRegion* visRgn;
  TbRegion* clipRgn;
  TbHandle portPixMap;  // a colour port's pixel map, null until the graphics layer gives one
};

TbPort* TbGetPort();
void TbSetPort(TbPort* port);

// Sets up a port on the whole screen (regions made); TbClosePort frees the regions.
void TbOpenPort(TbPort* port);
void TbClosePort(TbPort* port);

void TbSetOrigin(int16_t h, int16_t v);  // of the current port
void TbSetPortOrigin(TbPort* port, int16_t h, int16_t v);
void TbLocalToGlobal(TbPoint* point);
void TbGlobalToLocal(TbPoint* point);
void TbPortLocalToGlobal(const TbPort* port, TbPoint* point);
void TbPortGlobalToLocal(const TbPort* port, TbPoint* point);

void TbGetClip(TbRegion* rgn);
void TbSetClip(const TbRegion* rgn);
void TbClipRect(const TbRect* rect);
