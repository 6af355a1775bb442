// VPainter: the one drawing interface of the toolbox. It keeps a drawing state in the manner of a
// QuickDraw port (line, fill, background and text colours and patterns, drawing mode, font, origin,
// zoom and clip stacks) and turns it into pens, brushes and fonts of its device context only when
// a drawing needs them and their part of the state changed. Colours come as look colour indexes
// (resolved by the look handler in force) or as RGB values. Its kinds are the screen, offscreen
// and printer painters, the picture recorder and the computing painter.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStack.h"
#include "toolbox/values/VStrInMem.h"

class VFontBuffer;
class VFrame;
class VIcon;
class VLookHandler;
class VOval;
class VPicture;
class VPolygon;
class VPrintSession;
class VRect;
class VRegion;
class VRoundRect;
class VShape;
class VString;
class VUniString;

// The pattern bits of one 8 x 8 cell, one byte per row from the top, most significant bit left.
struct PainterPattern {
  uint8_t rows[8];
};

class VPainter : public VObject {
 public:
  VPainter();  // manages the device context it will be given, attaches nothing
  VPainter(HDC dc, bool manage);
  VPainter(const VPainter&) = delete;
  VPainter& operator=(const VPainter&) = delete;
  ~VPainter() override;

  // The kinds' own operations.
  virtual void BeginFrame(VFrame* frame);
  virtual void FlushRegion(const VRegion* region, bool keep);
  virtual void FlushRect(const VShape* rect, bool keep);
  virtual void FlushAll(bool keep);
  virtual void ReleaseObjects();
  virtual void RestoreDeviceContext();
  virtual bool IsRecording() const { return false; }
  virtual int32_t IsPrinting() const { return 0; }
  virtual int32_t GetBufferWidth() const { return 0; }
  virtual int32_t GetBufferHeight() const { return 0; }

  // Attachment.
  void AttachDC(HDC dc);
  void DetachDC(bool clearHandles);
  void SetDefaults();
  void BeginDrawing(HDC dc);
  void EndDrawing();
  HDC GetDC() const { return fCurrentDC; }
  HDC GetBaseDC() const { return fBaseDC; }
  bool IsBuffering() const { return fCurrentDC != fBaseDC; }
  uint32_t GetSerialNumber() const { return fSerialNumber; }

  // Look and colours.
  int16_t SetLook(int16_t kind);
  int16_t GetLook() const { return fLookKind; }
  VLookHandler* GetLookHandler() const { return fLookHandler; }
  COLORREF GetLookColor(int32_t index) const;
  void SetLineColor(int32_t index);
  void SetFillColor(int32_t index);
  void SetBackColor(int32_t index);
  void SetTextColor(int32_t index);
  void SetLineRGB(COLORREF color);
  void SetFillRGB(COLORREF color);
  void SetBackRGB(COLORREF color);
  void SetTextRGB(COLORREF color);
  void SetCopyForeRGB(COLORREF color);
  void SetCopyBackRGB(COLORREF color);
  void SetLineRGBComponents(uint8_t red, uint8_t green, uint8_t blue);
  void SetFillRGBComponents(uint8_t red, uint8_t green, uint8_t blue);
  void SetTextRGBComponents(uint8_t red, uint8_t green, uint8_t blue);
  bool SetBackRGBComponents(uint8_t red, uint8_t green, uint8_t blue);
  COLORREF GetLineRGB() const;  // keeps the palette bit
  COLORREF GetFillRGB() const;
  COLORREF GetBackRGB() const;
  COLORREF GetTextRGB() const;
  COLORREF GetCopyForeRGB() const;
  COLORREF GetCopyBackRGB() const;
  void GetLineRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const;
  void GetFillRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const;
  void GetBackRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const;
  void GetTextRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const;

  // Patterns, line and modes.
  void SetLinePattern(int16_t number);
  void SetFillPattern(int16_t number);
  void SetLinePatternBits(const uint8_t bits[8]);
  void SetFillPatternBits(const uint8_t bits[8]);
  void GetLinePatternBits(uint8_t bits[8]) const;
  void GetFillPatternBits(uint8_t bits[8]) const;
  void SetLineSize(double size);
  double GetLineSize() const { return fLineSize; }
  int16_t SetDrawMode(int16_t mode);
  int16_t GetDrawMode() const { return fDrawMode; }
  int16_t SetTextMode(int16_t mode);
  int16_t GetTextMode() const { return fTextMode; }
  void SetLineFlag(uint8_t flag);
  uint8_t SetAlpha(uint8_t alpha);
  uint8_t GetAlpha() const { return fAlpha; }

