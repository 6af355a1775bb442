// VIObj_DrawingContext: the layer's ports carry no buffering flag, so no port counts as an
// on-screen buffered one; and the layer maps a port's context to the port's coordinates already,
// so the origin shift only makes up what that mapping does not.
#include "toolbox/looks/VIObj_DrawingContext.h"

#include "platform/host/HostDeviceContext.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/PortTextFont.h"
#include "toolbox/looks/PrinterPortServices.h"
#include "toolbox/system/ColorWrappers.h"

namespace {

constexpr int32_t kBufferDepth = 32;
constexpr int32_t kBufferFlags = 4;

// Copies pixels unchanged between rectangles given in each port's own coordinates; when their
// sizes differ, the picture is scaled.
void CopyArea(TbPort* from, TbPort* to, const TbRect& fromRect, const TbRect& toRect) {
  TbCopyBits(TbGetPortBitMapForCopyBits(from), TbGetPortBitMapForCopyBits(to), &fromRect, &toRect, kTbSrcCopy,
             nullptr);
}

}  // namespace

VIObj_DrawingContext::~VIObj_DrawingContext() { End(false); }

// Forgets the buffer without disposing of it, so End calls DisposeBuffer first.
void VIObj_DrawingContext::Reset() {
  fActive = 0;
  fOnScreenBuffered = 0;
  fPrinting = 0;
  fPort = nullptr;
  fDevice = nullptr;
  fBufferDepth = 0;
  fSavedPort = nullptr;
  fInDrawing = 0;
  fBufferRect = TbRect{};
  fBuffer = nullptr;
  fPortGiven = 0;
  fSavedPen = TbPoint{};
  fSavedForeColor = TbRGBColor{};
  fSavedBackColor = TbRGBColor{};
  fSavedFont = fSavedSize = fSavedFace = 0;
  fOriginDepth = 0;
  fSavedOrigin = POINT{};
  fPortDC = nullptr;
  fBufferDC = nullptr;
}

// The earlier port is noted before any switch, so that End can return to it. Without a port the
// current one and its device are used. Each Begin needs its End before the next, as a second one
// would overwrite the saved state.
void VIObj_DrawingContext::Begin(TbPort* port) {
  fSavedPort = TbGetPort();
  if (port) {
    fPort = port;
    fPortGiven = 1;
    TbSetGWorld(port, nullptr);
  } else {
    TbGetGWorld(&fPort, &fDevice);
    fPortGiven = 0;
  }
  fBufferDepth = kBufferDepth;
  TbSetPort(fPort);
  fPortDC = TbGetPortHDCOf(fPort);
  fPrinting = PrinterPortInUse();
  fOnScreenBuffered = 0;
  fActive = 1;
  fInDrawing = 1;
  // SaveState reads the current port, so it has to follow TbSetPort.
  SaveState();
}

void VIObj_DrawingContext::SaveState() {
  TbGetPen(&fSavedPen);
  TbGetForeColor(&fSavedForeColor);
  TbGetBackColor(&fSavedBackColor);
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &fSavedFont, &fSavedSize, &face);
  fSavedFace = face;
}

void VIObj_DrawingContext::RestoreState(bool restoreColors) {
  TbMoveTo(fSavedPen.h, fSavedPen.v);
  RestorePortText(fSavedFont, fSavedSize, uint8_t(fSavedFace));
  if (!restoreColors) return;
  TbRGBForeColor(&fSavedForeColor);
  TbRGBBackColor(&fSavedBackColor);
}

// Does nothing unless a drawing is open, so a second call or the destructor after End is harmless.
// A buffer still open is dropped without being copied, so EndOffscreen must come first for its
// contents to show.
void VIObj_DrawingContext::End(bool restoreColors) {
  if (!fActive) return;
  DisposeBuffer();
  // RestoreState writes to the current port. A given port is therefore selected again first, while
  // otherwise the state goes back after the return to the saved port.
  if (fPortGiven) {
    TbSetGWorld(fPort, fDevice);
    RestoreState(restoreColors);
  }
  TbSetPort(fSavedPort);
  if (!fPortGiven) RestoreState(restoreColors);
  Reset();
}

