/*
 * Turns a pen's style into a list of alternating dash and gap lengths, and finds places in such a
 * list. Even indexes are dashes and odd ones gaps. HostDashCursor walks the list step by step and
 * keeps only a reference to it, so the vector must outlive the cursor and must not be empty when
 * it is advanced; HostDashOnAt answers for a single distance without state.
 */
#include "platform/host/HostPenStyles.h"

#include <cmath>
#include <numeric>

namespace {

struct DashPattern {
  int count;
  double lengths[6];
};

// Cosmetic patterns in pixels; geometric ones in pen widths.
constexpr DashPattern kCosmetic[4] = {{2, {18, 6}}, {2, {3, 3}}, {4, {9, 6, 3, 6}}, {6, {9, 3, 3, 3, 3, 3}}};
constexpr DashPattern kGeometric[4] = {{2, {3, 1}}, {2, {1, 1}}, {4, {3, 1, 1, 1}}, {6, {3, 1, 1, 1, 1, 1}}};

}  // namespace

std::vector<double> HostPenDashes(HDC dc, HPEN pen, int deviceWidth) {
  uint32_t kind = pen->style & PS_STYLE_MASK;
  // A pen wider than one pixel takes the geometric table even without PS_GEOMETRIC: PS_DASH at
  // width 4 gives 12 on, 4 off.
  bool geometric = (pen->style & PS_GEOMETRIC) || deviceWidth > 1;
  std::vector<double> dashes;
  if (kind >= PS_DASH && kind <= PS_DASHDOTDOT) {
    const DashPattern& pattern = geometric ? kGeometric[kind - PS_DASH] : kCosmetic[kind - PS_DASH];
    dashes.assign(pattern.lengths, pattern.lengths + pattern.count);
    if (geometric)
      for (double& d : dashes) d *= deviceWidth;
  } else if (kind == PS_ALTERNATE) {
    dashes = {1, 1};
  } else if (kind == PS_USERSTYLE && !pen->userStyle.empty()) {
    double scale = geometric ? (std::fabs(GdiScaleX(dc)) + std::fabs(GdiScaleY(dc))) / 2 : 1.0;
    for (uint32_t entry : pen->userStyle) dashes.push_back(entry * scale);
    // An odd count runs twice through, so that dashes and gaps alternate.
    if (dashes.size() % 2) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
  }
  // A pattern without length becomes empty, which HostDashOnAt treats as solid.
  if (std::accumulate(dashes.begin(), dashes.end(), 0.0) <= 0) dashes.clear();
  return dashes;
}

void HostDashCursor::Advance(double length) {
  // Whole rounds of the pattern change nothing.
  double total = std::accumulate(fDashes.begin(), fDashes.end(), 0.0);
  // With {18, 6} at its start, 50 becomes fmod(32, 24) + 18 = 26, which ends 2 into the first
  // dash, as 50 would.
  if (length > total) length = std::fmod(length - Left(), total) + Left();
  while (length > 0) {
    double left = Left();
    if (length < left) {
      fUsed += length;
      return;
    }
    length -= left;
    fUsed = 0;
    fIndex = (fIndex + 1) % fDashes.size();
  }
  Skip();
}

void HostDashCursor::Skip() {
  // The guard ends the search after one round if every entry is zero.
  for (size_t guard = 0; guard < fDashes.size() && Left() <= 0; ++guard) {
    fUsed = 0;
    fIndex = (fIndex + 1) % fDashes.size();
  }
}

bool HostDashOnAt(const std::vector<double>& dashes, double distance) {
  double total = std::accumulate(dashes.begin(), dashes.end(), 0.0);
  if (total <= 0) return true;
  double at = std::fmod(distance, total);
  // fmod keeps the sign of the distance; a negative one is wrapped to the pattern's end.
  if (at < 0) at += total;
  for (size_t i = 0; i < dashes.size(); ++i) {
    if (at < dashes[i]) return i % 2 == 0;
    at -= dashes[i];
  }
  return true;
}
