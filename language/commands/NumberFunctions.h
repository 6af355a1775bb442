// NumberFunctions: the numeric functions (integral and fractional part, rounding, truncation,
// modulo, absolute value, trigonometry, exponential and logarithm, the real-comparison tolerance),
// the conversions between numbers, dates, times and texts, and the euro conversion.
#pragma once

#include <cstdint>

void RegisterNumberFunctions();
// value x 10^places rounded with halves away from zero, then divided back (places -1: none).
double RoundToPlaces(int32_t places, double value);
