// HostPenStyles: the dashes of styled pens, as Windows lays them out. A cosmetic pen (one pixel)
// steps through its pattern pixel by pixel along the line; a geometric pen's pattern is counted in
// pen widths (or, for its own style entries, in logical units). The pattern starts again with
// every figure drawn and runs on across a figure's corners. Gaps are drawn in the background
// colour when the background mode is opaque.
#pragma once

#include <vector>

#include "platform/host/HostGdiInternal.h"

// Dash, gap, dash, gap... in device pixels; empty for a pen that is not styled.
std::vector<double> HostPenDashes(HDC dc, HPEN pen, int deviceWidth);

// A place in a pattern, moved along by lengths.
class HostDashCursor {
 public:
  explicit HostDashCursor(const std::vector<double>& dashes) : fDashes(dashes) { Skip(); }
  bool On() const { return fIndex % 2 == 0; }
  double Left() const { return fDashes[fIndex] - fUsed; }  // of the current dash or gap
  void Advance(double length);

 private:
  void Skip();  // past entries of no length

  const std::vector<double>& fDashes;
  size_t fIndex = 0;
  double fUsed = 0;
};

// Whether the pattern is in a dash at that distance from its start.
bool HostDashOnAt(const std::vector<double>& dashes, double distance);
