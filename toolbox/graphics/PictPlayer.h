// PictPlayer: draws a picture in the toolbox's PICT format (version 2) onto a device context,
// its frame mapped onto a destination rectangle: the QuickDraw shapes with the pen and fill
// patterns and colours, lines, text, clip regions and the pixel maps (indexed and direct, packed
// or not). Reading is bounded by the picture's size; an opcode it cannot step over ends the
// picture there, and what was drawn stays. Rows, regions and polygons are sized by the data
// present before anything is made for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/graphics/GraphicsCodes.h"

class PictPlayer {
 public:
  PictPlayer(HDC dc, const RECT& destination);
  PictPlayer(const PictPlayer&) = delete;
  PictPlayer& operator=(const PictPlayer&) = delete;
  ~PictPlayer();

  // The picture's bytes with its header in host order. False when the bytes are no picture or
  // memory ran out while it was drawn (what was drawn stays).
  bool Play(const uint8_t* bytes, int32_t size);
  bool RanOutOfMemory() const { return fOutOfMemory; }

 private:
  // Bounded big-endian reading.
  bool Has(int32_t count) const { return int64_t(fPos) + count <= fSize; }  // a length read may be the largest
  int32_t U8();
  int32_t S16();
  int32_t U16();
  int32_t S32();
  void Skip(int32_t count);
  bool ReadRect(RECT* r);  // top, left, bottom, right
  POINT ReadPoint();       // v, h

  // Mapping from picture coordinates to the destination.
  int32_t MapX(int32_t x) const;
  int32_t MapY(int32_t y) const;
  RECT MapRect(const RECT& r) const;
  double ScaleX() const;
  double ScaleY() const;

  bool PlayOpcode(uint16_t opcode);
  bool Shape(uint16_t opcode);
  void DrawLine(POINT from, POINT to);
  void DrawShape(int32_t kind, int32_t verb, const RECT& r, const std::vector<POINT>* polygon, HRGN region);
  bool ReadRegion(HRGN* region);
  void ReadInversionPoints(int32_t end, std::vector<int32_t>* points);
  bool ReadPolygon(std::vector<POINT>* points, RECT* bounds);
  bool Text(uint16_t opcode);
  void DrawText(const std::string& macText);
  void SelectTextFont();
  struct PixelRecord;
  bool Pixels(uint16_t opcode);
  bool QuickTimeImage(uint16_t opcode);
  bool ReadPixelRecord(uint16_t opcode, PixelRecord* record);
  bool ReadColorTable(std::vector<uint32_t>* colors);
  bool DecodeIndexed(const PixelRecord& record, std::vector<uint32_t>* argb);
  bool DecodeDirect16(const PixelRecord& record, std::vector<uint32_t>* argb);
  bool DecodeDirect32(const PixelRecord& record, std::vector<uint32_t>* argb);
  bool DecodePlanes32(const PixelRecord& record, std::vector<uint32_t>* argb);
  int32_t SmallestRow(const PixelRecord& record) const;
  bool ReadRow(int32_t count, bool packed, bool wideCount, std::vector<uint8_t>* line);
  bool ReadWordRow(int32_t rowBytes, std::vector<uint8_t>* line);
  void DrawPixels(const std::vector<uint32_t>& argb, int32_t width, int32_t height, const RECT& bounds,
                  const RECT& source, const RECT& destination, int32_t mode);
  void SkipToEven();

  HDC fDC;
  RECT fDestination;
  RECT fFrame{0, 0, 0, 0};
  const uint8_t* fBytes = nullptr;
  int32_t fSize = 0;
  int32_t fPos = 0;
  int fSavedState = 0;
  bool fOutOfMemory = false;
  uint8_t fHeaderOpcode[24] = {};  // the data of the picture's header opcode, for its QuickTime images

  // QuickDraw state.
  POINT fPen{0, 0};
  POINT fPenSize{1, 1};
  int32_t fPenMode = kPictModePatCopy;
  uint8_t fPenPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t fFillPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t fBackPattern[8] = {};
  COLORREF fFore = RGB(0, 0, 0);
  COLORREF fBack = RGB(255, 255, 255);
  POINT fOvalSize{0, 0};
  RECT fLastRect{0, 0, 0, 0};
  std::vector<POINT> fLastPolygon;
  int32_t fFontNumber = 0;
  std::string fFontName;
  int32_t fFontSize = 12;
  int32_t fFontFace = 0;
  HFONT fFont = nullptr;
  HGDIOBJ fDisplacedFont = nullptr;
  bool fFontDirty = true;
};
