#include "language/core/RealComparison.h"

#include <cmath>

namespace {
double gEpsilon = kDefaultRealEpsilon;
}

double RealEpsilon() { return gEpsilon; }

void SetRealEpsilon(double epsilon) {
  if (epsilon >= 0.0 && epsilon <= kMaxRealEpsilon) gEpsilon = epsilon;
}

bool RealsNearlyEqual(double a, double b) { return std::fabs(b - a) <= gEpsilon; }
bool RealIsBelowOrEqual(double a, double b) { return a <= b; }
bool RealIsAboveOrEqual(double a, double b) { return a >= b; }
bool RealIsBelow(double a, double b) { return b - a > gEpsilon; }
bool RealIsAbove(double a, double b) { return a - b > gEpsilon; }
