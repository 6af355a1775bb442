/*
 * Thin wrappers over the porting layer's patterns, ports, regions and drawing calls. Ports made by
 * NewPortRecord belong to the caller until DisposePortRecord; the pattern pointers refer to the
 * shared standard table and are not to be freed.
 */
#include "toolbox/system/PortShims.h"

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"

const TbPattern* GetDarkGrayPattern() { return &TbStandardPatterns()[kTbDarkGrayPattern]; }
const TbPattern* GetLightGrayPattern() { return &TbStandardPatterns()[kTbLightGrayPattern]; }
const TbPattern* GetGrayPattern() { return &TbStandardPatterns()[kTbGrayPattern]; }
const TbPattern* GetBlackPattern() { return &TbStandardPatterns()[kTbBlackPattern]; }
const TbPattern* GetWhitePattern() { return &TbStandardPatterns()[kTbWhitePattern]; }

void NewPortRecord(TbPort** port) {
  *port = reinterpret_cast<TbPort*>(TbNewPtrClear(sizeof(TbPort)));
  // If the allocation fails, the variable holds null and nothing is opened.
  if (*port) TbOpenPort(*port);
}

void DisposePortRecord(TbPort** port) {
  if (*port) {
    // Closed before its memory is freed, as closing works on the record. The variable then becomes
    // null, so a second call does nothing.
    TbClosePort(*port);
    TbDisposePtr(reinterpret_cast<TbPtr>(*port));
  }
  *port = nullptr;
}

TbPort* GetWindowPort(TbWindowPtr window) { return window ? &window->port : nullptr; }

void GetPortVisibleBounds(const TbPort* port, TbRect* bounds) {
  if (port && bounds) TbGetRegionBounds(port->visRgn, bounds);
}

void GetPortClipBounds(const TbPort* port, TbRect* bounds) {
  if (port && bounds) TbGetRegionBounds(port->clipRgn, bounds);
}

void InvertRectangle(const TbRect* rect) { TbInvertRect(rect); }

void DrawTextAt(const void* text, int16_t length, int16_t h, int16_t v) {
  // Text is drawn from the pen position, so the pen moves first.
  TbMoveTo(h, v);
  TbDrawText(text, 0, length);
}