void VIObj_DrawingContext::BeginOffscreen(const TbRect& rect, TbGWorldPtr source) {
  // Buffers do not nest: a second call is ignored. If the buffer cannot be made, fBuffer stays
  // null and drawing goes straight to the port.
  if (!fActive || fBuffer) return;
  TbRGBColor fore{};
  TbRGBColor back{};
  TbGetForeColor(&fore);
  TbGetBackColor(&back);
  fBufferRect = rect;
  if (TbNewGWorld(&fBuffer, int16_t(fBufferDepth), &fBufferRect, nullptr, nullptr, kBufferFlags) != 0 || !fBuffer) {
    fBuffer = nullptr;
    return;
  }
  TbSetGWorld(&fBuffer->port, nullptr);
  fBufferDC = TbGetPortHDCOf(&fBuffer->port);
  // TbCopyBits tints its copy with the port's colours, so they are reset here, and the caller's
  // colours are set again once the background is in.
  ResetPortColors();
  int16_t font = 0;
  int16_t size = 0;
  uint8_t face = 0;
  // A new buffer does not share the port's text settings, so they are carried over by hand.
  TbGetPortText(fPort, &font, &size, &face);
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
  TbEraseRect(&fBufferRect);
  // The background is the cached rendering when there is one, else what the port shows now, so
  // drawing that leaves gaps does not uncover an empty buffer.
  if (source)
    CopyArea(&source->port, &fBuffer->port, source->port.portRect, fBufferRect);
  else
    CopyArea(fPort, &fBuffer->port, fBufferRect, fBufferRect);
  TbRGBForeColor(&fore);
  TbRGBBackColor(&back);
}

void VIObj_DrawingContext::EndOffscreen() {
  if (!fActive || !fBuffer) return;
  // The port must be current again before the copy, and its colours are reset so they do not tint
  // it. The saved colours return with End(true).
  TbSetGWorld(fPort, fDevice);
  ResetPortColors();
  TbRect from = fBufferRect;
  if (fOnScreenBuffered) TbOffsetRect(&from, int16_t(-from.left), int16_t(-from.top));
  CopyArea(&fBuffer->port, fPort, from, fBufferRect);
  DisposeBuffer();
  fBufferRect = TbRect{};
}

// Origins are popped while the context is still there. PopOrigin returns at once without one, so
// clearing fBufferDC first would leave the depth above 0 and the loop without an end.
void VIObj_DrawingContext::DisposeBuffer() {
  while (fOriginDepth > 0) PopOrigin();
  if (fBuffer) TbDisposeGWorld(fBuffer);
  fBuffer = nullptr;
  fBufferDC = nullptr;
}

// Port coordinates land on the buffer's pixels when the viewport origin is the context's window
// origin less the buffer's corner.
void VIObj_DrawingContext::PushOrigin() {
  if (!fBufferDC) return;
  // The outermost push moves the origin, and inner ones are just counted. With window origin 0 and
  // a buffer whose left edge is 40, the viewport origin is -40, so port x 40 lands on pixel 0.
  if (fOriginDepth == 0) {
    POINT window{};
    GetWindowOrgEx(fBufferDC, &window);
    SetViewportOrgEx(fBufferDC, window.x - fBufferRect.left, window.y - fBufferRect.top, &fSavedOrigin);
  }
  ++fOriginDepth;
}

void VIObj_DrawingContext::PopOrigin() {
  if (!fBufferDC || fOriginDepth <= 0) return;
  // Only the pop that matches the outermost push restores the saved origin; one without a push is
  // ignored.
  if (--fOriginDepth == 0) SetViewportOrgEx(fBufferDC, fSavedOrigin.x, fSavedOrigin.y, nullptr);
}
