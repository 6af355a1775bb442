/*
 * Keeps a growing list of points in a memory block, along with their bounds and a current point.
 * AddPoint lists the previous current point and remembers the new one, so the newest point is not
 * in the list until the next call or Close. Moving and scaling rewrite the listed points in place
 * and keep the bounds in step. The stream form carries only the listed points, and reading it
 * rebuilds the rest from them.
 */
#include "toolbox/graphics/VPolygon.h"

#include <algorithm>
#include <cstring>

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VStream.h"

namespace {

// Two 32-bit coordinates, x and then y.
constexpr int32_t kPointSize = 8;
constexpr int32_t kMaxStreamPoints = 32767;

VMemoryMgr* Memory() { return ManagerOrDefault(nullptr); }

}  // namespace

VPolygon::VPolygon() { fPoints = Memory()->NewBlock(0, 0); }

VPolygon::~VPolygon() {
  if (fPoints) Memory()->DisposeBlock(fPoints);
}

void VPolygon::UpdateBounds() {
  fLeft = fMinX;
  fTop = fMinY;
  fWidth = fMaxX - fMinX;
  fHeight = fMaxY - fMinY;
}

void VPolygon::AddPoint(int32_t x, int32_t y) {
  // The block grows before anything else changes, so a failure leaves points, bounds and current
  // point as they were.
  if (!fPoints || !Memory()->SetBlockSize(fPoints, (fCount + 1) * kPointSize)) return;
  if (fCount == 0) {
    fCurrentX = x;
    fCurrentY = y;
  }
  char* data = Memory()->LockBlock(fPoints);
  // The point stored is the one from the call before. Adding A, B, C lists A, A, B and leaves C as
  // the current point.
  int32_t pair[2] = {fCurrentX, fCurrentY};
  std::memcpy(data + fCount * kPointSize, pair, sizeof pair);
  Memory()->UnlockBlock(fPoints);
  fCurrentX = x;
  fCurrentY = y;
  // The bounds take in the new point at once, although it is listed only by the next call.
  if (fCount == 0) {
    fMinX = fMaxX = x;
    fMinY = fMaxY = y;
  } else {
    if (x < fMinX) fMinX = x;
    else if (x > fMaxX) fMaxX = x;
    if (y < fMinY) fMinY = y;
    else if (y > fMaxY) fMaxY = y;
  }
  UpdateBounds();
  ++fCount;
}

// In an empty polygon there is no current point to start from, so the first offsets are taken as
// absolute coordinates.
void VPolygon::AddRelativePoint(int32_t dx, int32_t dy) {
  if (fCount > 0) {
    dx += fCurrentX;
    dy += fCurrentY;
  }
  AddPoint(dx, dy);
}

// After A, B, C the list is A, A, B; adding A once more lists the waiting C and makes A current.
// With two entries or fewer nothing is done.
void VPolygon::Close() {
  if (fCount <= 2 || !fPoints) return;
  char* data = Memory()->LockBlock(fPoints);
  if (!data) return;
  int32_t first[2];
  // The first point is copied out before the unlock, because AddPoint resizes the block and may
  // move it.
  std::memcpy(first, data, sizeof first);
  Memory()->UnlockBlock(fPoints);
  AddPoint(first[0], first[1]);
}

void VPolygon::SetPosition(int32_t left, int32_t top) {
  if (fCount == 0 || (left == fLeft && top == fTop)) return;
  int32_t dx = left - fLeft, dy = top - fTop;
  char* data = Memory()->LockBlock(fPoints);
  for (int32_t i = 0; i < fCount; ++i) {
    int32_t pair[2];
    std::memcpy(pair, data + i * kPointSize, sizeof pair);
    pair[0] += dx;
    pair[1] += dy;
    std::memcpy(data + i * kPointSize, pair, sizeof pair);
  }
  Memory()->UnlockBlock(fPoints);
  fMinX += dx;
  fMaxX += dx;
  fMinY += dy;
  fMaxY += dy;
  fLeft = left;
  fTop = top;
}

