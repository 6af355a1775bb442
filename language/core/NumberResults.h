// NumberResults: numbers read out of values and stored into result slots by the rules every
// command and the evaluator share.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// A real truncated toward zero, a 16- or 32-bit integer or time as it is, a 64-bit integer's low
// 32 bits; any other kind 0.
int32_t ValueToLong(const LangValue& value);
// A slot of tag 25 keeps it as a 64-bit integer, of tag 9 as a long integer; any other becomes a real.
void SetLongResult(int32_t number, LangValue& result);
// True for reals, 16-bit, long and 64-bit integers and times.
bool IsNumberKind(uint8_t tag);
// The value as a double for the kinds IsNumberKind accepts (0 for others).
double ValueToReal(const LangValue& value);
