// NumericUtilities: the small numeric helpers of the field-value, expression and command code:
// tests and comparisons of reals, tests of dates, 64-bit integer values (the language's type 25),
// and the program-wide nesting counter read by the engine call-back handlers.
#pragma once

#include <cstdint>

#include "toolbox/values/DateRec.h"

bool IsFiniteReal(const double* value);
bool IsNaNReal(const double* value);
double MaxReal(const double* a, const double* b);  // a NaN loses
double MinReal(const double* a, const double* b);
bool IsMaxShort(int32_t value);  // its low 16 bits are 32767
bool IsMaxLong(int32_t value);
bool IsNegativeLong(const int32_t* value);
bool IsCompleteDate(const DateRec& date);

// 64-bit integer values: 8 bytes in host order. Arithmetic wraps like the machine's; a division
// by zero leaves the result as it was.
using Long8Value = int64_t;
void Long8ToText(const Long8Value* value, unsigned char* text);  // decimal, length-prefixed
bool TextToLong8(const unsigned char* text, Long8Value* value);   // false (value kept) when not a number
void Long8Add(const Long8Value* a, const Long8Value* b, Long8Value* result);
void Long8Subtract(const Long8Value* a, const Long8Value* b, Long8Value* result);
void Long8Multiply(const Long8Value* a, const Long8Value* b, Long8Value* result);
void Long8Divide(const Long8Value* a, const Long8Value* b, Long8Value* result);
double Long8ToReal(const Long8Value* value);
int16_t Long8ToShort(const Long8Value* value);  // the low 16 bits
int32_t Long8ToLong(const Long8Value* value);   // the low 32 bits
Long8Value LongToLong8(int32_t value);
Long8Value RealToLong8(const double* value);  // toward zero; 0 for a NaN, the nearest end beyond the range
bool Long8Equal(const Long8Value* a, const Long8Value* b);
int16_t Long8Compare(const Long8Value* a, const Long8Value* b);  // -1, 0 or 1

extern int16_t& gNestCount;
void IncrementNestCount();
void DecrementNestCount();
