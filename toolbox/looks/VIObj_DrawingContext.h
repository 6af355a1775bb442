// VIObj_DrawingContext: what one drawing of an interface object goes through: the port drawn into
// and the state of it to put back at the end, an optional offscreen buffer over a rectangle of it,
// and the origin shift that lets native drawing into the buffer use port coordinates.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"

class VIObj_DrawingContext {
 public:
  VIObj_DrawingContext() = default;
  virtual ~VIObj_DrawingContext();
  VIObj_DrawingContext(const VIObj_DrawingContext&) = delete;
  VIObj_DrawingContext& operator=(const VIObj_DrawingContext&) = delete;

  // Draws into the port, or into the current one when null; the mode is the caller's and unused.
  void Begin(TbPort* port);
  void SaveState();
  void RestoreState(bool restoreColors);
  void End(bool restoreColors);
  // A buffer over the rectangle, filled with what lies under it (from the source when given, else
  // from the port); without memory for it drawing goes on into the port.
  void BeginOffscreen(const TbRect& rect, TbGWorldPtr source);
  void EndOffscreen();  // copies the buffer back and disposes of it
  void PushOrigin();
  void PopOrigin();
  void Reset();

  bool IsActive() const { return fActive != 0; }
  bool IsInDrawing() const { return fInDrawing != 0; }
  bool HasBuffer() const { return fBuffer != nullptr; }
  bool IsOnScreenBuffered() const { return fOnScreenBuffered != 0; }
  bool IsPrinting() const { return fPrinting != 0; }
  TbPort* GetPort() const { return fPort; }
  HDC GetPortDC() const { return fPortDC; }
  HDC GetBufferDC() const { return fBufferDC; }
  const TbRect& GetBufferRect() const { return fBufferRect; }
  int32_t GetOriginDepth() const { return fOriginDepth; }

 private:
  void DisposeBuffer();

  int32_t fActive = 0;
  uint8_t fOnScreenBuffered = 0;
  uint8_t fPrinting = 0;
  TbPort* fPort = nullptr;
  void* fDevice = nullptr;
  int32_t fBufferDepth = 0;
  TbPort* fSavedPort = nullptr;
  uint8_t fInDrawing = 0;
  TbRect fBufferRect{};
  TbGWorldPtr fBuffer = nullptr;
  uint8_t fPortGiven = 0;
  TbPoint fSavedPen{};
  TbRGBColor fSavedForeColor{};
  TbRGBColor fSavedBackColor{};
  int16_t fSavedFont = 0;
  int16_t fSavedSize = 0;
  int16_t fSavedFace = 0;
  int32_t fOriginDepth = 0;
  POINT fSavedOrigin{};
  HDC fPortDC = nullptr;
  HDC fBufferDC = nullptr;
};
