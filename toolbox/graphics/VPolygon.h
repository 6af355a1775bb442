// VPolygon: a polygon as a list of points in a relocatable handle (x, y pairs of 32-bit values,
// laid out as the drawing layer's POINT). The list lags one call behind a current point: the first
// point is listed twice and closing adds it again, so a closed polygon ends on the point given
// last. The bounds are those of the listed points (no +1).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VShape.h"

class VStream;

class VPolygon : public VShape {
 public:
  VPolygon();
  ~VPolygon() override;
  VPolygon(const VPolygon&) = delete;
  VPolygon& operator=(const VPolygon&) = delete;

  void AddPoint(int32_t x, int32_t y);  // the point is dropped when the list cannot grow
  void AddRelativePoint(int32_t dx, int32_t dy);
  void Close();

  // Moves every listed point and the corners; the current point stays.
  void SetPosition(int32_t left, int32_t top) override;
  // Scales the listed points about the minimum corner (truncated toward zero).
  void SetSize(int32_t width, int32_t height) override;
  void SetEmpty() override;

  // The 'POLY' form: tag, 16-bit count, then x, y pairs. More than 32767 points cannot be
  // written: nothing is written and kStreamRefused answered.
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;

  TbHandle GetPoints() const { return fPoints; }
  int32_t GetCount() const { return fCount; }
  int32_t GetMinX() const { return fMinX; }
  int32_t GetMinY() const { return fMinY; }
  int32_t GetMaxX() const { return fMaxX; }
  int32_t GetMaxY() const { return fMaxY; }
  VPoint GetCurrentPoint() const { return VPoint(fCurrentX, fCurrentY); }

 private:
  void UpdateBounds();
  void ClearList();

  TbHandle fPoints = nullptr;
  int32_t fMinX = 0, fMinY = 0, fMaxX = 0, fMaxY = 0;
  int32_t fCount = 0;
  int32_t fCurrentX = 0, fCurrentY = 0;
};
