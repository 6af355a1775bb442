// DateArithmetic: comparisons of DateRec values, days counted from 1 January 1904 (through the
// porting layer's calendar), and the packed 16-bit form of today's date.
#pragma once

#include <cstdint>

#include "toolbox/values/DateRec.h"

bool EqualDates(const DateRec& a, const DateRec& b);
// By the key day + 100 x month + 10000 x year.
bool DateIsBefore(const DateRec& a, const DateRec& b);
bool DateIsAfter(const DateRec& a, const DateRec& b);
bool DateIsSameOrBefore(const DateRec& a, const DateRec& b);
bool DateIsSameOrAfter(const DateRec& a, const DateRec& b);
// Each part of the pattern is -1 (any) or equal to the date's.
bool DateMatchesPattern(const DateRec& pattern, const DateRec& date);

// Seconds from 1 January 1904 at midnight, through the porting layer's 64-bit calendar.
int64_t DateToLongSeconds(const DateRec& date);
void DateToDays(const DateRec& date, double* days);
void DaysToDate(const double* days, DateRec* date);
// Bits 0-6 the year's low seven bits, 7-10 the month, 11-15 the day.
void PackCurrentDate(uint16_t* packed);