  // Drawing objects, always in pairs: a restore undoes exactly its select.
  void SelectPen(bool withNullBrush);
  void SelectBrush(bool withNullPen);
  void SelectEraseBrush();
  void RestorePen(bool brushToo);
  void RestoreBrush(bool penToo);
  void RestoreErase();
  void SetDCMode(int16_t mode);
  // A new brush of the pattern and colour (solid, hatched, stock or a bitmap pattern).
  HBRUSH MakeBrush(const PainterPattern& pattern, COLORREF color);

  // Kept for callers that bracket temporary font changes and selected items; they do nothing.
  void BeginTextSettings() {}
  void EndTextSettings() {}
  void MarkSelection(const VShape*, int16_t, bool) {}

  // Coordinates.
  void PushOrigin(int32_t dx, int32_t dy);
  void PopOrigin();
  void PushZoom(double fx, double fy);
  void PopZoom();
  void SetScale(double sx, double sy);
  void GetBufferPosition(int32_t* x, int32_t* y) const;
  void GetWindowOrigin(int32_t* x, int32_t* y) const;
  int32_t GetOriginX() const { return fOriginX; }
  int32_t GetOriginY() const { return fOriginY; }
  bool IsScaleActive() const { return fScaleActive != 0; }
  double GetScaleX() const { return fScaleX; }
  double GetScaleY() const { return fScaleY; }
  bool IsZoomActive() const { return fZoomActive != 0; }

  // Pen position (device units, origin not included).
  void MovePenTo(double x, double y, bool resetFraction);
  void GetPenPosition(double* x, double* y) const;
  void PushPenPosition();
  void PopPenPosition();

  // Clipping; the operations answer the result of their last call (non-zero when it worked).
  void PushClip(bool exclude);
  void PopClip();
  void GetClipRegion(VRegion& region) const;
  int ClipRect(const VShape& rect, bool intersect);
  int ClipRectDevice(const VShape& rect, bool intersect);
  int ClipRegion(const VRegion& region, bool intersect);
  int SetClipRegion(const VRegion& region, bool intersect);
  int ClipToFrame(VFrame& frame, const VShape* rect, bool intersect);
  bool IsFrameVisible(VFrame& frame) const;
  bool IsRectVisible(const VShape& rect) const;

  // Shapes: erase (back colour), fill (fill pattern), frame (line), paint (both), invert.
  void EraseRectCoords(int32_t left, int32_t top, int32_t width, int32_t height);
  void FillRectCoords(int32_t left, int32_t top, int32_t width, int32_t height);
  void FrameRectCoords(int32_t left, int32_t top, int32_t width, int32_t height);
  void PaintRectCoords(int32_t left, int32_t top, int32_t width, int32_t height);
  void InvertRectCoords(int32_t left, int32_t top, int32_t width, int32_t height);
  void EraseRect(const VShape& rect);
  void FillRect(const VShape& rect);
  void FrameRect(const VShape& rect);
  void PaintRect(const VShape& rect);
  void InvertRect(const VShape& rect);
  void FrameRectXor(int32_t left, int32_t top, int32_t width, int32_t height);
  void FillOvalCoords(int32_t left, int32_t top, int32_t width, int32_t height);
  void FrameOvalCoords(int32_t left, int32_t top, int32_t width, int32_t height);
  void EraseOval(const VOval& oval);
  void FillOval(const VOval& oval);
  void FrameOval(const VOval& oval);
  void PaintOval(const VOval& oval);
  void EraseRoundRect(const VRoundRect& rect);
  void FillRoundRect(const VRoundRect& rect);
  void FrameRoundRect(const VRoundRect& rect);
  void PaintRoundRect(const VRoundRect& rect);
  void ErasePolygon(VPolygon& polygon);
  void FillPolygon(VPolygon& polygon);
  void FramePolygon(VPolygon& polygon);
  void PaintPolygon(VPolygon& polygon);
  void InvertPolygon(VPolygon& polygon);
  void EraseRegion(VRegion& region);
  void FillRegion(VRegion& region);
  void FrameRegion(VRegion& region);
  void FrameRegionXor(VRegion& region);
  void InvertRegion(VRegion& region);

