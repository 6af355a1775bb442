// RealComparison: reals compare equal when they differ by at most the real-comparison level of the
// language (1e-6 at start-up, settable from 0 to 0.001), in every comparison of the interpreter.
#pragma once

constexpr double kDefaultRealEpsilon = 1e-06;
constexpr double kMaxRealEpsilon = 0.001;

double RealEpsilon();
// Values outside 0 to 0.001 are ignored.
void SetRealEpsilon(double epsilon);

bool RealsNearlyEqual(double a, double b);
bool RealIsBelowOrEqual(double a, double b);  // exact
bool RealIsAboveOrEqual(double a, double b);  // exact
bool RealIsBelow(double a, double b);         // b - a above the level
bool RealIsAbove(double a, double b);         // a - b above the level
