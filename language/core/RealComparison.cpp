/*
 * Compares reals against a level read from the current language state at each call, so a new level
 * applies from the next comparison.
 */
#include "language/core/RealComparison.h"

#include <cmath>

#include "language/core/LanguageCoreState.h"

double RealEpsilon() { return CurrentLanguageCoreState().settings.realEpsilon; }

void SetRealEpsilon(double epsilon) {
  // NaN fails both tests and is ignored too.
  if (epsilon >= 0.0 && epsilon <= kMaxRealEpsilon) CurrentLanguageCoreState().settings.realEpsilon = epsilon;
}

bool RealsNearlyEqual(double a, double b) { return std::fabs(b - a) <= CurrentLanguageCoreState().settings.realEpsilon; }
// At level 1e-6, 1.0000005 is nearly equal to 1 yet not below or equal.
bool RealIsBelowOrEqual(double a, double b) { return a <= b; }
bool RealIsAboveOrEqual(double a, double b) { return a >= b; }
bool RealIsBelow(double a, double b) { return b - a > CurrentLanguageCoreState().settings.realEpsilon; }
bool RealIsAbove(double a, double b) { return a - b > CurrentLanguageCoreState().settings.realEpsilon; }