void VPolygon::SetSize(int32_t width, int32_t height) {
  // A flat polygon cannot be scaled, as its zero width or height would be the divisor below.
  if (fWidth == 0 || fHeight == 0 || (width == fWidth && height == fHeight)) return;
  double sx = double(width) / fWidth, sy = double(height) / fHeight;
  // The minimum corner stays fixed. With a minimum of 10 and a width going from 20 to 50, the
  // factor is 2.5 and 17 becomes 2.5 * 7 + 10 = 27.5, stored as 27.
  auto scaleX = [&](int32_t px) { return int32_t(sx * (px - fMinX) + fMinX); };
  auto scaleY = [&](int32_t py) { return int32_t(sy * (py - fMinY) + fMinY); };
  char* data = Memory()->LockBlock(fPoints);
  for (int32_t i = 0; i < fCount; ++i) {
    int32_t pair[2];
    std::memcpy(pair, data + i * kPointSize, sizeof pair);
    pair[0] = scaleX(pair[0]);
    pair[1] = scaleY(pair[1]);
    std::memcpy(data + i * kPointSize, pair, sizeof pair);
  }
  Memory()->UnlockBlock(fPoints);
  fMaxX = scaleX(fMaxX);
  fMaxY = scaleY(fMaxY);
  fWidth = width;
  fHeight = height;
}

void VPolygon::ClearList() {
  fCount = 0;
  fMinX = fMinY = fMaxX = fMaxY = 0;
  fCurrentX = fCurrentY = 0;
  fLeft = fTop = fWidth = fHeight = 0;
}

void VPolygon::SetEmpty() {
  if (fPoints) Memory()->SetBlockSize(fPoints, 0);
  ClearList();
}

int32_t VPolygon::WriteToStream(VStream& stream, int32_t) const {
  if (fCount > kMaxStreamPoints) return kStreamRefused;
  stream.PutLong(int32_t(kPolygonTag));
  stream.PutWord(int16_t(fCount));
  if (fCount > 0) {
    const char* data = Memory()->LockBlock(fPoints);
    for (int32_t i = 0; i < fCount; ++i) {
      int32_t pair[2];
      std::memcpy(pair, data + i * kPointSize, sizeof pair);
      stream.PutLong(pair[0]).PutLong(pair[1]);
    }
    Memory()->UnlockBlock(fPoints);
  }
  return stream.GetError();
}

int32_t VPolygon::ReadFromStream(VStream& stream, int32_t) {
  // With another tag the polygon keeps its points, but the four bytes have been consumed, and the
  // result is 0 if the stream itself had no error.
  if (uint32_t(stream.GetLong()) != kPolygonTag) return stream.GetError();
  if (fPoints) Memory()->DisposeBlock(fPoints);
  fPoints = Memory()->NewBlock(0, 0);
  ClearList();
  int16_t count = stream.GetWord();
  if (count <= 0 || stream.GetError() != 0 || !fPoints) return stream.GetError();
  // The points are listed as read, without the lag of AddPoint.
  if (!Memory()->SetBlockSize(fPoints, count * kPointSize)) return kStreamNoMemory;
  char* data = Memory()->LockBlock(fPoints);
  int32_t read = 0;
  for (; read < count; ++read) {
    int32_t pair[2];
    pair[0] = stream.GetLong();
    pair[1] = stream.GetLong();
    // A point counts only when both coordinates were read, so an error midway keeps the complete
    // points before it.
    if (stream.GetError() != 0) break;
    std::memcpy(data + read * kPointSize, pair, sizeof pair);
    if (read == 0) {
      fMinX = fMaxX = pair[0];
      fMinY = fMaxY = pair[1];
    } else {
      fMinX = std::min(fMinX, pair[0]);
      fMaxX = std::max(fMaxX, pair[0]);
      fMinY = std::min(fMinY, pair[1]);
      fMaxY = std::max(fMaxY, pair[1]);
    }
    fCurrentX = pair[0];
    fCurrentY = pair[1];
  }
  Memory()->UnlockBlock(fPoints);
  // The block is cut to the points really read, so that its size and the count agree after an
  // early stop.
  Memory()->SetBlockSize(fPoints, read * kPointSize);
  fCount = read;
  if (read > 0) UpdateBounds();
  else ClearList();
  return stream.GetError();
}