  // Lines.
  void DrawLineCoords(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void DrawLineRelative(int32_t x, int32_t y, int32_t dx, int32_t dy);
  void DrawTwoLinesRelative(int32_t x, int32_t y, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2);
  void DrawTwoLines(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
  void DrawLineDevice(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // Pixels.
  COLORREF GetPixel(int32_t x, int32_t y) const;
  void FloodFill(int32_t x, int32_t y, COLORREF color);

  // Copies, called on the source painter; rectangles in each painter's local coordinates.
  void CopyBits(const VShape& source, VPainter& destination, const VShape& destinationRect, int16_t mode);
  void CopyBitsToFrame(const VShape& source, VFrame& frame, const VShape& destinationRect, int16_t mode);
  void TransparentCopy(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
                       int32_t sourceX, int32_t sourceY);
  int32_t AlphaCopy(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
                    int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                    BLENDFUNCTION blend);

  // Pictures.
  void DrawPicture(VPicture& picture, double sizeFactor);
  void ComputePictureRects(const VPicture& picture, RECT* pictureRect, RECT* frameRect, double sizeFactor) const;

  // Colour icons in state 0 (normal), 1 (disabled), 2 (embossed) or 3 (white); 0 when nothing
  // was drawn. The size grip: a 16-pixel square of look colour 18 with the grip icon.
  int32_t DrawIcon(VIcon& icon, int16_t state);
  int32_t DrawIconDisabled(VIcon& icon);
  int32_t DrawIconEmbossed(VIcon& icon);
  int32_t DrawIconWhite(VIcon& icon);
  void DrawSizeGrip(int32_t x, int32_t y);

  // Font description.
  int32_t SetFontName(const VString& name);  // 0 when nothing changed
  void SetFontSize(double size, bool inDeviceUnits);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetOutline(bool on);
  void SetShadow(bool on);
  void SetCondense(bool on);
  void SetExtend(bool on);
  void SetStyle(uint8_t style);
  void ClearStyle();
  void SetTextAngle(float degrees);
  void GetFontName(VString& name) const;
  double GetFontSize() const { return fFontSize; }
  void GetStyle(uint8_t* style) const { *style = fFontStyle; }
  bool IsBold() const { return (fFontStyle & kStyleBold) != 0; }
  bool IsItalic() const { return (fFontStyle & kStyleItalic) != 0; }
  bool IsUnderline() const { return (fFontStyle & kStyleUnderline) != 0; }
  bool IsOutline() const { return (fFontStyle & kStyleOutline) != 0; }
  bool IsShadow() const { return (fFontStyle & kStyleShadow) != 0; }
  void SetFontByNumber(int16_t number);
  // The numbered font's face at the size and style given: only what differs marks the font changed.
  void SetFontByNumber(int16_t number, double size, uint8_t style);
  // The drawing state a painter starts with, for a painter kept between drawings: pattern
  // background 0, fill, line and text colour 10, solid patterns, line width 1, drawing mode 0, font
  // 5 and a transparent text background. Nothing without a device context.
  void ResetState();
  bool IsTrueType() const { return fTrueType != 0; }
  int16_t GetFontChanges() const { return fFontChanges; }

  // Making the font current and measuring.
  VFontBuffer* PrepareFont(int16_t needs, double sizeFactor);
  void SelectFont(double sizeFactor);
  int32_t GetLineHeight();
  double MeasureText(const void* chars, int32_t length, int32_t charSet, double sizeFactor);
  void MeasureTextBox(const VUniString& text, int32_t* width, int32_t* height, bool wrap);

  // The reference measuring device: a print session's information context whose glyph widths
  // text runs are laid out with, so that text keeps the positions it has on the printer. Refused
  // while the device scale is active (a printer painter is its own reference).
  void SetReferenceDevice(VPrintSession* session);
  void ReleaseReferenceDevice();
  VPrintSession* GetReferenceDevice() const { return fReferenceSession; }
  double GetReferenceScaleX() const { return fReferenceScaleX; }

  // Text layout.
  double GetCharWidth(char16_t c, double scale);
  int16_t GetFontAscent();
  int16_t GetFontDescent();
  int16_t GetFontLeading();
  int16_t GetFontHeight();
  double GetCharTextWidth(char16_t c, int32_t charSet);
  float GetTextWidth(const VString& text);
  void DrawTextRun(const void* chars, int32_t count, int32_t charSet, double spacing);
  void DrawString(const VString& text);
  void DrawTextInBox(const VString& text, int16_t horizontal, int16_t vertical, int32_t left, int32_t top,
                     int32_t width, int32_t height, bool singleLine);
  void DrawTextInRect(const VString& text, int16_t horizontal, int16_t vertical, const VRect& rect,
                      bool singleLine);
  void DrawLabeledBox(int32_t part, int32_t state, int32_t left, int32_t top, int32_t width, int32_t height,
                      const VString* text, const void* extra);
  void FillCheckered(const VRect& rect);
  void PaintRectBlended(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t opacity,
                        int32_t colorIndex);
  void PaintRectBlended(const VRect& rect, uint8_t opacity, int32_t colorIndex);

  // QuickDraw style bits of the font.
  enum : uint8_t {
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleUnderline = 4,
    kStyleOutline = 8,
    kStyleShadow = 16,
    kStyleCondense = 32,
    kStyleExtend = 64,
  };
  // What PrepareFont makes: the font buffer, the device context's font, the metrics.
  enum : int16_t { kFontBuffer = 1, kFontObject = 2, kFontMetrics = 4, kFontAll = 7 };
  // Kinds of drawing the device context is set up for.
  enum : int16_t { kModeNone = 0, kModeLine = 1, kModeFill = 2, kModeErase = 3, kModeText = 4 };

 protected:
  // The selection stack holds the screen painter's buffering record: the buffer's window
  // position sits in its top two entries while a buffer is in use.
  VLongStack& SelectionStack() { return fSelectionStack; }
  VLongStack& ClipStack() { return fClipStack; }
  void SetBaseDC(HDC dc) { fBaseDC = dc; }
  void SetCurrentDC(HDC dc) { fCurrentDC = dc; }
  void MarkObjectsChanged();
  void ResetPenFraction() { fPenXFraction = 0; }
  bool ManagesDC() const { return fManageDC != 0; }
  void SetManageDC(bool manage) { fManageDC = manage ? 1 : 0; }
  // Selects the stock white brush, black pen and default font into a context, deleting what
  // they displace when it is the painter's own.
  void SelectStockObjects(HDC dc);

 private:
  COLORREF PaletteRule(COLORREF color) const;
  void MakePen();
  void MakeEraseBrush();
  void DeleteAuxiliaryDC();
  HGDIOBJ SelectInto(HGDIOBJ object);
  void ApplyLineMode(int16_t mode);

  // Coordinate transforms.
  double AxisFactorX() const;
  double AxisFactorY() const;
  int32_t PointX(int32_t x) const;
  int32_t PointY(int32_t y) const;
  RECT DrawingRect(int32_t left, int32_t top, int32_t width, int32_t height) const;
  RECT ClipTransformRect(int32_t left, int32_t top, int32_t width, int32_t height) const;
  int ApplyClipRect(const RECT& rect, bool intersect);
  int ApplyClipRegion(HRGN region, bool intersect);

  // Shape verbs around one drawing call.
  template <typename Draw>
  void Erase(Draw draw);
  template <typename Draw>
  void Fill(Draw draw);
  template <typename Draw>
  void Frame(Draw draw);
  template <typename Draw>
  void Paint(Draw draw);
  void RectangleVerb(int32_t verb, int32_t left, int32_t top, int32_t width, int32_t height);
  void RoundRectVerb(int32_t verb, const VRoundRect& rect);
  void PolygonVerb(int32_t verb, VPolygon& polygon);
  void DrawPatternLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // Fonts.
  int32_t PixelSize(double factor) const;
  void MakeFontObject(double factor);
  void ReadMetrics(double factor);
  int32_t MeasureUniText(const char16_t* chars, int32_t length);
  HDC MeasuringDC() const { return fReferenceSession && fReferenceDC ? fReferenceDC : fCurrentDC; }
  void ReadReferenceScales();
  void MakeReferenceFont();
  void DeleteReferenceFont();
  // A text run drawn with the advances its characters have on the reference device.
  void DrawReferenceRun(const void* chars, int32_t count, int32_t charSet, double spacing);

  // Text layout.
  void DrawSingleLine(const char16_t* text, const char* ansi, int32_t length, int16_t horizontal,
                      int16_t vertical, int32_t left, int32_t top, int32_t width, int32_t height,
                      int32_t textWidth, int32_t lineHeight, int32_t ascent);
  void DrawWrapped(const char* ansi, int32_t length, int16_t horizontal, int16_t vertical, int32_t left,
                   int32_t top, int32_t width, int32_t height, int32_t textWidth, int32_t lineHeight,
                   int32_t ascent);

  int32_t fUseCount = 0;
  uint8_t fStateSaved = 0;
  uint32_t fSerialNumber = 0;
  HDC fCurrentDC = nullptr;
  HDC fBaseDC = nullptr;
  int16_t fLookKind = -3;
  VLookHandler* fLookHandler = nullptr;
  VLongStack fSelectionStack;
  VLongStack fPenStack;
  VLongStack fBrushStack;
  VLongStack fOriginStack;
  VLongStack fClipStack;
  VRealStack fPenPositionStack;
  uint8_t fFontSizeInDeviceUnits = 0;
  VRealStack fZoomStack;
  uint8_t fLineFlag = 0;
  uint8_t fManageDC = 1;
  double fLineSize = 1.0;
  COLORREF fLineColor = 0xFFFFFFFF;
  PainterPattern fLinePattern{};
  uint8_t fPenPatternEmulated = 0;
  PainterPattern fFillPattern{};
  COLORREF fFillColor = 0xFFFFFFFF;
  COLORREF fBackColor = 0xFFFFFFFF;
  COLORREF fTextColor = 0xFFFFFFFF;
  COLORREF fCopyForeColor = 0;
  COLORREF fCopyBackColor = 0xFFFFFF;
  int16_t fDrawMode = 0;
  int16_t fTextMode = 0;
  VStr<80> fFontName;
  uint8_t fTrueType = 0;
  uint8_t fFontStyle = 0;
  double fFontSize = -1.0;
  VFontBuffer* fFontBuffer = nullptr;
  int16_t fFontChanges = kFontAll;
  float fTextAngle = 0;
  double fPenX = 0;
  double fPenY = 0;
  uint8_t fZoomActive = 0;
  double fZoomX = 1.0;
  double fZoomY = 1.0;
  int32_t fOriginX = 0;
  int32_t fOriginY = 0;
  uint8_t fScaleActive = 0;
  double fScaleX = 1.0;
  double fScaleY = 1.0;
  uint8_t fPenChanged = 1;
  uint8_t fBrushChanged = 1;
  uint8_t fEraseBrushChanged = 1;
  HBRUSH fFrameRegionBrush = nullptr;
  uint32_t fFrameRegionKey[3] = {0x12345678, 0x12345678, 0xFFFFFFFF};
  HBRUSH fEraseBrush = nullptr;
  int16_t fCurrentDCMode = 0;
  uint32_t fSavedTextAlign = 0;
  float fPenXFraction = 0;
  HDC fAuxiliaryDC = nullptr;
  HPALETTE fAuxiliaryPalette = nullptr;
  HGDIOBJ fSavedBrush = nullptr;
  HGDIOBJ fSavedPen = nullptr;
  HGDIOBJ fSavedFont = nullptr;
  COLORREF fSavedTextColor = 0;
  COLORREF fSavedBackColor = 0;
  HBRUSH fCurrentBrush = nullptr;
  HPEN fCurrentPen = nullptr;
  HFONT fCurrentFont = nullptr;  // the font this painter made and selected last
  POINT fSavedViewportOrigin{0, 0};
  uint8_t fAlpha = 255;
  VPrintSession* fReferenceSession = nullptr;
  HDC fReferenceDC = nullptr;
  HFONT fReferenceFont = nullptr;
  double fReferenceScaleX = 1.0;
  double fReferenceScaleY = 1.0;
};
